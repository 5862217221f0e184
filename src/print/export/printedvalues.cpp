/*
 * Lists what a prepared page prints as values rather than as pixels. It goes through each band
 * placed on the page and then through the page's own objects, expanding texts, bar code data and
 * pictures and recording where each prints in millimetres. A text becomes a number when it reads
 * as one alone, or when it shows the single numeric field or expression its object holds. The
 * result is sorted top to bottom, then left to right.
 */
#include "printedvalues.h"

#include "datasource.h"
#include "textexpander.h"
#include "units.h"

#include <QFileInfo>
#include <algorithm>

namespace {

bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The one value a text object shows when its whole text is a single field or expression: a
// bound data field, or "[expression]" alone. Null otherwise.
QVariant singleValue(const ReportObject &o, const ExpressionContext &context)
{
    // A bound field counts only when the object's data set matches the context's, ignoring case,
    // and the row lies inside the data.
    if (!o.dataField.isEmpty() && context.data
        && o.dataSetName.compare(context.dataSetName, Qt::CaseInsensitive) == 0) {
        const int field = context.data->fieldIndex(o.dataField);
        if (field >= 0 && context.row >= 0 && context.row < context.data->rowCount())
            return context.data->value(context.row, field);
    }
    const QString text = o.text.trimmed();
    // "[Price]" qualifies, while "Total [Price]" or "[A] [B]" does not: exactly one bracket pair
    // must enclose the whole trimmed text.
    if (!o.allowExpressions || !text.startsWith(u'[') || !text.endsWith(u']')
        || text.count(u'[') != 1 || text.count(u']') != 1)
        return {};
    try {
        return Expression::evaluate(text.mid(1, text.size() - 2), context);
    } catch (const ExpressionError &) {
        return {}; // an inline format tag, or a broken expression: the text decides alone
    }
}

// A printed text is a number when it reads as one, or when it shows a single numeric value with
// its unit: the price field printed as "24,90 Kč".
std::optional<PrintedNumber> numberOf(
    const ReportObject &o, const QString &text, const ExpressionContext &context)
{
    if (std::optional<PrintedNumber> plain = PrintedNumber::read(text))
        return plain;
    // A text without any digit cannot show a number, so the field or expression is not looked up
    // at all.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    const QVariant value = singleValue(o, context);
    if (!isNumeric(value))
        return std::nullopt;
    return PrintedNumber::readShowing(text, value.toDouble());
}

} // namespace

PrintedValues::PrintedValues(const PreparedReport &prepared)
    : m_prepared(prepared)
{
    if (prepared.report)
        m_pictures.setFolder(QFileInfo(prepared.report->fileName).path());
}

std::vector<PrintedObject> PrintedValues::page(int pageIndex)
{
    const PreparedPage &page = m_prepared.pages.at(size_t(pageIndex));
    const ReportPage &design = *page.page;
    ExpressionContext context;
    context.data = m_prepared.data;
    context.page = pageIndex + 1;
    context.totalPages = m_prepared.pageCount();
    context.now = m_prepared.preparedAt;
    context.variables = m_prepared.report ? &m_prepared.report->variables : nullptr;

    std::vector<PrintedObject> out;
    // The page's bands are a run of the shared band list; each sets row and line in the context
    // before its objects expand, so that their fields read that band's record.
    for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i) {
        const PlacedBand &placed = m_prepared.bands[size_t(i)];
        context.row = placed.row;
        context.line = placed.line;
        for (const ReportObject &o : placed.band->objects)
            add(out, m_prepared.printed(placed, o), placed.x, placed.y, placed.band->kind, context);
    }
    context.row = page.row;
    context.line = 1;
    const double left = Units::mmToPixels(design.leftMarginMm);
    const double top = Units::mmToPixels(design.topMarginMm);
    for (const ReportObject &o : design.objects)
        add(out, m_prepared.printed(page, o), left, top, BandKind::Other, context);

    // add() does not know the page index, so it is filled in here for all objects at once.
    for (PrintedObject &printed : out)
        printed.page = pageIndex;
    // The stable sort keeps the order of collection, bands first and then page objects, for
    // objects at the same position.
    std::stable_sort(out.begin(), out.end(), [](const PrintedObject &a, const PrintedObject &b) {
        return a.mm.top() != b.mm.top() ? a.mm.top() < b.mm.top() : a.mm.left() < b.mm.left();
    });
    return out;
}

void PrintedValues::add(std::vector<PrintedObject> &out, const ReportObject &o, double x, double y,
    BandKind band, const ExpressionContext &context)
{
    // Hidden and non-printing objects are skipped, as are kinds other than texts, bar codes and
    // pictures.
    if (!o.visible || !o.printable)
        return;
    PrintedObject printed;
    switch (o.kind) {
    case ObjectKind::Memo:
        printed.kind = PrintedObject::Text;
        printed.text = TextExpander::expand(o, context);
        printed.number = numberOf(o, printed.text, context);
        break;
    case ObjectKind::Barcode:
    case ObjectKind::Barcode2D: {
        QString error;
        printed.kind = PrintedObject::Barcode;
        printed.text = TextExpander::barcodeData(o, context, &error);
        break;
    }
    case ObjectKind::Picture:
        printed.kind = PrintedObject::Picture;
        printed.picture = m_pictures.picture(o);
        break;
    default:
        return;
    }
    printed.object = &o;
    printed.band = band;
    printed.row = context.row;
    // The placement origin and the object's offset are both in pixels; only their sum is converted
    // to millimetres.
    printed.mm = QRectF(Units::pixelsToMm(x + o.left), Units::pixelsToMm(y + o.top),
        Units::pixelsToMm(o.width), Units::pixelsToMm(o.height));
    out.push_back(std::move(printed));
}
