#pragma once

#include "report.h"

#include <QString>
#include <QStringList>

// Preview and print settings that a template may carry on its root element; where it carries
// none, the program's own values stay in force.
namespace TemplateSettings {

// PreviewOptions.Zoom: 1 is 100 %.
double previewZoom(const Report &report, double programZoom = 1.0);

// PreviewOptions.Buttons: the mask of the preview's buttons, or programButtons where the
// template has none (or no number there).
int previewButtons(const Report &report, int programButtons);

// PrintOptions.Printer: "Default" for the system's default printer, or a printer's name.
QString printer(const Report &report, const QString &programPrinter);

// The printer to print on: the template's own printer, or else the program's, when that names
// one of the printers installed; empty for the system's default printer (a default-printer name
// in any language, or a printer not installed here).
QString printerToUse(
    const Report *report, const QString &programPrinter, const QStringList &installedPrinters);

// Whether a printer name stands for the system's default printer: empty, "Default", or the
// word the report designer of another language wrote there ("Výchozí", "Padrão", "По
// умолчанию", …).
bool isDefaultPrinter(const QString &name);

}
