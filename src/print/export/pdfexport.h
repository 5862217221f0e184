#pragma once

#include "preparedreport.h"

#include <QString>

// Writes prepared pages to a PDF file: vector text with embedded fonts, vector bar codes, each
// page at its own paper size. The file is written atomically. Throws TemplateError, also for a
// report without pages.
namespace PdfExport {
void write(const PreparedReport &prepared, const QString &path);
}
