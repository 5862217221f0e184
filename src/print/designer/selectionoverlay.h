#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// The selection's frames and handles, in viewport pixels: they keep their size whatever the zoom.
// Eight handles around an object (corners and edge middles, clockwise from the top-left), two
// end points on a line. Painted over the scene by the view, which also asks it what lies under
// the mouse.
class SelectionOverlay
{
public:
    enum Handle {
        None = -1,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        BottomLeft,
        Left,
        LineStart,
        LineEnd
    };

    struct Target
    {
        QString name;
        QRectF box; // viewport pixels, normalized
        bool line = false;
        QLineF ends; // a line's end points, viewport pixels
    };

    struct Hit
    {
        QString name;
        Handle handle = None;
    };

    static constexpr double handleSize = 7;

    void setTargets(const QList<Target> &targets) { m_targets = targets; }
    const QList<Target> &targets() const { return m_targets; }

    // The handle under a viewport point; the last target drawn wins.
    Hit hitTest(const QPointF &point) const;
    void paint(QPainter &painter) const;

    // The eight handle positions of a box, in the order of Handle.
    static QList<QPointF> handlePoints(const QRectF &box);
    static Qt::CursorShape cursorFor(Handle handle);

private:
    static QRectF handleRect(const QPointF &centre);
    QList<Target> m_targets;
};
