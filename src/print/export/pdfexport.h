#pragma once

#include "pageexport.h"
#include "preparedreport.h"

#include <QString>

// Writes prepared pages to a PDF file: vector text with embedded fonts, vector bar codes, each
// page at its own paper size. The file is written atomically: stopped through progress, or
// failing, it leaves no file (an earlier file of the name stays as it was). A report without
// pages is refused. Returns false when progress stopped it. Throws TemplateError.
namespace PdfExport {
bool write(
    const PreparedReport &prepared, const QString &path, const PageExport::Progress &progress = {});
}
