#pragma once

#include "report.h"

#include <QFont>
#include <QRectF>

class QPainter;

// Draws the text of a text object in its box (device units): gaps, word wrap, alignment
// (justified too), line spacing, rotation and clipping as the template asks.
namespace TextPainter {
void paint(QPainter &painter, const QRectF &box, const QString &text, const ReportObject &object,
    double deviceUnitsPerPixel);
// The object's font on the painter's device, with its extra space between characters.
QFont font(QPainter &painter, const ReportObject &object, double deviceUnitsPerPixel);
// The width the text needs on one line per paragraph, in device units (for AutoWidth).
double naturalWidth(
    QPainter &painter, const QString &text, const ReportObject &object, double deviceUnitsPerPixel);
// The height a box width wide needs to hold the whole text at the object's font, gaps
// included, in device units; 0 for no text (for stretching text objects). The lines break as
// paint() breaks them.
double neededHeight(QPainter &painter, double width, const QString &text,
    const ReportObject &object, double deviceUnitsPerPixel);
}
