#pragma once

#include "report.h"

#include <QRectF>
#include <QString>

class QPainter;

// Draws a bar code from zint's vector output: bars as filled rectangles, so it stays sharp in PDF
// and on printers. Data the symbology cannot encode draws the reason inside the box instead.
namespace BarcodePainter {

struct Geometry
{
    double deviceUnitsPerPixel = 1; // device units per template pixel
    bool raster = false; // whole device dots per module (images, printers)
};

// box: the object's box in device units. Returns the error text, empty when bars were drawn.
QString paint(QPainter &painter, const QRectF &box, const ReportObject &object, const QString &data,
    const Geometry &geometry);

// Encodes without drawing: the module count across (for the layout's arithmetic and tests), or
// -1 with the error in *error.
int moduleWidth(const QString &barType, const QString &data, QString *error);

}
