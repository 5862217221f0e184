#pragma once

#include "barcodeencoder.h"
#include "report.h"

#include <QPointF>
#include <QSizeF>

// Where the bars and the text of an encoded bar code go in the object's unturned box: pure
// geometry in the painter's units, no drawing.
struct BarcodeLayout
{
    struct Text
    {
        QString text;
        QPointF anchor; // on the baseline
        Qt::Alignment align = Qt::AlignHCenter; // of the text against anchor
    };

    // What the layout is computed from besides the code itself.
    struct Frame
    {
        QSizeF box; // the object's box, unturned
        double unit = 1; // painter units per template pixel
        double textHeight = 0; // the human-readable line, 0 without one
        double textDescent = 0;
        double minModule = 0; // one device dot on raster devices: no module is ever thinner
        // The width of each of the code's human-readable texts (painter units), in their order;
        // with them the texts that stand beside the bars are kept inside the box.
        std::vector<double> textWidths;
    };

    double module = 0; // painter units per module across
    std::vector<QRectF> bars;
    std::vector<Text> texts;

    // Module size: Zoom template pixels per module (2-D: PixelSize × Zoom) when AutoSize is on,
    // else the code fills the box's width (2-D: the box). Aligned in the box by HAlign (2-D:
    // VAlign too). Linear bars fill the height above the text line; EAN and UPC guard bars reach
    // into it. A text beside the bars (the leading digit of EAN-13 and UPC) counts as part of the
    // code's width: the bars leave it room in the box.
    void compute(const EncodedBarcode &code, const ReportObject &object, bool twoDimensional,
        const Frame &frame);
    // Moves bars and texts, from the box's corner onto where the box stands.
    void moveBy(QPointF offset);
};
