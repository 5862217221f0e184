#pragma once

#include "barcodepainter.h"
#include "expression.h"
#include "picturecache.h"
#include "report.h"

#include <QRectF>

class QPainter;

// Paints one template object in a box on any QPainter: the printed page, a picture, the
// designer's canvas. The box is the object's Left, Top, Width and Height in painter units
// (device.unit painter units per template pixel). Objects are painted whether or not they are
// visible and printable: what to leave out is the caller's choice. Keeps decoded pictures and
// drawing buffers between calls, so one painter serves all the labels of a print job; not for
// use from two threads at once.
class ObjectPainter
{
public:
    struct Device
    {
        double unit = 1; // painter units per template pixel
        bool raster = false; // bar edges on whole device dots (images, printers, screens)
    };

    // Pictures linked without a folder are looked for in this folder: the template's.
    void setPictureFolder(const QString &folder);
    // Objects the engine cannot print (rich text, charts …) are left out; the designer turns
    // this on to show them as a hatched box with their class name.
    void setShowUnsupported(bool show) { m_showUnsupported = show; }
    bool showsUnsupported() const { return m_showUnsupported; }

    // Paints object with the values context gives: its record of the data source, the page,
    // the report's variables. Expressions that cannot be evaluated show as a red "[?…]" marker.
    void paint(QPainter &painter, const QRectF &box, const ReportObject &object,
        const ExpressionContext &context, const Device &device) const;
    // Paints object with value in place of what its expressions would give: the text of a text
    // object, the data of a bar code. Other objects do not use it.
    void paintValue(QPainter &painter, const QRectF &box, const ReportObject &object,
        const QString &value, const Device &device) const;

    // The lines of a frame around r (painter units): an object's, a band's or the page's.
    static void paintFrame(QPainter &painter, const QRectF &r, const FrameSpec &frame, double unit);

private:
    void paintText(QPainter &painter, QRectF box, const ReportObject &object, const QString &text,
        double unit) const;
    void paintBarcode(QPainter &painter, const QRectF &box, const ReportObject &object,
        const QString &data, const QString &error, const Device &device) const;
    void paintPicture(
        QPainter &painter, const QRectF &box, const ReportObject &object, double unit) const;
    void paintUnsupported(
        QPainter &painter, const QRectF &box, const ReportObject &object, double unit) const;

    bool m_showUnsupported = false;
    mutable BarcodePainter m_barcodes;
    mutable PictureCache m_pictures;
};
