#pragma once

#include "fr3document.h"

#include <QColor>
#include <QRectF>
#include <QString>

// New elements as the format's own designer writes them, in the style of the file they go into
// (its decimal separator, its kind of colours).
namespace TemplateEdits {

// A number as document writes its numbers.
QString number(const Fr3Document &document, double value);
// A colour as document stores colours.
QString colour(const Fr3Document &document, const QColor &color);

// An element of className called name, with its position and size (template pixels).
Fr3Element newComponent(
    const Fr3Document &document, const QString &className, const QString &name, const QRectF &rect);

// The designer's font for what the user creates: Arial, regular, in the window-text colour, of
// heightPx pixels at 96 dpi (13 = 10 pt).
void setDesignerFont(const Fr3Document &document, Fr3Element &element, double heightPx = 13);

}
