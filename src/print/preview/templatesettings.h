#pragma once

#include "report.h"

#include <QString>

// Preview and print settings that a template may carry on its root element; where it carries
// none, the program's own values stay in force.
namespace TemplateSettings {

// PreviewOptions.Zoom: 1 is 100 %.
double previewZoom(const Report &report, double programZoom = 1.0);

// PrintOptions.Printer: "Default" for the system's default printer, or a printer's name.
QString printer(const Report &report, const QString &programPrinter);

}
