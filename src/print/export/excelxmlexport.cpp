/*
 * Turns a prepared report into a SpreadsheetML 2003 workbook held in memory, then saves it in one
 * step. TableLayout first flattens every page into rows of cells on a shared column grid. A first
 * pass over all cells collects each distinct CellStyle under a textual key and names them s1, s2
 * and so on. The second pass writes the Styles section and then one Worksheet whose rows follow
 * page by page, each cell pointing back to its style through the same key. Number cells are
 * written as typed numbers and other cells as strings.
 */
#include "excelxmlexport.h"

#include "exportfiles.h"
#include "markup.h"
#include "tablelayout.h"
#include "units.h"

#include <QBuffer>
#include <QHash>
#include <QXmlStreamWriter>

namespace ExcelXmlExport {

namespace {

// Fixed notation with two decimals, used for sizes in points; 10.5 gives "10.50".
QString number(double value)
{
    return QString::number(value, 'f', 2);
}

// Everything a cell's style says, in the order the format writes it.
struct CellStyle
{
    const PrintedObject *printed = nullptr;
    QString numberFormat;
    bool wrap = false;

    // Packs every attribute that writeStyle emits into one string, so two cells share a style
    // exactly when their keys match. Alignment enters only for text objects, as hAlign * 4 +
    // vAlign (2 and 1 give 9), and as -1 otherwise. The fill enters only when the background
    // option is on and the colour is not fully transparent, so cells that differ only in an unused
    // fill share a style.
    QString key(const Options &options) const
    {
        const ReportObject &o = *printed->object;
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
            .arg(o.font.family)
            .arg(o.font.heightPx)
            .arg(o.font.style)
            .arg(o.font.color.rgb())
            .arg(printed->kind == PrintedObject::Text ? int(o.hAlign) * 4 + int(o.vAlign) : -1)
            .arg(options.background && o.fill.alpha() ? o.fill.name() : QString())
            .arg(wrap)
            .arg(numberFormat);
    }
};

// The font, alignment and fill come from the cell's first printed object. A number format is set
// only when the cell holds a number. Wrapping is on when the text spans several lines or the
// object itself wraps words.
CellStyle styleOf(const TablePage &page, const TableCell &cell)
{
    CellStyle style;
    style.printed = &page.first(cell);
    if (const std::optional<PrintedNumber> &n = page.number(cell))
        style.numberFormat = n->excelFormat();
    style.wrap = page.text(cell).contains(u'\n') || style.printed->object->wordWrap;
    return style;
}

// Each condition here mirrors a part of CellStyle::key; keeping the two in step is what makes the
// id looked up in write describe the cell's actual look.
void writeStyle(
    QXmlStreamWriter &w, const QString &id, const CellStyle &style, const Options &options)
{
    const ReportObject &o = *style.printed->object;
    w.writeStartElement(QStringLiteral("Style"));
    w.writeAttribute(QStringLiteral("ss:ID"), id);
    w.writeEmptyElement(QStringLiteral("Alignment"));
    if (style.printed->kind == PrintedObject::Text) {
        w.writeAttribute(QStringLiteral("ss:Horizontal"),
            o.hAlign == HAlign::Right        ? QStringLiteral("Right")
                : o.hAlign == HAlign::Center ? QStringLiteral("Center")
                : o.hAlign == HAlign::Block  ? QStringLiteral("Justify")
                                             : QStringLiteral("Left"));
        w.writeAttribute(QStringLiteral("ss:Vertical"),
            o.vAlign == VAlign::Center       ? QStringLiteral("Center")
                : o.vAlign == VAlign::Bottom ? QStringLiteral("Bottom")
                                             : QStringLiteral("Top"));
    }
    if (style.wrap)
        w.writeAttribute(QStringLiteral("ss:WrapText"), QStringLiteral("1"));
    w.writeEmptyElement(QStringLiteral("Font"));
    w.writeAttribute(QStringLiteral("ss:FontName"), Markup::xmlText(o.font.family));
    // Converts the font's pixel height to points by way of inches.
    w.writeAttribute(QStringLiteral("ss:Size"),
        number(o.font.heightPx * Units::pointsPerInch / Units::pixelsPerInch));
    w.writeAttribute(QStringLiteral("ss:Color"), o.font.color.name());
    // Font style is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-through; a value of 5
    // writes bold and a single underline.
    if (o.font.style & 1)
        w.writeAttribute(QStringLiteral("ss:Bold"), QStringLiteral("1"));
    if (o.font.style & 2)
        w.writeAttribute(QStringLiteral("ss:Italic"), QStringLiteral("1"));
    if (o.font.style & 4)
        w.writeAttribute(QStringLiteral("ss:Underline"), QStringLiteral("Single"));
    if (o.font.style & 8)
        w.writeAttribute(QStringLiteral("ss:StrikeThrough"), QStringLiteral("1"));
    // The same test as in the key, so a fill is written only for styles whose key carries it.
    if (options.background && o.fill.alpha()) {
        w.writeEmptyElement(QStringLiteral("Interior"));
        w.writeAttribute(QStringLiteral("ss:Color"), o.fill.name());
        w.writeAttribute(QStringLiteral("ss:Pattern"), QStringLiteral("Solid"));
    }
    if (!style.numberFormat.isEmpty()) {
        w.writeEmptyElement(QStringLiteral("NumberFormat"));
        w.writeAttribute(QStringLiteral("ss:Format"), Markup::xmlText(style.numberFormat));
    }
    w.writeEndElement();
}

} // namespace

void write(const PreparedReport &prepared, const QString &path, const Options &options,
    const ExportProgress &progress)
{
    // Throws before any layout or file work when the report has no pages.
    ExportFiles::requirePages(prepared);
    TableLayout::Options layout;
    layout.emptyLines = options.emptyLines;
    // These two options only steer the table layout; the others shape the XML below.
    layout.suppressPageHeadersFooters = options.suppressPageHeadersFooters;
    const ReportTable table = TableLayout::build(prepared, layout, progress);

    // The styles come before the sheet: a first pass names them.
    QHash<QString, QString> styleIds;
    std::vector<std::pair<QString, CellStyle>> styles;
    for (const TablePage &page : table.pages)
        for (const TableRow &row : page.rows)
            for (const TableCell &cell : row.cells) {
                const CellStyle style = styleOf(page, cell);
                const QString key = style.key(options);
                if (!styleIds.contains(key)) {
                    // Ids follow first appearance, so the first distinct style is s1 and the third
                    // is s3.
                    const QString id = QStringLiteral("s%1").arg(styles.size() + 1);
                    styleIds.insert(key, id);
                    styles.emplace_back(id, style);
                }
            }

    // The workbook is built entirely in memory and handed to ExportFiles::write only at the end,
    // so nothing reaches the disk before the document is complete.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.writeStartDocument();
    w.writeProcessingInstruction(
        QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    w.writeStartElement(QStringLiteral("Workbook"));
    w.writeAttribute(
        QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    w.writeAttribute(
        QStringLiteral("xmlns:o"), QStringLiteral("urn:schemas-microsoft-com:office:office"));
    w.writeAttribute(
        QStringLiteral("xmlns:x"), QStringLiteral("urn:schemas-microsoft-com:office:excel"));
    w.writeAttribute(
        QStringLiteral("xmlns:ss"), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    w.writeAttribute(
        QStringLiteral("xmlns:html"), QStringLiteral("http://www.w3.org/TR/REC-html40"));

    w.writeStartElement(QStringLiteral("DocumentProperties"));
    w.writeAttribute(
        QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:office"));
    w.writeTextElement(QStringLiteral("Author"), Markup::xmlText(options.creator));
    // Created is left out when the prepared time is invalid; otherwise it is written in UTC with a
    // Z suffix.
    if (prepared.preparedAt.isValid())
        w.writeTextElement(QStringLiteral("Created"),
            prepared.preparedAt.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("Styles"));
    // A Normal style, top-aligned Arial 10, for anything that has no style of its own.
    w.writeStartElement(QStringLiteral("Style"));
    w.writeAttribute(QStringLiteral("ss:ID"), QStringLiteral("Default"));
    w.writeAttribute(QStringLiteral("ss:Name"), QStringLiteral("Normal"));
    w.writeEmptyElement(QStringLiteral("Alignment"));
    w.writeAttribute(QStringLiteral("ss:Vertical"), QStringLiteral("Top"));
    w.writeEmptyElement(QStringLiteral("Font"));
    w.writeAttribute(QStringLiteral("ss:FontName"), QStringLiteral("Arial"));
    w.writeAttribute(QStringLiteral("ss:Size"), QStringLiteral("10"));
    w.writeEndElement();
    for (const auto &[id, style] : styles)
        writeStyle(w, id, style, options);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("Worksheet"));
    w.writeAttribute(QStringLiteral("ss:Name"), QStringLiteral("List1"));
    w.writeStartElement(QStringLiteral("Table"));
    w.writeAttribute(QStringLiteral("x:FullColumns"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("x:FullRows"), QStringLiteral("1"));
    // Column widths and row heights are fixed in points with auto-fit off, so the sheet keeps the
    // millimetre grid of the paper.
    for (const double width : table.columnWidthMm) {
        w.writeEmptyElement(QStringLiteral("Column"));
        w.writeAttribute(QStringLiteral("ss:AutoFitWidth"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("ss:Width"), number(Units::mmToPoints(width)));
    }
    // The rows of every page follow one another in the single sheet.
    for (const TablePage &page : table.pages) {
        for (const TableRow &row : page.rows) {
            w.writeStartElement(QStringLiteral("Row"));
            w.writeAttribute(QStringLiteral("ss:AutoFitHeight"), QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("ss:Height"), number(Units::mmToPoints(row.heightMm)));
            int next = 0;
            for (const TableCell &cell : row.cells) {
                const std::optional<PrintedNumber> &value = page.number(cell);
                const QString text = page.text(cell);
                w.writeStartElement(QStringLiteral("Cell"));
                // Cells are written sparsely, so the 1-based Index is needed only after a gap.
                // With next at 0 and a cell in column 2, Index is 3. A cell at column 0 spanning 3
                // sets next to 3, so a following cell at column 3 needs no Index.
                if (cell.column != next)
                    w.writeAttribute(QStringLiteral("ss:Index"), QString::number(cell.column + 1));
                // MergeAcross counts only the extra columns, so a span of 3 writes 2.
                if (cell.span > 1)
                    w.writeAttribute(
                        QStringLiteral("ss:MergeAcross"), QString::number(cell.span - 1));
                // Recomputing the key for the same cell finds the id that the first pass stored.
                w.writeAttribute(
                    QStringLiteral("ss:StyleID"), styleIds.value(styleOf(page, cell).key(options)));
                // An empty cell gets no Data element and keeps only its style.
                if (value || !text.isEmpty()) {
                    w.writeStartElement(QStringLiteral("Data"));
                    w.writeAttribute(QStringLiteral("ss:Type"),
                        value ? QStringLiteral("Number") : QStringLiteral("String"));
                    w.writeCharacters(
                        value ? QString::number(value->value, 'g', 15) : Markup::xmlText(text));
                    w.writeEndElement();
                }
                w.writeEndElement();
                next = cell.column + cell.span;
            }
            w.writeEndElement();
        }
    }
    w.writeEndElement(); // Table
    w.writeEndElement(); // Worksheet
    w.writeEndElement(); // Workbook
    w.writeEndDocument();
    ExportFiles::write(path, bytes);
}

}
