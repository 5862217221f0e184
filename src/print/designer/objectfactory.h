#pragma once

#include "canvascreation.h"

#include <QByteArray>
#include <QString>

// The kinds of object the designer's object bar creates, and the factory that turns the canvas's
// request into an element of the template through TemplateEdits.
namespace DesignerObjects {

inline const QString text = QStringLiteral("text");
inline const QString picture = QStringLiteral("picture");
inline const QString line = QStringLiteral("line");
inline const QString rectangle = QStringLiteral("rectangle");
inline const QString roundRectangle = QStringLiteral("roundRectangle");
inline const QString ellipse = QStringLiteral("ellipse");
inline const QString gradient = QStringLiteral("gradient");
// "barcode:" followed by the bar-code type as the format names it (bcCodeEAN13, bcCodeQR, …).
inline const QString barcodePrefix = QStringLiteral("barcode:");

// The height of a new text object (template pixels): one line of the designer's font, with the
// text's space above and below it.
double fieldHeightPx();

// The factory of the canvas. pictureBytes is asked for the image file when a picture is drawn
// (empty: nothing is created).
ObjectFactory factory(std::function<QByteArray()> pictureBytes);

}
