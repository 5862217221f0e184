/*
 * Paints one prepared page. First it fills an expression context with the data, page number, page
 * count, time and variables. Then it paints each placed band's objects at the band's position and
 * the page's own objects inside the margins, and finally draws the page frame. Aggregate ranges
 * and grown placements are both sorted by band, so each is read with a cursor that only moves
 * forward while the bands are walked.
 */
#include "pagepainter.h"

#include "units.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>

PagePainter::PagePainter(const PreparedReport &prepared)
    : m_prepared(prepared)
{
    // Pictures linked by a relative path resolve against the template file's folder; without a
    // report no folder is set.
    if (prepared.report)
        m_objects.setPictureFolder(QFileInfo(prepared.report->fileName).path());
}

QSizeF PagePainter::paperSizeMm(int page) const
{
    const PreparedPage &p = m_prepared.pages.at(page);
    // Width comes from the page design, but height comes from the prepared page, which may differ
    // from the design.
    return { p.page->paperWidthMm, p.paperHeightMm };
}

void PagePainter::paint(
    QPainter &painter, int pageIndex, double deviceUnitsPerPixel, bool raster) const
{
    const PreparedPage &page = m_prepared.pages.at(pageIndex);
    const ReportPage &design = *page.page;
    const ObjectPainter::Device device { deviceUnitsPerPixel, raster };
    const double u = deviceUnitsPerPixel;
    // Paper rectangle in painter units; at 300 dpi u is 300/96 = 3.125, so 800 pixels of width
    // become 2500 units.
    const QRectF paper(0, 0, design.paperWidthPx() * u, Units::mmToPixels(page.paperHeightMm) * u);

    ExpressionContext context;
    context.data = m_prepared.data;
    // Page numbers seen by expressions start at 1.
    context.page = pageIndex + 1;
    context.totalPages = m_prepared.totalPages();
    context.now = m_prepared.preparedAt;
    context.variables = m_prepared.report ? &m_prepared.report->variables : nullptr;
    context.convertNulls = m_prepared.report && m_prepared.report->convertNulls;
    // One object of a band or page at x, y (template pixels from the paper's corner) with the
    // given record, its top and height as the placement has them.
    const auto paintAt = [&](const ReportObject &o, double x, double y, double top, double height) {
        // ObjectPainter paints everything, so hidden or non-printing objects are filtered here.
        if (!o.visible || !o.printable)
            return;
        // E.g. a band at x 38 with an object at left 10 and u 2 gives a box starting at 96.
        const QRectF box((x + o.left) * u, (y + top) * u, o.width * u, height * u);
        m_objects.paint(painter, box, o, context, device);
    };

    // The clip change below needs a full save/restore so the caller's clip returns afterwards.
    painter.save();
    // Objects may reach beyond their band and into the margins; only the paper cuts them.
    painter.setClipRect(paper, Qt::IntersectClip);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A fully transparent page fill paints nothing.
    if (design.fill.alpha())
        painter.fillRect(paper, design.fill);

    // Aggregate ranges are in the order of their bands: one pass over them serves the page.
    const std::vector<AggregateRange> &ranges = m_prepared.aggregates;
    // The first range whose band is at or after this page's first band.
    auto range = std::lower_bound(ranges.begin(), ranges.end(), page.firstBand,
        [](const AggregateRange &r, qsizetype band) { return r.band < band; });
    // So are the placements whose text grew.
    const std::vector<StretchedPlacement> &grown = m_prepared.stretched;
    auto stretched = std::lower_bound(grown.begin(), grown.end(), page.firstBand,
        [](const StretchedPlacement &s, qsizetype band) { return s.band < band; });
    for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i) {
        const PlacedBand &placed = m_prepared.bands[size_t(i)];
        context.row = placed.row;
        context.line = placed.line;
        // Reset for every band, so a band with no range never sees the previous band's rows.
        context.aggregateRows = nullptr;
        context.aggregateCount = 0;
        if (range != ranges.end() && range->band == i) {
            context.aggregateRows = m_prepared.aggregateRows.data() + range->first;
            context.aggregateCount = range->count;
            ++range;
        }
        const std::vector<ReportObject> &objects = placed.band->objects;
        if (stretched != grown.end() && stretched->band == i) {
            // boxes[k] belongs to objects[k], and its top and height replace the object's own for
            // this placement.
            const ObjectBox *boxes = m_prepared.stretchedBoxes.data() + stretched->first;
            ++stretched;
            for (size_t k = 0; k < objects.size(); ++k)
                paintAt(m_prepared.printed(placed, objects[k]), placed.x, placed.y, boxes[k].top,
                    boxes[k].height);
            // Skips the plain loop below, which would paint the band a second time.
            continue;
        }
        for (const ReportObject &object : objects) {
            const ReportObject &o = m_prepared.printed(placed, object);
            paintAt(o, placed.x, placed.y, o.top, o.height);
        }
    }
    context.row = page.row;
    context.line = 1;
    context.aggregateRows = nullptr;
    context.aggregateCount = 0;
    const double left = Units::mmToPixels(design.leftMarginMm);
    const double top = Units::mmToPixels(design.topMarginMm);
    for (const ReportObject &object : design.objects) {
        const ReportObject &o = m_prepared.printed(page, object);
        paintAt(o, left, top, o.top, o.height);
    }
    if (design.frame.lines) {
        // The frame runs around the printable area, the paper minus all four margins.
        const QRectF printable(left * u, top * u,
            Units::mmToPixels(design.paperWidthMm - design.leftMarginMm - design.rightMarginMm) * u,
            Units::mmToPixels(page.paperHeightMm - design.topMarginMm - design.bottomMarginMm) * u);
        ObjectPainter::paintFrame(painter, printable, design.frame, u);
    }
    painter.restore();
}
