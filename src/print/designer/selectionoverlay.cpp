/*
 * Holds the targets the view passes in, in viewport pixels, and uses them twice. paint draws a
 * dashed frame and eight square handles for each box, or two handles for a line. hitTest maps a
 * point back to a target's name and handle, searching from the last target to the first, so the
 * one painted on top is found first.
 */
#include "selectionoverlay.h"

#include <QPainter>

QList<QPointF> SelectionOverlay::handlePoints(const QRectF &box)
{
    const QPointF c = box.center();
    // Listed clockwise from the top-left, the same order as Handle, so that index i converts
    // directly to Handle(i).
    return { box.topLeft(), QPointF(c.x(), box.top()), box.topRight(), QPointF(box.right(), c.y()),
        box.bottomRight(), QPointF(c.x(), box.bottom()), box.bottomLeft(),
        QPointF(box.left(), c.y()) };
}

QRectF SelectionOverlay::handleRect(const QPointF &centre)
{
    // A square of handleSize centred on the point: 3.5 pixels to each side.
    return QRectF(centre.x() - handleSize / 2, centre.y() - handleSize / 2, handleSize, handleSize);
}

SelectionOverlay::Hit SelectionOverlay::hitTest(const QPointF &point) const
{
    // A little more room than the handle shows, so it is easy to grab.
    const auto near = [&](const QPointF &centre) {
        return handleRect(centre).adjusted(-2, -2, 2, 2).contains(point);
    };
    for (auto it = m_targets.crbegin(); it != m_targets.crend(); ++it) {
        if (it->line) {
            // A line's end is tested before its start, so when both lie under the cursor the end
            // is taken.
            if (near(it->ends.p2()))
                return { it->name, LineEnd };
            if (near(it->ends.p1()))
                return { it->name, LineStart };
            continue;
        }
        const QList<QPointF> points = handlePoints(it->box);
        for (int i = 0; i < points.size(); ++i)
            if (near(points[i]))
                return { it->name, Handle(i) };
    }
    return {};
}

void SelectionOverlay::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor accent(0, 110, 220);
    for (const Target &t : m_targets) {
        painter.setBrush(Qt::NoBrush);
        // Pen width 0 is a cosmetic pen, one pixel wide whatever the painter's transform.
        painter.setPen(QPen(accent, 0, Qt::DashLine));
        QList<QPointF> points;
        if (t.line) {
            points = { t.ends.p1(), t.ends.p2() };
        } else {
            painter.drawRect(t.box);
            points = handlePoints(t.box);
        }
        painter.setPen(QPen(accent, 0));
        painter.setBrush(Qt::white);
        for (const QPointF &p : std::as_const(points))
            painter.drawRect(handleRect(p));
    }
    painter.restore();
}

// Diagonal cursors pair opposite corners; line ends get a cross because they move freely in both
// directions.
Qt::CursorShape SelectionOverlay::cursorFor(Handle handle)
{
    switch (handle) {
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    case TopRight:
    case BottomLeft:
        return Qt::SizeBDiagCursor;
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    case LineStart:
    case LineEnd:
        return Qt::CrossCursor;
    case None:
        break;
    }
    return Qt::ArrowCursor;
}
