/*
 * Paints one page's paper behind the designer's objects. setPage turns the ReportPage's millimetre
 * margins and column layout into template-pixel rectangles and column-edge x positions, stores
 * them with the band bodies, and repaints only when one of them changed. paint draws everything
 * from that stored state: the shadow, the white paper and its border, grid dots outside the bands,
 * the printable-area outline and the column guides.
 */
#include "pageitem.h"

#include "canvasgrid.h"
#include "designerscene.h"
#include "units.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

namespace {
// The paper's shadow: this many screen pixels, within as many template pixels.
constexpr double shadow = 4;
}

PageItem::PageItem()
{
    setCacheMode(DeviceCoordinateCache);
    // This flag fills option->exposedRect, which paint uses to keep grid dots inside the part
    // being redrawn.
    setFlag(ItemUsesExtendedStyleOption);
}

void PageItem::setPage(const ReportPage &page, const QList<QRectF> &bandBodies)
{
    const QRectF paper(0, 0, page.paperWidthPx(), page.paperHeightPx());
    const QRectF printable
        = QRectF(QPointF(Units::mmToPixels(page.leftMarginMm), Units::mmToPixels(page.topMarginMm)),
            QPointF(Units::mmToPixels(page.paperWidthMm - page.rightMarginMm),
                Units::mmToPixels(page.paperHeightMm - page.bottomMarginMm)));
    QList<double> edges;
    // Guides appear only for two or more columns with a positive width. Each column adds its left
    // and right edge, measured from the left margin, so three columns give six x positions.
    if (page.columns > 1 && page.columnWidthMm > 0)
        for (int column = 0; column < page.columns; ++column) {
            const double left = page.leftMarginMm + page.columnLeftMm(column);
            edges << Units::mmToPixels(left) << Units::mmToPixels(left + page.columnWidthMm);
        }
    // Only the paper enters boundingRect, so only a paper change needs prepareGeometryChange.
    if (paper != m_paper)
        prepareGeometryChange();
    const bool look = paper != m_paper || printable != m_printable || edges != m_columnEdges
        || bandBodies != m_bandBodies;
    m_paper = paper;
    m_printable = printable;
    m_columnEdges = edges;
    m_bandBodies = bandBodies;
    if (look)
        update();
}

QRectF PageItem::boundingRect() const
{
    return m_paper.adjusted(-1, -1, shadow + 1, shadow + 1);
}

void PageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const auto *canvas = qobject_cast<DesignerScene *>(scene());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const double scale = painter->worldTransform().m11();
    // The offset is in template pixels. At zoom 2 it is min(4, 2) = 2, which is 4 screen pixels.
    // At zoom 0.5 it is min(4, 8) = 4, which is 2 screen pixels, so it never exceeds four template
    // pixels.
    const double offset = scale > 0 ? std::min(shadow, shadow / scale) : shadow;
    painter->fillRect(m_paper.translated(offset, offset), QColor(0, 0, 0, 60));
    painter->fillRect(m_paper, Qt::white);
    painter->setPen(QPen(QColor(110, 110, 110), 0));
    painter->drawRect(m_paper);

    if (canvas && canvas->gridVisible() && canvas->gridStepMm() > 0 && m_printable.isValid()) {
        painter->save();
        QPainterPath free, bands;
        free.addRect(m_printable);
        for (const QRectF &band : m_bandBodies)
            bands.addRect(band);
        // The grid is clipped to the printable area minus the band bodies, because bands paint
        // their own grid.
        painter->setClipPath(free.subtracted(bands), Qt::IntersectClip);
        CanvasGrid::paintDots(*painter, m_printable & option->exposedRect, m_printable.topLeft(),
            canvas->gridStepPixels());
        painter->restore();
    }

    painter->setPen(QPen(QColor(150, 150, 150), 0, Qt::DotLine));
    painter->drawRect(m_printable);
    painter->setPen(QPen(QColor(70, 130, 200), 0, Qt::DashDotLine));
    for (double x : m_columnEdges)
        painter->drawLine(QPointF(x, m_printable.top()), QPointF(x, m_printable.bottom()));
    painter->restore();
}
