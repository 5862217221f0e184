#pragma once

#include "fr3document.h"

#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

// Changing the objects the user has selected, by component name. Positions are template pixels
// relative to each object's band (or page). Names that are no object are passed over; each
// function returns whether it changed anything, and the window wraps it in
// TemplateDocument::apply (a drag: many moves with one merge id).
namespace TemplateEdits {

// Deletes the named objects, and the named bands with everything on them; pages stay.
bool deleteComponents(Fr3Document &document, const QStringList &names);

bool moveObjects(Fr3Document &document, const QStringList &names, double dx, double dy);
// Gives each named object its new rectangle (a resize of one or several objects).
bool setObjectRects(Fr3Document &document, const QList<QPair<QString, QRectF>> &rects);

// Child order in the band is drawing order: the last is drawn on top.
bool bringToFront(Fr3Document &document, const QStringList &names);
bool sendToBack(Fr3Document &document, const QStringList &names);

enum class Alignment { Left, Right, Top, Bottom, HorizontalCentre, VerticalCentre };
// Aligns the objects' edges or centres on those of the rectangle around all of them.
bool alignObjects(Fr3Document &document, const QStringList &names, Alignment alignment);
// Spaces three or more objects evenly between the outermost two, which stay where they are:
// the gaps between neighbours become equal.
bool distributeObjects(Fr3Document &document, const QStringList &names, Qt::Orientation direction);
// Gives every object the width (height) of the first named one. Lines keep their own size.
bool makeSameWidth(Fr3Document &document, const QStringList &names);
bool makeSameHeight(Fr3Document &document, const QStringList &names);

// Copies of the objects beside the originals (moved by offset, on top), with unique names;
// *copies receives their names in the order of names.
bool duplicateObjects(Fr3Document &document, const QStringList &names, const QPointF &offset,
    QStringList *copies = nullptr);

}
