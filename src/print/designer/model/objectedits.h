#pragma once

#include "fr3document.h"

#include <QByteArray>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>

// Placing new objects. Each function adds one object to the band or page named container (a
// page takes objects that print without a band), at a rectangle in template pixels relative to
// the container's top-left corner (for a page: the corner inside its margins). The object gets a
// unique name, written to *name, and what the format needs for other readers to accept it.
// They return false, changing nothing, when container is no band or page or the values are
// unusable; the window wraps each in TemplateDocument::apply.
namespace TemplateEdits {

// A text object in the designer's font (Arial 10 pt, window text, regular, its own font rather
// than its band's).
bool addText(Fr3Document &document, const QString &container, const QRectF &rect,
    const QString &text, QString *name = nullptr);

// The bar-code types the object bar offers, as the format names them (BarType), in its order:
// EAN-13, EAN-8, UPC-A, UPC-E, Code 128 A, B, C and automatic, GS1-128, Code 39, interleaved
// 2 of 5, Codabar, then the 2-D codes QR, Data Matrix and PDF417.
QStringList offeredBarTypes();
bool isTwoDimensional(const QString &barType);
// A bar code of barType with a valid sample of its kind as design-time text; 1-D types make a
// TfrxBarCodeView, 2-D types a TfrxBarcode2DView. The bars fill the rectangle. Refused for a
// type the format does not know.
bool addBarcode(Fr3Document &document, const QString &container, const QRectF &rect,
    const QString &barType, QString *name = nullptr);

// A picture from an image file's bytes, kept inside the template. Refused when the bytes are no
// picture, or when the picture would make the template larger than a template may be.
bool addPicture(Fr3Document &document, const QString &container, const QRectF &rect,
    const QByteArray &imageFile, QString *name = nullptr);

// A line from one point to another: horizontal or vertical when the points share a coordinate,
// else diagonal.
bool addLine(
    Fr3Document &document, const QString &container, const QLineF &line, QString *name = nullptr);

enum class ShapeKind { Rectangle, RoundRectangle, Ellipse };
bool addShape(Fr3Document &document, const QString &container, const QRectF &rect, ShapeKind shape,
    QString *name = nullptr);

// A horizontal gradient from white to the designer's workspace tone.
bool addGradient(
    Fr3Document &document, const QString &container, const QRectF &rect, QString *name = nullptr);

}
