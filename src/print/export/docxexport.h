#pragma once

#include "exportprogress.h"
#include "preparedreport.h"

#include <QString>

// Writes the printed values as a Word 2007 document (DOCX) in table layout: every page a table
// (TableLayout) with the columns and rows where the objects stand on the paper, the page at the
// template's paper size, texts in their fonts and alignment, bar codes as their data, pictures as
// PNG images in their cells. The file is written atomically. Throws TemplateError.
namespace DocxExport {

struct Options
{
    bool emptyLines = true; // keep the gaps between rows, so each page keeps its layout
};

void write(const PreparedReport &prepared, const QString &path, const Options &options = {},
    const ExportProgress &progress = {});

}
