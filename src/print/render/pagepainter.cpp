#include "pagepainter.h"

#include "units.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>

PagePainter::PagePainter(const PreparedReport &prepared)
    : m_prepared(prepared)
{
    if (prepared.report)
        m_objects.setPictureFolder(QFileInfo(prepared.report->fileName).path());
}

QSizeF PagePainter::paperSizeMm(int page) const
{
    const PreparedPage &p = m_prepared.pages.at(page);
    return { p.page->paperWidthMm, p.paperHeightMm };
}

void PagePainter::paint(
    QPainter &painter, int pageIndex, double deviceUnitsPerPixel, bool raster) const
{
    const PreparedPage &page = m_prepared.pages.at(pageIndex);
    const ReportPage &design = *page.page;
    const ObjectPainter::Device device { deviceUnitsPerPixel, raster };
    const double u = deviceUnitsPerPixel;
    const QRectF paper(0, 0, design.paperWidthPx() * u, Units::mmToPixels(page.paperHeightMm) * u);

    ExpressionContext context;
    context.data = m_prepared.data;
    context.page = pageIndex + 1;
    context.totalPages = m_prepared.pageCount();
    context.now = m_prepared.preparedAt;
    context.variables = m_prepared.report ? &m_prepared.report->variables : nullptr;
    context.convertNulls = m_prepared.report && m_prepared.report->convertNulls;
    // One object at x, y (template pixels from the paper's corner) with the given record.
    const auto paintAt = [&](const ReportObject &o, double x, double y) {
        if (!o.visible || !o.printable)
            return;
        const QRectF box((x + o.left) * u, (y + o.top) * u, o.width * u, o.height * u);
        m_objects.paint(painter, box, o, context, device);
    };

    painter.save();
    // Objects may reach beyond their band and into the margins; only the paper cuts them.
    painter.setClipRect(paper, Qt::IntersectClip);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (design.fill.alpha())
        painter.fillRect(paper, design.fill);

    // Aggregate ranges are in the order of their bands: one pass over them serves the page.
    const std::vector<AggregateRange> &ranges = m_prepared.aggregates;
    auto range = std::lower_bound(ranges.begin(), ranges.end(), page.firstBand,
        [](const AggregateRange &r, qsizetype band) { return r.band < band; });
    for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i) {
        const PlacedBand &placed = m_prepared.bands[size_t(i)];
        context.row = placed.row;
        context.line = placed.line;
        context.aggregateRows = nullptr;
        context.aggregateCount = 0;
        if (range != ranges.end() && range->band == i) {
            context.aggregateRows = m_prepared.aggregateRows.data() + range->first;
            context.aggregateCount = range->count;
            ++range;
        }
        for (const ReportObject &o : placed.band->objects)
            paintAt(m_prepared.printed(placed, o), placed.x, placed.y);
    }
    context.row = page.row;
    context.line = 1;
    context.aggregateRows = nullptr;
    context.aggregateCount = 0;
    const double left = Units::mmToPixels(design.leftMarginMm);
    const double top = Units::mmToPixels(design.topMarginMm);
    for (const ReportObject &o : design.objects)
        paintAt(m_prepared.printed(page, o), left, top);
    if (design.frame.lines) {
        const QRectF printable(left * u, top * u,
            Units::mmToPixels(design.paperWidthMm - design.leftMarginMm - design.rightMarginMm) * u,
            Units::mmToPixels(page.paperHeightMm - design.topMarginMm - design.bottomMarginMm) * u);
        ObjectPainter::paintFrame(painter, printable, design.frame, u);
    }
    painter.restore();
}
