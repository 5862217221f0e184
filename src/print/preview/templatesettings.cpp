#include "templatesettings.h"

double TemplateSettings::previewZoom(const Report &report, double programZoom)
{
    bool ok = false;
    const double zoom = report.document.root.value(u"PreviewOptions.Zoom").toDouble(&ok);
    // A zoom the preview cannot show is not the template author's intent: keep the program's.
    return ok && zoom >= 0.1 && zoom <= 8 ? zoom : programZoom;
}

QString TemplateSettings::printer(const Report &report, const QString &programPrinter)
{
    const QString name = report.document.root.value(u"PrintOptions.Printer").trimmed();
    return name.isEmpty() ? programPrinter : name;
}
