#pragma once

#include "report.h"

namespace TemplateWriter {
// Writes the template's elements back in the file's own style (declaration, line ends, numeric
// character references, two-space indent), atomically. Throws TemplateError.
void save(const Report &report, const QString &path);
}
