/*
 * Lays the prepared report out as a table with TableLayout and joins each row's cell texts into
 * separator-delimited fields, ending each line with CR LF. The whole text is then encoded at once
 * in the chosen code page and handed to ExportFiles.
 */
#include "csvexport.h"

#include "exportfiles.h"
#include "tablelayout.h"

#include <QStringEncoder>

namespace CsvExport {

namespace {

QString field(QString value, const Options &options)
{
    // Tab, CR and LF are kept; every other character below 0x20 is dropped.
    if (options.noSysSymbols)
        value.removeIf(
            [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; });
    const bool quote = options.forcedQuotes || value.contains(options.separator)
        || value.contains(u'"') || value.contains(u'\r') || value.contains(u'\n');
    if (!quote)
        return value;
    // Quotes inside a value are doubled: a"b becomes "a""b".
    value.replace(u'"', QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

QByteArray encoded(const QString &text, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    // Characters the code page lacks become "?", as in any 8-bit export.
    QStringEncoder encoder(encoding == Encoding::Oem ? "IBM852" : "windows-1250");
    return encoder(text);
}

} // namespace

void write(const PreparedReport &prepared, const QString &path, const Options &options,
    const ExportProgress &progress)
{
    ExportFiles::requirePages(prepared);
    const ReportTable table = TableLayout::build(prepared, {}, progress);
    QString out;
    QStringList fields;
    for (const TablePage &page : table.pages) {
        for (const TableRow &row : page.rows) {
            // Each row gets one field per column, so every line has the same number of fields.
            // Columns that no cell starts in stay empty, and a spanning cell fills only its first
            // column.
            fields.fill(QString(), table.columnCount());
            for (const TableCell &cell : row.cells)
                fields[cell.column] = page.text(cell);
            for (qsizetype i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    out += options.separator;
                out += field(fields[i], options);
            }
            out += QLatin1String("\r\n");
        }
    }
    ExportFiles::write(path, encoded(out, options.encoding));
}

}
