#pragma once

#include "exportprogress.h"
#include "fileversion.h"
#include "preparedreport.h"

#include <QString>

// Writes the printed values as an Excel XML workbook (SpreadsheetML 2003): one sheet laid out as
// a table (TableLayout) with the columns' widths and the rows' heights of the paper, the objects'
// fonts, alignment and number formats; numbers as numbers. Pictures have no place in this
// format and are left out. The file is written atomically. Throws TemplateError.
namespace ExcelXmlExport {

struct Options
{
    QString creator = programNameAndVersion(); // the workbook's author
    bool background = true; // the objects' fill colours
    bool emptyLines = true; // keep the gaps between rows, so the sheet keeps the page's layout
    bool suppressPageHeadersFooters = false; // leave out what page headers and footers print
};

void write(const PreparedReport &prepared, const QString &path, const Options &options = {},
    const ExportProgress &progress = {});

}
