/*
 * Paints grid dots in device pixels. The step is widened until dots are far enough apart on
 * screen, and each dot is placed at a rounded device position so it stays one sharp pixel at any
 * zoom.
 */
#include "canvasgrid.h"

#include <QPainter>
#include <QVarLengthArray>
#include <cmath>

void CanvasGrid::paintDots(
    QPainter &painter, const QRectF &area, const QPointF &origin, double step)
{
    const QTransform device = painter.worldTransform();
    // Device pixels per painter unit: the length of the transformed x unit vector, which ignores
    // rotation.
    const double scale = std::hypot(device.m11(), device.m12());
    if (step <= 0 || scale <= 0 || area.isEmpty())
        return;
    // For example, a step of 3.78 at scale 0.5 is 1.89 device pixels apart. ×2 gives 3.78, still
    // under 6, and ×5 gives 9.45, so pitch is 18.9.
    static constexpr double widen[] = { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000 };
    double pitch = step;
    for (double factor : widen) {
        pitch = step * factor;
        if (pitch * scale >= minSpacing)
            break;
    }
    // If even ×1000 is denser than minSpacing, no dots are drawn at all.
    if (pitch * scale < minSpacing)
        return;

    // The first multiple of pitch from origin at or past the area's edge. With origin 10, left 25
    // and pitch 10, ceil(1.5) = 2 gives 30.
    const double firstX = origin.x() + std::ceil((area.left() - origin.x()) / pitch) * pitch;
    const double firstY = origin.y() + std::ceil((area.top() - origin.y()) / pitch) * pitch;
    painter.save();
    // Dots are drawn in device coordinates with a cosmetic pen of width 0, so zoom neither blurs
    // nor enlarges them.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(150, 150, 150), 0));
    QVarLengthArray<QPointF, 1024> dots;
    // The 1e-6 keeps a dot lying exactly on the bottom or right edge despite rounding errors in
    // the running sum.
    for (double y = firstY; y <= area.bottom() + 1e-6; y += pitch) {
        for (double x = firstX; x <= area.right() + 1e-6; x += pitch) {
            const QPointF p = device.map(QPointF(x, y));
            dots.append(QPointF(std::round(p.x()), std::round(p.y())));
        }
        painter.drawPoints(dots.constData(), int(dots.size()));
        dots.clear();
    }
    painter.restore();
}
