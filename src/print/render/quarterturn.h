#pragma once

#include <QRectF>
#include <QTransform>

class QPainter;

// An object's box turned by its Rotation (degrees, counter-clockwise). Text and bar codes are laid
// out in an unturned local box that starts at (0, 0); the transform puts that box onto the
// object's box. A quarter turn (90 or 270) swaps the local box's width and height so the turned
// content fills the object exactly; other angles turn the content about the box's centre.
class QuarterTurn
{
public:
    QuarterTurn(const QRectF &box, double degrees);

    int degrees() const { return m_degrees; } // 0…359
    bool isQuarter() const { return m_degrees % 90 == 0; }
    QRectF localBox() const { return m_local; }
    // Local box coordinates to the coordinates of the object's box.
    const QTransform &transform() const { return m_transform; }
    // Makes the painter draw in local box coordinates.
    void apply(QPainter &painter) const;

private:
    int m_degrees = 0;
    QRectF m_local;
    QTransform m_transform;
};
