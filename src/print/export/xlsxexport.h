#pragma once

#include "exportprogress.h"
#include "preparedreport.h"

#include <QString>

// Writes the printed values as an Excel 2007 workbook with libxlsxwriter: one sheet, one row per
// printed line (TableLayout), the columns as wide as on the paper; numbers as numbers in the
// format they print in ("24,90 Kč" is 24.9 shown with two decimals and "Kč"), everything else as
// text; pictures as PNG images. Rows beyond the sheet's limit of 1,048,576 go on to a further
// sheet. The file is written atomically. Throws TemplateError.
namespace XlsxExport {

struct Options
{
    bool emptyLines = false; // keep the gaps between rows as empty rows
};

void write(const PreparedReport &prepared, const QString &path, const Options &options = {},
    const ExportProgress &progress = {});

}
