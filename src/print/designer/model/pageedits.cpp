/*
 * Reads and writes a page's paper, orientation, margins and columns in millimetres. pageSetup
 * turns the page's attributes into a PageSetup. setPageSetup checks a new setup, writes only the
 * attributes that differ, rewrites all column attributes when the columns change, and then refits
 * the page's bands. paperSizes and paperSizeCode map sizes to the format's PaperSize codes in
 * either orientation.
 */
#include "pageedits.h"

#include "bandedits.h"
#include "components.h"
#include "fr3class.h"
#include "fr3values.h"

#include <cmath>

namespace TemplateEdits {

namespace {

// An attribute that the page's class has no table entry for reads as 0.
double read(const Fr3Element &page, QStringView name)
{
    const Fr3Attribute *a = Fr3Class::of(page.name).find(name);
    return a ? a->read(page, false).toDouble() : 0.0;
}

// Every length must be finite and not negative, and the margins must leave some paper: 10 plus 10
// on 210 mm passes, but 105 plus 105 fails because the sum is not less than the width.
bool valid(const PageSetup &s)
{
    const double values[] = { s.paperWidthMm, s.paperHeightMm, s.leftMarginMm, s.rightMarginMm,
        s.topMarginMm, s.bottomMarginMm, s.columnWidthMm };
    for (double v : values)
        if (!std::isfinite(v) || v < 0)
            return false;
    return s.leftMarginMm + s.rightMarginMm < s.paperWidthMm
        && s.topMarginMm + s.bottomMarginMm < s.paperHeightMm && s.columns >= 1;
}

// Page column offsets from the left margin, in mm as the format's designer writes them: two
// decimals, one a line.
QString columnPositions(const PageSetup &s, double columnWidth, bool decimalComma)
{
    QStringList lines;
    // Offsets are rounded to hundredths, so 3 columns of 63.3333 mm give 0, 63.33 and 126.67.
    for (int i = 0; i < s.columns; ++i)
        lines.append(Fr3Values::fromNumber(std::round(i * columnWidth * 100) / 100, decimalComma));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

const QList<PaperSize> &paperSizes()
{
    static const QList<PaperSize> sizes = {
        { 9, QStringLiteral("A4"), 210, 297 },
        { 11, QStringLiteral("A5"), 148, 210 },
        { 70, QStringLiteral("A6"), 105, 148 },
        { 8, QStringLiteral("A3"), 297, 420 },
        { 1, QStringLiteral("Letter"), 215.9, 279.4 },
        { 5, QStringLiteral("Legal"), 215.9, 355.6 },
        { 27, QStringLiteral("DL"), 110, 220 },
        { 28, QStringLiteral("C5"), 162, 229 },
        { 31, QStringLiteral("C6"), 114, 162 },
    };
    return sizes;
}

int paperSizeCode(double widthMm, double heightMm)
{
    // With half a millimetre of tolerance, 216 by 279 still matches Letter (code 1), and 297 by
    // 210 matches A4. Sizes that match nothing give customPaperCode.
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
    for (const PaperSize &p : paperSizes())
        if ((near(p.widthMm, widthMm) && near(p.heightMm, heightMm))
            || (near(p.widthMm, heightMm) && near(p.heightMm, widthMm)))
            return p.code;
    return customPaperCode;
}

PageSetup PageSetup::turned(bool toLandscape) const
{
    PageSetup s = *this;
    if (toLandscape != landscape)
        std::swap(s.paperWidthMm, s.paperHeightMm);
    s.landscape = toLandscape;
    return s;
}

std::optional<PageSetup> pageSetup(const Fr3Document &document, const QString &page)
{
    const std::optional<Component> target = findContainer(document.root, page);
    if (!target || target->role != Role::Page)
        return std::nullopt;
    const Fr3Element &e = *document.root.at(target->path);
    PageSetup s;
    s.paperSize = int(read(e, u"PaperSize"));
    s.paperWidthMm = read(e, u"PaperWidth");
    s.paperHeightMm = read(e, u"PaperHeight");
    s.landscape = read(e, u"Orientation") == 1;
    s.leftMarginMm = read(e, u"LeftMargin");
    s.rightMarginMm = read(e, u"RightMargin");
    s.topMarginMm = read(e, u"TopMargin");
    s.bottomMarginMm = read(e, u"BottomMargin");
    // A Columns value of 0 or none reads as one column. The width is kept only for more than one
    // column, so single-column setups compare with width 0.
    s.columns = std::max(1, int(read(e, u"Columns")));
    s.columnWidthMm = s.columns > 1 ? read(e, u"ColumnWidth") : 0;
    return s;
}

bool setPageSetup(Fr3Document &document, const QString &page, const PageSetup &setup)
{
    const std::optional<PageSetup> now = pageSetup(document, page);
    if (!now || !valid(setup))
        return false;
    const ElementPath path = findContainer(document.root, page)->path;
    bool changed = false;
    // setAttribute is called before the || so that it still runs after an earlier change.
    const auto put = [&](QStringView attribute, const QVariant &value, bool differs) {
        if (differs)
            changed = document.setAttribute(path, attribute, value) || changed;
    };
    put(u"PaperWidth", setup.paperWidthMm, setup.paperWidthMm != now->paperWidthMm);
    put(u"PaperHeight", setup.paperHeightMm, setup.paperHeightMm != now->paperHeightMm);
    put(u"PaperSize", setup.paperSize, setup.paperSize != now->paperSize);
    put(u"Orientation", setup.landscape ? 1 : 0, setup.landscape != now->landscape);
    put(u"LeftMargin", setup.leftMarginMm, setup.leftMarginMm != now->leftMarginMm);
    put(u"RightMargin", setup.rightMarginMm, setup.rightMarginMm != now->rightMarginMm);
    put(u"TopMargin", setup.topMarginMm, setup.topMarginMm != now->topMarginMm);
    put(u"BottomMargin", setup.bottomMarginMm, setup.bottomMarginMm != now->bottomMarginMm);

    const double printable = setup.paperWidthMm - setup.leftMarginMm - setup.rightMarginMm;
    // A column width of 0 asks for even division: 190 mm of printable width over 2 columns gives
    // 95 mm each.
    const double columnWidth = setup.columns > 1
        ? (setup.columnWidthMm > 0 ? setup.columnWidthMm : printable / setup.columns)
        : 0;
    const bool columnsChanged
        = setup.columns != now->columns || (setup.columns > 1 && columnWidth != now->columnWidthMm);
    if (columnsChanged) {
        // A single column is written as Columns 0, with width 0 and empty positions.
        put(u"Columns", setup.columns > 1 ? setup.columns : 0, true);
        put(u"ColumnWidth", columnWidth, true);
        put(u"ColumnPositions.Text",
            setup.columns > 1 ? columnPositions(setup, columnWidth, document.decimalComma)
                              : QString(),
            true);
    }
    // Bands are refitted on every accepted call, even when no page attribute changed.
    changed = fitBandsToPage(document, page) || changed;
    return changed;
}

}
