#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>

// Where a dragged rectangle comes to rest: pulled onto the edges and centres of the other objects
// when one of its own edges or its centre comes within the tolerance (a smart guide, shown as a
// line), otherwise its top-left corner onto the grid. Each axis is decided on its own. A resize
// snaps the handle being dragged: a rectangle of size 0 at the handle. Pure geometry in template
// pixels; the caller turns the tolerance from screen pixels into template pixels and leaves the
// snapper out while Alt is held.
struct SnapResult
{
    QPointF offset; // to add to the moving rectangle
    QList<QLineF> guides; // the alignments found, each spanning the rectangles it aligns
};

namespace Snapper {

// gridStep 0: no grid. gridOrigin: a point of the grid (the top-left corner of the band the
// object belongs to). others: the rectangles whose edges and centres attract; tolerance 0: none.
SnapResult snap(const QRectF &moving, double gridStep, const QPointF &gridOrigin,
    const QList<QRectF> &others, double tolerance);

}
