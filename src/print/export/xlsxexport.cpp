/*
 * Turns a prepared report into an xlsx file. TableLayout::build gives the rows and cells, and a
 * Workbook wrapper around libxlsxwriter writes them into a workbook in a temporary folder. The
 * finished file is then read back and handed to ExportFiles::write for its final place. Each table
 * row becomes one sheet row. A cell of one picture becomes an inserted PNG, a cell holding a
 * number a numeric cell, and any other cell a string cell. Cells with the same font, alignment,
 * wrap and number format share one format.
 */
#include "xlsxexport.h"

#include "exportfiles.h"
#include "tablelayout.h"
#include "units.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>
#include <list>
#include <xlsxwriter.h>

namespace XlsxExport {

namespace {

// Excel measures row heights in points and places pictures in pixels at 96 dpi.
double points(double mm)
{
    return Units::mmToPoints(mm);
}

class Workbook
{
public:
    // m_tempFolder holds the bytes that options.tmpdir points to, for as long as the workbook
    // lives. With constant_memory, rows must be written in ascending order, as the loop in write
    // does.
    Workbook(const QString &tempPath, const QString &tempFolder)
        : m_tempFolder(QFile::encodeName(tempFolder))
    {
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE; // rows go to disk as they are written
        options.tmpdir = m_tempFolder.data();
        // A failure leaves m_book null, which write checks through isOpen() before any sheet is
        // added.
        m_book = workbook_new_opt(QFile::encodeName(tempPath).constData(), &options);
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book); // after a failure: only frees it; the file is thrown away
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    bool isOpen() const { return m_book; }
    // Clearing m_book keeps the destructor from closing the workbook a second time.
    lxw_error close()
    {
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        return result;
    }

    lxw_worksheet *addSheet()
    {
        // Sheets are numbered from 1 in the order they are added.
        const QByteArray name = QStringLiteral("List%1").arg(++m_sheets).toUtf8();
        return workbook_add_worksheet(m_book, name.constData());
    }

    lxw_format *format(const PrintedObject &printed, const QString &numberFormat, bool wrap);

    // Image bytes must live until the workbook is closed.
    const QByteArray &keep(QByteArray bytes) { return m_images.emplace_back(std::move(bytes)); }

private:
    QByteArray m_tempFolder;
    lxw_workbook *m_book = nullptr;
    int m_sheets = 0;
    QHash<QString, lxw_format *> m_formats;
    std::list<QByteArray> m_images;
};

// The key covers every property the format sets, so each distinct combination creates one
// lxw_format, which is reused after that.
lxw_format *Workbook::format(const PrintedObject &printed, const QString &numberFormat, bool wrap)
{
    const ReportObject &o = *printed.object;
    // Converts the font height from pixels to points. For example, a 16 px font at 96 pixels and
    // 72 points per inch is 12 points.
    const double size = o.font.heightPx * Units::pointsPerInch / Units::pixelsPerInch;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(o.font.family)
                            .arg(size)
                            .arg(o.font.style)
                            .arg(o.font.color.rgb())
                            .arg(int(o.hAlign))
                            .arg(int(o.vAlign))
                            .arg(wrap)
                            .arg(numberFormat);
    const auto known = m_formats.constFind(key);
    if (known != m_formats.constEnd())
        return *known;
    lxw_format *format = workbook_add_format(m_book);
    format_set_font_name(format, o.font.family.toUtf8().constData());
    // Rounded to half points, so 10.67 becomes 10.5.
    format_set_font_size(format, std::round(size * 2) / 2);
    // Only the RGB bits are kept; the alpha byte of the QRgb is dropped.
    format_set_font_color(format, o.font.color.rgb() & 0xFFFFFF);
    // Style bits 1, 2, 4 and 8 map to bold, italic, single underline and strikeout.
    if (o.font.style & 1)
        format_set_bold(format);
    if (o.font.style & 2)
        format_set_italic(format);
    if (o.font.style & 4)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (o.font.style & 8)
        format_set_font_strikeout(format);
    // Alignment is set only for text objects; any other kind keeps the format's default alignment.
    if (printed.kind == PrintedObject::Text) {
        format_set_align(format,
            o.hAlign == HAlign::Right        ? LXW_ALIGN_RIGHT
                : o.hAlign == HAlign::Center ? LXW_ALIGN_CENTER
                : o.hAlign == HAlign::Block  ? LXW_ALIGN_JUSTIFY
                                             : LXW_ALIGN_LEFT);
        format_set_align(format,
            o.vAlign == VAlign::Center       ? LXW_ALIGN_VERTICAL_CENTER
                : o.vAlign == VAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                             : LXW_ALIGN_VERTICAL_TOP);
    }
    if (wrap)
        format_set_text_wrap(format);
    if (!numberFormat.isEmpty())
        format_set_num_format(format, numberFormat.toUtf8().constData());
    m_formats.insert(key, format);
    return format;
}

// Wraps a libxlsxwriter error code in the export's write error, naming the target path.
TemplateError failure(const QString &path, lxw_error error)
{
    return ExportFiles::writeError(path, QString::fromUtf8(lxw_strerror(error)));
}

QByteArray png(QImage image)
{
    // At 96 dpi an image pixel is a sheet pixel, so the scale alone sets its size.
    image.setDotsPerMeterX(int(std::lround(Units::pixelsPerInch / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(Units::pixelsPerInch / 0.0254)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void write(const PreparedReport &prepared, const QString &path, const Options &options,
    const ExportProgress &progress)
{
    ExportFiles::requirePages(prepared);
    TableLayout::Options layout;
    layout.emptyLines = options.emptyLines;
    // Only emptyLines is passed on, so page headers and footers stay in the table.
    const ReportTable table = TableLayout::build(prepared, layout, progress);

    // libxlsxwriter writes a file of its own: the workbook is made in a temporary folder and
    // copied to its place atomically.
    const QTemporaryDir temp;
    if (!temp.isValid())
        throw ExportFiles::writeError(path, temp.errorString());
    // The temporary folder and everything in it are removed when temp goes out of scope.
    const QString tempPath = temp.filePath(QStringLiteral("export.xlsx"));
    // book is declared after temp, so it is destroyed first and an open workbook is freed before
    // the folder goes.
    Workbook book(tempPath, temp.path());
    if (!book.isOpen())
        throw ExportFiles::writeError(path,
            QCoreApplication::translate("Export", "sešit nelze založit v dočasné složce %1")
                .arg(temp.path()));

    lxw_worksheet *sheet = nullptr;
    lxw_row_t row = 0;
    // Any libxlsxwriter error throws at once, and book's destructor then frees the workbook.
    const auto check = [&](lxw_error error) {
        if (error != LXW_NO_ERROR)
            throw failure(path, error);
    };
    // Every sheet starts at row 0 and gets the same column widths, converted from mm to whole
    // pixels.
    const auto startSheet = [&] {
        sheet = book.addSheet();
        row = 0;
        for (int c = 0; c < table.columnCount(); ++c)
            check(worksheet_set_column_pixels(sheet, lxw_col_t(c), lxw_col_t(c),
                uint32_t(std::lround(Units::mmToPixels(table.columnWidthMm[size_t(c)]))), nullptr));
    };
    startSheet();
    for (const TablePage &page : table.pages) {
        for (const TableRow &tableRow : page.rows) {
            // Once row reaches LXW_ROW_MAX, the sheet is full and a fresh sheet takes the next
            // row.
            if (row == LXW_ROW_MAX)
                startSheet();
            // Every row gets its layout height, including the empty gap rows.
            check(worksheet_set_row(sheet, row, points(tableRow.heightMm), nullptr));
            for (const TableCell &cell : tableRow.cells) {
                const lxw_col_t column = lxw_col_t(cell.column);
                const PrintedObject &first = page.first(cell);
                // Only a cell of a single picture becomes an image, and a null picture leaves the
                // cell empty. A picture that shares a cell with other objects falls through to the
                // number and text paths.
                if (first.kind == PrintedObject::Picture && cell.objects.size() == 1) {
                    if (first.picture.isNull())
                        continue;
                    // keep() returns a reference into a std::list, which stays valid while more
                    // images are added.
                    const QByteArray &bytes = book.keep(png(first.picture));
                    lxw_image_options image {};
                    // The scales map the image's pixels to the object's printed size. For example,
                    // an object 25.4 mm wide is 96 sheet pixels, so a 192 px image gets x_scale
                    // 0.5.
                    image.x_scale = Units::mmToPixels(first.mm.width()) / first.picture.width();
                    image.y_scale = Units::mmToPixels(first.mm.height()) / first.picture.height();
                    check(worksheet_insert_image_buffer_opt(sheet, row, column,
                        reinterpret_cast<const unsigned char *>(bytes.constData()),
                        size_t(bytes.size()), &image));
                    continue;
                }
                // Only a cell of one object holds a number. It is written as a numeric cell in
                // that number's Excel format, without wrap.
                if (const std::optional<PrintedNumber> &number = page.number(cell)) {
                    check(worksheet_write_number(sheet, row, column, number->value,
                        book.format(first, number->excelFormat(), false)));
                    continue;
                }
                // An empty joined text writes no cell. A text of several lines gets a wrapping
                // format so that every line shows.
                const QString text = page.text(cell);
                if (text.isEmpty())
                    continue;
                check(worksheet_write_string(sheet, row, column, text.toUtf8().constData(),
                    book.format(first, QString(), text.contains(u'\n'))));
            }
            // The row advances for every table row, even when it wrote no cell, so gap rows keep
            // their place.
            ++row;
        }
    }
    // Closing is what writes the file, so its error is checked before the file is read back.
    check(book.close());
    QFile written(tempPath);
    if (!written.open(QIODevice::ReadOnly))
        throw ExportFiles::writeError(path, written.errorString());
    // The whole workbook is read into memory and handed over as bytes for its final place.
    ExportFiles::write(path, written.readAll());
}

}
