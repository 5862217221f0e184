#pragma once

#include "report.h"

#include <QRectF>
#include <QString>

class QPainter;

// The common case of a label's text drawn without a text layout, clip or saved painter state: one
// line of plain text, not turned, that fits its box. Most texts of a label sheet are such (a
// name, a price, a code), and each layout, clip and saved state costs time and, in a PDF, bytes
// of every page. The text lands where the general text painter would put it.
namespace SingleLineText {

// Draws text in box (device units) when it is such a line and gives true; gives false, having
// drawn nothing, when the general text painter must draw it. The painter's pen and font are
// changed: the caller keeps the painter's state (as the object painter does for every object).
bool paint(QPainter &painter, const QRectF &box, const QString &text, const ReportObject &object,
    double deviceUnitsPerPixel);

} // namespace SingleLineText
