/*
 * Gathers the texts a prepared page prints, each with its box, and searches them. of() walks the
 * page's bands first and then the page's own objects, expanding each memo with an expression
 * context for its row, line and page. find() keeps the boxes whose text contains the search text.
 * Texts are expanded again on every call; nothing is kept between calls.
 */
#include "pagetexts.h"

#include "expression.h"
#include "textexpander.h"

namespace {

void collect(QList<PageText> &texts, const PreparedReport &prepared, const ReportObject &object,
    double x, double y, int row, int line, int page)
{
    // Only visible, printable memos are collected; other kinds of objects add no searchable text.
    if (object.kind != ObjectKind::Memo || !object.visible || !object.printable)
        return;
    ExpressionContext context;
    context.data = prepared.data;
    context.row = row;
    context.line = line;
    // Expressions count pages from 1, while callers pass indexes from 0.
    context.page = page + 1;
    context.totalPages = prepared.pageCount();
    context.now = prepared.preparedAt;
    context.variables = prepared.report ? &prepared.report->variables : nullptr;
    texts.append({ TextExpander::expand(object, context),
        QRectF(x + object.left, y + object.top, object.width, object.height) });
}

}

QList<PageText> PageTexts::of(const PreparedReport &prepared, int pageIndex)
{
    QList<PageText> texts;
    const PreparedPage &page = prepared.pages.at(size_t(pageIndex));
    for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i) {
        const PlacedBand &placed = prepared.bands[size_t(i)];
        for (const ReportObject &object : placed.band->objects)
            collect(texts, prepared, prepared.printed(placed, object), placed.x, placed.y,
                placed.row, placed.line, pageIndex);
    }
    // Template pixels per millimetre at 96 dpi (about 3.78). Page objects are placed inside the
    // margins, which are given in millimetres, so a 10 mm margin becomes about 37.8 px, the same
    // unit as band positions.
    const double mm = 96.0 / 25.4;
    for (const ReportObject &object : page.page->objects)
        collect(texts, prepared, prepared.printed(page, object), page.page->leftMarginMm * mm,
            page.page->topMarginMm * mm, page.row, 1, pageIndex);
    return texts;
}

QList<QRectF> PageTexts::find(const PreparedReport &prepared, int page, const QString &what)
{
    QList<QRectF> boxes;
    // An empty search finds nothing, rather than every text on the page.
    if (what.isEmpty())
        return boxes;
    for (const PageText &text : of(prepared, page))
        if (text.text.contains(what, Qt::CaseInsensitive))
            boxes.append(text.box);
    return boxes;
}
