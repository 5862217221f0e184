#pragma once

#include "fr3element.h"

#include <QLineF>
#include <QRectF>
#include <QString>
#include <functional>

struct Fr3Document;

// What the user asked the canvas to create: an object of the kind the window chose, drawn with
// the mouse, or a field dropped from the data panel. The window's factory turns it into an element
// of the template (unique name, the designer's defaults) and the canvas makes it one undo step.
struct CanvasCreation
{
    // The kind of a dropped field; any other kind is the window's own, set with setCreateKind().
    static inline const QString droppedField = QStringLiteral("field");

    QString kind;
    QString container; // the band, or the page for an object outside every band
    ElementPath containerPath;
    // Template pixels relative to the container's top-left corner (a page's: inside its margins).
    // An empty rectangle is a click without a drag: the factory gives the kind its usual size.
    QRectF rect;
    QLineF line; // from where the mouse was pressed to where it was let go, for lines

    // Dropped field: the text of a new text object ([frxDBDataset1."nazev"]), the field and data
    // set when it is one of the list's (empty for system values), and the display format preset
    // the data panel asks for ("price"), if any.
    QString text;
    QString dataSet;
    QString field;
    QString format;
};

// Adds the object to the tree; false changes nothing. *name receives the new component's name.
using ObjectFactory
    = std::function<bool(Fr3Document &document, const CanvasCreation &creation, QString *name)>;
