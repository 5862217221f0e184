/*
 * Draws one band of the print designer canvas. The band's body has a dashed outline, optional
 * column guides and grid dots, and a caption strip sits to its left beside the paper. setBand
 * copies the band's geometry and look into the item and places it. paint takes the grid settings
 * from the DesignerScene that holds the item. The device-coordinate cache means a change only
 * shows after update() or a geometry change.
 */
#include "banditem.h"

#include "canvasgrid.h"
#include "designerscene.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

BandItem::BandItem()
{
    setCacheMode(DeviceCoordinateCache);
    // This flag fills option->exposedRect, which paint uses to limit the grid dots to the part
    // being redrawn.
    setFlag(ItemUsesExtendedStyleOption);
}

void BandItem::setBand(
    const Band &band, const QRectF &sceneBody, double paperLeft, const QString &caption)
{
    // This is in item coordinates, left of the body. For example, paperLeft 100, captionGap 4,
    // captionWidth 20 and body left 150 give 100-4-20-150 = -74.
    const double captionX = paperLeft - captionGap - captionWidth - sceneBody.left();
    // name and path are not painted, so they do not count as a change of look.
    const bool look = caption != m_caption || band.columns != m_columns
        || band.columnWidth != m_columnWidth || band.columnGap != m_columnGap;
    // prepareGeometryChange must run before the members change, so the scene still sees the old
    // bounding rect.
    if (sceneBody.size() != m_size || captionX != m_captionX)
        prepareGeometryChange();
    m_captionX = captionX;
    m_name = band.name;
    m_path = band.path;
    m_caption = caption;
    m_size = sceneBody.size();
    m_columns = band.columns;
    m_columnWidth = band.columnWidth;
    m_columnGap = band.columnGap;
    setPos(sceneBody.topLeft());
    if (look)
        update();
}

QRectF BandItem::sceneCaption() const
{
    return QRectF(pos().x() + m_captionX, pos().y(), captionWidth, m_size.height());
}

QRectF BandItem::sceneDesignArea() const
{
    QRectF area = sceneBody();
    // With several columns, only the first column is the area to design in.
    if (m_columns > 1 && m_columnWidth > 0)
        area.setWidth(m_columnWidth);
    return area;
}

void BandItem::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

QRectF BandItem::boundingRect() const
{
    // The rect runs from the caption's left edge to the body's right edge. One unit of margin on
    // each side keeps the outline strokes inside it.
    return QRectF(QPointF(m_captionX, 0), QPointF(m_size.width(), m_size.height()))
        .adjusted(-1, -1, 1, 1);
}

void BandItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const auto *canvas = qobject_cast<DesignerScene *>(scene());
    const QRectF body(QPointF(0, 0), m_size);
    const QRectF caption(m_captionX, 0, captionWidth, m_size.height());

    painter->save();
    painter->fillRect(caption, m_highlighted ? QColor(255, 214, 120) : QColor(245, 242, 225));
    painter->setPen(QPen(QColor(150, 145, 120), 0));
    painter->drawRect(caption);
    if (canvas && canvas->gridVisible() && canvas->gridStepMm() > 0)
        CanvasGrid::paintDots(
            *painter, body & option->exposedRect, QPointF(0, 0), canvas->gridStepPixels());

    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(120, 120, 120), 0, Qt::DashLine));
    painter->drawRect(body);
    if (m_columns > 1 && m_columnWidth > 0) {
        painter->setPen(QPen(QColor(70, 130, 200), 0, Qt::DashDotLine));
        for (int column = 0; column < m_columns; ++column) {
            // For example, with width 50 and gap 10, column 1 has guides at 60 and 110. A guide at
            // 0 is skipped because the body outline already covers it.
            const double left = column * (m_columnWidth + m_columnGap);
            for (double x : { left, left + m_columnWidth })
                if (x > 0 && x < m_size.width() + m_columnWidth)
                    painter->drawLine(QPointF(x, 0), QPointF(x, m_size.height()));
        }
    }

    // The caption reads upwards along the strip, in a fixed screen size whatever the zoom, as long
    // as the strip can hold it.
    const QRectF onScreen = painter->worldTransform().mapRect(caption);
    // Below 8×16 screen pixels there is no room for text, so no caption is drawn.
    if (onScreen.width() >= 8 && onScreen.height() >= 16) {
        // From here on, drawing is in device pixels. After translate and rotate, the x axis runs
        // up the strip from its bottom-left corner.
        painter->resetTransform();
        painter->translate(onScreen.left(), onScreen.bottom());
        painter->rotate(-90);
        QFont font = painter->font();
        // The font is 12 px at most and shrinks with the strip's width, keeping 2 px on each side.
        font.setPixelSize(int(std::min(12.0, onScreen.width() - 4)));
        painter->setFont(font);
        painter->setPen(QColor(60, 60, 60));
        // These are rotated coordinates: the width runs along the strip with 4 px left free at
        // each end, and the height is the strip's width.
        const QRectF along(4, 0, onScreen.height() - 8, onScreen.width());
        // Reading upwards and ending at the band's top, where a tall band is first seen.
        painter->drawText(along, Qt::AlignVCenter | Qt::AlignRight,
            painter->fontMetrics().elidedText(m_caption, Qt::ElideRight, int(along.width())));
    }
    // restore also undoes resetTransform, so the painter goes back to the scene's transform.
    painter->restore();
}
