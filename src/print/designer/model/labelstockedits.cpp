/*
 * Turns a template into one that prints on label stock, and fills it with simple starter layouts.
 * applyLabelStock finds the first page and its first master or detail data band, adding a band
 * when there is none. It writes the paper and margins into the page setup, and the pitch, label
 * width and column count into the band. fillStarterLayout then empties that band and places text
 * and bar code objects sized to one label and bound to fields of the label list.
 * newTemplateForStock runs both on a fresh template and serializes the result.
 */
#include "labelstockedits.h"

#include "bandedits.h"
#include "components.h"
#include "fieldedits.h"
#include "fr3class.h"
#include "newelements.h"
#include "newtemplate.h"
#include "objectedits.h"
#include "pageedits.h"
#include "templatereader.h"
#include "units.h"

#include <algorithm>
#include <cmath>

namespace TemplateEdits {

namespace {

std::optional<Component> firstPage(const Fr3Element &root)
{
    // Pages come in the order components lists them, and the first one is used.
    for (const Component &c : components(root))
        if (c.role == Role::Page)
            return c;
    return std::nullopt;
}

std::optional<Component> firstDataBand(const Fr3Element &root, const Component &page)
{
    for (const Component &c : components(root))
        if (c.role == Role::Band && c.path.mid(0, page.path.size()) == page.path
            && (root.at(c.path)->name == u"TfrxMasterData"
                || root.at(c.path)->name == u"TfrxDetailData"))
            return c;
    return std::nullopt;
}

double read(const Fr3Element &e, QStringView name)
{
    const Fr3Attribute *a = Fr3Class::of(e.name).find(name);
    // Zero when the element's class has no such attribute, which callers read as no columns or no
    // size.
    return a ? a->read(e, false).toDouble() : 0.0;
}

// Writes value unless the attribute already holds it.
void put(Fr3Document &document, const ElementPath &path, QStringView attribute, double value)
{
    // The comparison is exact, so a value that differs only by rounding is still written.
    if (read(*std::as_const(document.root).at(path), attribute) != value)
        document.setAttribute(path, attribute, value);
}

// A text object of the starter layouts, written in full on the element.
QString text(Fr3Document &document, const QString &band, const QRectF &rect, const QString &content,
    double fontPx, bool bold, const char *hAlign, const char *vAlign)
{
    QString name;
    addText(document, band, rect, content, &name);
    Fr3Element &e = *document.root.findByName(name);
    // The font height is written negative and rounded, with a floor of 6: a request of 4.2 gives
    // −6.
    e.set(QStringLiteral("Font.Height"), number(document, -std::round(std::max(6.0, fontPx))));
    if (bold)
        e.set(QStringLiteral("Font.Style"), QStringLiteral("1"));
    // Left and top alignment are not written.
    if (qstrcmp(hAlign, "haLeft") != 0)
        e.set(QStringLiteral("HAlign"), QString::fromLatin1(hAlign));
    if (qstrcmp(vAlign, "vaTop") != 0)
        e.set(QStringLiteral("VAlign"), QString::fromLatin1(vAlign));
    return name;
}

// A goods name or an address of any length prints whole: wrapped, and smaller where it would
// not fit, as in the shipped templates.
void shrinkToFit(Fr3Document &document, const QString &memo)
{
    document.root.findByName(memo)->set(
        TemplateReader::shrinkToFitAttribute.toString(), QStringLiteral("True"));
}

void barcode(Fr3Document &document, const QString &band, const QRectF &rect, const QString &type)
{
    QString name;
    // The new bar code is bound to the field kod only when it was added.
    if (addBarcode(document, band, rect, type, &name))
        bindToField(document, name, QStringLiteral("kod"));
}

} // namespace

bool applyLabelStock(Fr3Document &document, const LabelStock &stock)
{
    std::optional<Component> page = firstPage(document.root);
    // Nothing changes for a template without a page or for stock that LabelStockCheck refuses.
    if (!page || !LabelStockCheck::of(stock).ok())
        return false;
    std::optional<Component> band = firstDataBand(document.root, *page);
    const double pitchX = stock.pitchX(), pitchY = stock.pitchY();
    if (!band) {
        // A new band is one vertical pitch high.
        if (!addBand(document, page->name, BandType::MasterData, Units::mmToPixels(pitchY)))
            return false;
        // Naming the list may have put a data set list before the page.
        page = firstPage(document.root);
        band = firstDataBand(document.root, *page);
    }

    PageSetup setup = *pageSetup(document, page->name);
    setup.paperWidthMm = stock.paperWidthMm;
    setup.paperHeightMm = stock.paperHeightMm;
    setup.paperSize = paperSizeCode(stock.paperWidthMm, stock.paperHeightMm);
    // Landscape only for a recognised paper size that is wider than high; a custom size keeps its
    // width and height as given.
    setup.landscape
        = setup.paperSize != customPaperCode && stock.paperWidthMm > stock.paperHeightMm;
    setup.leftMarginMm = stock.x0Mm;
    setup.topMarginMm = stock.y0Mm;
    // The right margin is what the last column leaves of the paper width, never below zero: 3
    // columns of 70 mm on A4 from x0 0 leave 210 − 0 − 140 − 70 = 0.
    setup.rightMarginMm = std::max(
        0.0, stock.paperWidthMm - stock.x0Mm - (stock.nx - 1) * pitchX - stock.labelWidthMm);
    setup.bottomMarginMm = 0; // written below: it may have to be negative
    setup.columns = 1;
    setup.columnWidthMm = 0;
    setPageSetup(document, page->name, setup);
    // Exactly ny rows of the band's height fit between the margins.
    const double bottom = stock.paperHeightMm - stock.y0Mm - stock.ny * pitchY;
    // Written after setPageSetup, replacing the zero written there. Example: paper 100 mm, y0 5
    // and three rows with dy 32 give 100 − 5 − 96 = −1, since the third row's pitch runs 1 mm past
    // the edge while its 30 mm label still fits.
    put(document, page->path, u"BottomMargin", bottom);

    const ElementPath &b = band->path;
    put(document, b, u"Height", Units::mmToPixels(pitchY));
    // A copy taken after the height is written; the column and data set tests below read from it.
    const Fr3Element now = *std::as_const(document.root).at(b);
    // A stored 0 or 1 both mean one column, and one column is written as 0.
    if (std::max(1, int(read(now, u"Columns"))) != stock.nx)
        document.setAttribute(b, u"Columns", stock.nx > 1 ? stock.nx : 0);
    put(document, b, u"ColumnWidth", Units::mmToPixels(stock.labelWidthMm));
    // The gap between labels in a row is dx − w, so labels that touch get 0.
    put(document, b, u"ColumnGap", Units::mmToPixels(pitchX - stock.labelWidthMm));
    // A band already bound to a data set keeps it.
    if (now.value(u"DataSetName").isEmpty()) {
        Fr3Element &e = *document.root.at(b);
        e.set(QStringLiteral("DataSet"), listDataSet());
        e.set(QStringLiteral("DataSetName"), listDataSet());
    }
    ensureDataSet(document);
    // Called with the page's name rather than its path, since the ensureDataSet call before it may
    // have moved the page's index.
    fitBandsToPage(document, page->name);
    return true;
}

bool fillStarterLayout(Fr3Document &document, StarterLayout layout)
{
    const std::optional<Component> page = firstPage(document.root);
    const std::optional<Component> band = page ? firstDataBand(document.root, *page) : std::nullopt;
    if (!band)
        return false;
    Fr3Element &e = *document.root.at(band->path);
    // With several columns one label is a column wide; otherwise it takes the band's whole width.
    const bool columns = read(e, u"Columns") > 1;
    const double width = columns ? read(e, u"ColumnWidth") : read(e, u"Width");
    const double height = read(e, u"Height");
    if (width <= 0 || height <= 0)
        return false;
    // Every object already in the band is removed.
    e.children.clear();

    // The margin is 2 mm or 8 % of the shorter side, whichever is smaller, so small labels keep
    // most of their area.
    const double margin = std::min(Units::mmToPixels(2), 0.08 * std::min(width, height));
    const QRectF inner(margin, margin, width - 2 * margin, height - 2 * margin);
    const QString name = fieldText(QStringLiteral("nazev"));
    const QString price = fieldText(QStringLiteral("cena"));
    const auto priceText = [&](const QRectF &rect, double fontPx) {
        const QString made
            = text(document, band->name, rect, price, fontPx, true, "haRight", "vaCenter");
        setPriceFormat(*document.root.findByName(made));
    };
    // EAN-13 is 37.3 mm wide at its nominal size, quiet zones included.
    const double eanWidth = std::min(inner.width(), Units::mmToPixels(37.3));

    switch (layout) {
    case StarterLayout::NamePriceEan13: {
        // The name and the price take 30 % of the inner height each, and the bar code gets the
        // remaining 40 %, centred and at most 37.3 mm wide.
        const double row = inner.height() * 0.3;
        shrinkToFit(document,
            text(document, band->name, QRectF(inner.left(), inner.top(), inner.width(), row), name,
                row * 0.4, true, "haLeft", "vaTop"));
        priceText(QRectF(inner.left(), inner.top() + row, inner.width(), row), row * 0.7);
        barcode(document, band->name,
            QRectF(inner.center().x() - eanWidth / 2, inner.top() + 2 * row, eanWidth,
                inner.height() - 2 * row),
            QStringLiteral("bcCodeEAN13"));
        break;
    }
    case StarterLayout::NameCode: {
        // The name takes 45 % of the height and a full-width Code 128 the rest.
        const double row = inner.height() * 0.45;
        shrinkToFit(document,
            text(document, band->name, QRectF(inner.left(), inner.top(), inner.width(), row), name,
                row * 0.35, true, "haLeft", "vaTop"));
        barcode(document, band->name,
            QRectF(inner.left(), inner.top() + row, inner.width(), inner.height() - row),
            QStringLiteral("bcCode128"));
        break;
    }
    case StarterLayout::PriceOnly:
        // The font is at most half the height and at most a sixth of the width.
        priceText(inner, std::min(inner.height() * 0.5, inner.width() / 6));
        break;
    case StarterLayout::Address: {
        // Four lines joined by CR LF. The font is a quarter of the height divided by 1.3, clamped
        // to 6..16: an inner height of 100 gives 19.2, written as 16.
        const QString lines = QStringList { name, fieldText(QStringLiteral("text1")),
            fieldText(QStringLiteral("text2")), fieldText(QStringLiteral("text3")) }
                                  .join(QStringLiteral("\r\n"));
        shrinkToFit(document,
            text(document, band->name, inner, lines,
                std::clamp(inner.height() / 4 / 1.3, 6.0, 16.0), false, "haLeft", "vaCenter"));
        break;
    }
    }
    // Names the data set again for the fields just placed.
    ensureDataSet(document);
    return true;
}

QByteArray newTemplateForStock(const LabelStock &stock, StarterLayout layout)
{
    Fr3Document document = Fr3Document::parse(NewTemplate::bytes(), QString());
    // Only this step decides whether bytes are returned; the layout's result is not checked.
    if (!applyLabelStock(document, stock))
        return {};
    fillStarterLayout(document, layout);
    return document.serialize();
}

}
