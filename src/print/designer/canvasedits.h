#pragma once

#include "fr3document.h"

#include <QList>
#include <QRectF>
#include <QString>

// The changes the canvas makes itself, as edits of the template's tree for
// TemplateDocument::apply. Each finds its component by the path the model gives and checks the
// name there, so a stale path changes nothing; each returns whether it changed the tree.
namespace CanvasEdits {

struct Placement
{
    ElementPath path;
    QString name;
    QRectF rect; // Left, Top, Width, Height in template pixels, relative to the band
};

// Moves or resizes objects. Lines keep the sign of their width and height (the direction they
// are drawn in).
bool place(Fr3Document &document, const QList<Placement> &placements);

// The height of a band, in template pixels.
bool setBandHeight(
    Fr3Document &document, const ElementPath &path, const QString &name, double height);

// The text of a text object; lines end with CR LF as the format writes them.
bool setText(
    Fr3Document &document, const ElementPath &path, const QString &name, const QString &text);

// What a bar code (1-D or 2-D) encodes: an expression, which also unbinds a data field that
// would take precedence over it.
bool setBarcodeExpression(
    Fr3Document &document, const ElementPath &path, const QString &name, const QString &expression);

}
