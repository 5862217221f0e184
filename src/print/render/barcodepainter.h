#pragma once

#include "barcodeencoder.h"
#include "barcodelayout.h"
#include "dotgrid.h"
#include "report.h"

#include <QRectF>
#include <QString>

class MeasuredFont;
class QPainter;

// Draws a bar code: encoded by zint, laid out in the object's box, and drawn as filled
// rectangles, so it stays sharp in PDF and on printers. On raster devices every bar edge falls on
// the device's dot grid: bars are whole dots, the code keeps its designed width within one dot,
// and no module is thinner than a dot. Data the type cannot encode draws the reason inside the
// box instead. Keeps its buffers from one code to the next; not for use from two threads.
class BarcodePainter
{
public:
    struct Geometry
    {
        double deviceUnitsPerPixel = 1; // painter units per template pixel
        bool raster = false; // snap bar edges to device dots (images, printers, screens)
    };

    // box: the object's box in painter units. Returns the error text, empty when bars were drawn.
    QString paint(QPainter &painter, const QRectF &box, const ReportObject &object,
        const QString &data, const Geometry &geometry);

    // Encodes without drawing: the symbol's width in modules (what the template stores at Zoom
    // 1 with AutoSize), or -1 with the error in *error.
    static int moduleWidth(const QString &barType, const QString &data, QString *error,
        double wideBarRatio = BarcodeEncoder::defaultWideBarRatio);

private:
    void drawBars(QPainter &painter, const BarcodeType &type, const QColor &color, bool raster);
    void drawTexts(QPainter &painter, const MeasuredFont &font, const QColor &color);

    EncodedBarcode m_code;
    BarcodeLayout m_layout;
    std::vector<double> m_edgesX, m_edgesY;
    DotGrid m_gridX, m_gridY;
    std::vector<QRectF> m_deviceBars;
};
