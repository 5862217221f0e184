#pragma once

#include "report.h"

// Reads .fr3 templates into the model. Throws TemplateError with a message naming the file.
namespace TemplateReader {
// A text object's attribute of this program's own: the font shrinks until the text fits the
// object. Other readers of the format ignore attributes they do not know.
inline constexpr QStringView shrinkToFitAttribute = u"LemmikShrinkToFit";

// The one way a template file is read from disk: its bytes, at most one byte beyond the size a
// template may have (so the parser can refuse it). A missing or unreadable file throws.
QByteArray readFile(const QString &path);
Report load(const QString &path);
Report read(const QByteArray &bytes, const QString &fileName);
// Builds the model again from report.document, after an editor changed the elements.
void rebuildModel(Report &report);

}
