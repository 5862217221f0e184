#pragma once

#include "exportprogress.h"
#include "preparedreport.h"

#include <QString>

// Writes the printed values as CSV: one line per table row (TableLayout), a field for every
// column, the values as printed. A value is quoted only where it must be: when it holds the
// separator, a quote or a line break. The file is written atomically. Throws TemplateError.
namespace CsvExport {

enum class Encoding {
    Ansi, // the Windows code page of the program's Czech data: windows-1250
    Oem, // the DOS code page of the same: IBM 852
    Utf8, // with a byte-order mark, by which spreadsheets recognise it
};

struct Options
{
    QString separator = QStringLiteral(";");
    Encoding encoding = Encoding::Ansi;
    bool forcedQuotes = false; // quote every value
    bool noSysSymbols = true; // leave out control characters other than tab and line breaks
};

void write(const PreparedReport &prepared, const QString &path, const Options &options = {},
    const ExportProgress &progress = {});

}
