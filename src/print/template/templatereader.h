#pragma once

#include "report.h"

// Reads .fr3 templates into the model. Throws TemplateError with a message naming the file.
namespace TemplateReader {

Report load(const QString &path);
Report read(const QByteArray &bytes, const QString &fileName);
// Builds the model again from report.document, after an editor changed the elements.
void rebuildModel(Report &report);

}
