/*
 * Turns a prepared report into one HTML page. TableLayout builds rows of cells for each page, and
 * Writer renders each page as an HTML table. While it does so, Writer collects each cell's CSS
 * into numbered classes and stages every distinct picture as a PNG beside the page. write() wraps
 * the body in a head holding those styles. body() must run before styles(), since it fills the
 * class table, and both must run before the commit.
 */
#include "htmlexport.h"

#include "exportfiles.h"
#include "markup.h"
#include "stagedfiles.h"
#include "tablelayout.h"
#include "units.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>

namespace HtmlExport {

namespace {

// Millimetres with two decimals as a CSS length: 12.5 gives "12.50mm".
QString mm(double value)
{
    return QString::number(value, 'f', 2) + QLatin1String("mm");
}

// Gives #rrggbb with any alpha dropped, so callers test alpha themselves before using a colour.
QString cssColor(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

// The CSS of a cell that shows object o.
QString cellStyle(const PrintedObject &printed, const Options &options)
{
    const ReportObject &o = *printed.object;
    QString css;
    const FontSpec &font = o.font;
    // Double quotes are removed from the family so it cannot end the quoted CSS string; the size
    // is turned from pixels to points with two decimals.
    css += QStringLiteral("font-family:\"%1\",sans-serif;font-size:%2pt;color:%3;")
               .arg(QString(font.family).remove(u'"'))
               .arg(font.heightPx * Units::pointsPerInch / Units::pixelsPerInch, 0, 'f', 2)
               .arg(cssColor(font.color));
    if (font.style & 1)
        css += QLatin1String("font-weight:bold;");
    if (font.style & 2)
        css += QLatin1String("font-style:italic;");
    // 12 tests both line bits (4 underline, 8 strike). The words are joined and trimmed, so style
    // 8 gives "line-through" and style 12 gives "underline line-through".
    if (font.style & 12)
        css += QStringLiteral("text-decoration:%1;")
                   .arg(QStringList { font.style & 4 ? QStringLiteral("underline") : QString(),
                       font.style & 8 ? QStringLiteral("line-through") : QString() }
                            .join(u' ')
                            .trimmed());
    // Alignment is written only for text. Left is the browser's default and top is what styles()
    // sets on every td, so neither adds a rule.
    if (printed.kind == PrintedObject::Text) {
        switch (o.hAlign) {
        case HAlign::Right:
            css += QLatin1String("text-align:right;");
            break;
        case HAlign::Center:
            css += QLatin1String("text-align:center;");
            break;
        case HAlign::Block:
            css += QLatin1String("text-align:justify;");
            break;
        case HAlign::Left:
            break;
        }
        if (o.vAlign == VAlign::Center)
            css += QLatin1String("vertical-align:middle;");
        else if (o.vAlign == VAlign::Bottom)
            css += QLatin1String("vertical-align:bottom;");
    }
    // A fill is written only with the background option, and a fully transparent one never.
    if (options.background && o.fill.alpha())
        css += QStringLiteral("background-color:%1;").arg(cssColor(o.fill));
    const FrameSpec &frame = o.frame;
    if (frame.lines && frame.color.alpha()) {
        // One line spec serves every framed side: at least 1px wide with one decimal, solid or
        // dotted as set, and any other pen style dashed. Width 0.5, DotLine and black give "1.0px
        // dotted #000000".
        const QString line = QStringLiteral("%1px %2 %3")
                                 .arg(std::max(1.0, frame.width), 0, 'f', 1)
                                 .arg(frame.style == Qt::SolidLine    ? QStringLiteral("solid")
                                         : frame.style == Qt::DotLine ? QStringLiteral("dotted")
                                                                      : QStringLiteral("dashed"))
                                 .arg(cssColor(frame.color));
        const std::pair<int, const char *> sides[]
            = { { FrameSpec::Left, "left" }, { FrameSpec::Right, "right" },
                  { FrameSpec::Top, "top" }, { FrameSpec::Bottom, "bottom" } };
        for (const auto &[bit, side] : sides)
            if (frame.lines & bit)
                css += QStringLiteral("border-%1:%2;").arg(QLatin1String(side), line);
    }
    return css;
}

// Renders the table's pages and keeps what the page needs besides its body: style classes by their
// CSS, and the picture files already staged. It holds references to the options and the staged
// files, which must outlive it.
class Writer
{
public:
    Writer(const QString &path, const Options &options, StagedFiles &files)
        : m_options(options)
        , m_files(files)
        , m_folder(QFileInfo(path).dir())
        , m_base(QFileInfo(path).completeBaseName())
    { }

    QString body(const ReportTable &table);
    QString styles(const ReportTable &table) const;
    const QStringList &pictures() const { return m_pictures; }

private:
    QString styleClass(const PrintedObject &printed);
    QString picture(const PrintedObject &printed);
    void cell(QString &out, const TablePage &page, const TableCell &cell);

    const Options &m_options;
    StagedFiles &m_files;
    QDir m_folder;
    QString m_base;
    QHash<QString, int> m_classes;
    QHash<qint64, QString> m_pictureFiles; // by the image's cache key: one file per picture
    QStringList m_pictures;
};

// Equal CSS shares one class, numbered in order of first use: the first style seen becomes s0, the
// next new one s1.
QString Writer::styleClass(const PrintedObject &printed)
{
    const QString css = cellStyle(printed, m_options);
    auto it = m_classes.constFind(css);
    if (it == m_classes.constEnd())
        it = m_classes.insert(css, int(m_classes.size()));
    return QStringLiteral("s%1").arg(*it);
}

// A picture whose cache key is already known reuses its first name. A new one is encoded to PNG in
// memory, staged beside the page and numbered by count, so the third distinct picture of
// "labels.html" becomes "labels-pic3.png". The returned name is relative, for img src, while the
// full path goes to m_pictures.
QString Writer::picture(const PrintedObject &printed)
{
    const QImage &image = printed.picture;
    const auto known = m_pictureFiles.constFind(image.cacheKey());
    if (known != m_pictureFiles.constEnd())
        return *known;
    const QString name
        = QStringLiteral("%1-pic%2.png").arg(m_base, QString::number(m_pictureFiles.size() + 1));
    const QString path = m_folder.filePath(name);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    m_files.write(path, png);
    m_pictures.append(path);
    m_pictureFiles.insert(image.cacheKey(), name);
    return name;
}

// The cell takes the style class of the object that page.first returns for it; its objects follow
// one another, separated by line breaks.
void Writer::cell(QString &out, const TablePage &page, const TableCell &cell)
{
    out += QStringLiteral("<td class=\"%1\"").arg(styleClass(page.first(cell)));
    if (cell.span > 1)
        out += QStringLiteral(" colspan=\"%1\"").arg(cell.span);
    out += u'>';
    bool firstLine = true;
    for (const int index : cell.objects) {
        const PrintedObject &printed = page.objects[size_t(index)];
        if (!firstLine)
            out += QLatin1String("<br>");
        firstLine = false;
        if (printed.kind == PrintedObject::Picture) {
            if (printed.picture.isNull())
                continue;
            out += QStringLiteral("<img src=\"%1\" alt=\"\" style=\"width:%2;height:%3\">")
                       .arg(Markup::html(picture(printed)), mm(printed.mm.width()),
                           mm(printed.mm.height()));
            continue;
        }
        // Escaped first, then each newline becomes <br>, so the inserted tags are not escaped
        // themselves.
        out += Markup::html(printed.text).replace(u'\n', QLatin1String("<br>"));
    }
    out += QLatin1String("</td>");
}

// Each page becomes its own table. Gaps in a row are filled with empty cells so that every cell
// stays in its column.
QString Writer::body(const ReportTable &table)
{
    QString out;
    const int columns = table.columnCount();
    const auto emptyCells = [&](int from, int to) {
        if (to <= from)
            return;
        out += to - from > 1 ? QStringLiteral("<td colspan=\"%1\"></td>").arg(to - from)
                             : QStringLiteral("<td></td>");
    };
    for (const TablePage &page : table.pages) {
        out += QLatin1String("<table class=\"page\">\n");
        if (m_options.fixedWidth && columns > 0) {
            out += QLatin1String("<colgroup>");
            for (const double width : table.columnWidthMm)
                out += QStringLiteral("<col style=\"width:%1\">").arg(mm(width));
            out += QLatin1String("</colgroup>\n");
        }
        for (const TableRow &row : page.rows) {
            out += QStringLiteral("<tr style=\"height:%1\">").arg(mm(row.heightMm));
            // next is the first column after the last cell written. With 5 columns and cells at
            // column 1 (span 2) and column 4, the row gets one empty td, the cell (next 3), one
            // empty td, the cell (next 5), and nothing after.
            int next = 0;
            for (const TableCell &c : row.cells) {
                emptyCells(next, c.column);
                cell(out, page, c);
                next = c.column + c.span;
            }
            // At least one column is filled, so a row of a table without columns still holds a
            // cell.
            emptyCells(next, std::max(columns, 1));
            out += QLatin1String("</tr>\n");
        }
        out += QLatin1String("</table>\n");
    }
    return out;
}

// Reads m_classes, so it must be called after body(). The hash has no fixed order, so sorting by
// number writes the rules as s0, s1, … the same way every time.
QString Writer::styles(const ReportTable &table) const
{
    QString css
        = QStringLiteral("body{margin:0;padding:0}\n"
                         "table.page{border-collapse:collapse;border-spacing:0;%1%2}\n"
                         "table.page+table.page{break-before:page;margin-top:5mm}\n"
                         "td{padding:0;overflow:hidden;vertical-align:top}\n")
              .arg(m_options.fixedWidth
                      ? QStringLiteral("table-layout:fixed;width:%1;").arg(mm(table.widthMm()))
                      : QString(),
                  m_options.centered ? QStringLiteral("margin-left:auto;margin-right:auto;")
                                     : QString());
    QList<std::pair<int, QString>> ordered;
    for (auto it = m_classes.constBegin(); it != m_classes.constEnd(); ++it)
        ordered.append({ it.value(), it.key() });
    std::sort(ordered.begin(), ordered.end());
    for (const auto &[index, style] : ordered)
        css += QStringLiteral(".s%1{%2}\n").arg(index).arg(style);
    return css;
}

// The body takes the fill of the first page only, when backgrounds are asked for and that fill is
// not transparent.
QString pageFill(const PreparedReport &prepared, const Options &options)
{
    if (!options.background || prepared.pages.empty() || !prepared.pages.front().page->fill.alpha())
        return {};
    return QStringLiteral(" style=\"background-color:%1\"")
        .arg(cssColor(prepared.pages.front().page->fill));
}

} // namespace

QStringList write(const PreparedReport &prepared, const QString &path, const Options &options,
    const ExportProgress &progress)
{
    ExportFiles::requirePages(prepared);
    TableLayout::Options layout;
    layout.emptyLines = options.emptyLines;
    const ReportTable table = TableLayout::build(prepared, layout, progress);
    // The page and its pictures replace the files of an earlier export together, or not at all.
    StagedFiles files;
    Writer writer(path, options, files);
    const QString body = writer.body(table);
    // The title is the template's file name without its extension, or else the exported file's.
    const QString title = prepared.report && !prepared.report->fileName.isEmpty()
        ? QFileInfo(prepared.report->fileName).completeBaseName()
        : QFileInfo(path).completeBaseName();
    const QString html
        = QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n"
                         "<meta charset=\"utf-8\">\n<title>%1</title>\n"
                         "<style>\n%2</style>\n</head>\n<body%3>\n%4</body>\n"
                         "</html>\n")
              .arg(Markup::html(title), writer.styles(table), pageFill(prepared, options), body);
    files.write(path, html.toUtf8());
    files.commit();
    // The pictures are listed in the order in which body() first met them.
    return QStringList { path } + writer.pictures();
}

}
