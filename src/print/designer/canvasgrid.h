#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

// The grid as dots, drawn by the page and each band from their own origin.
namespace CanvasGrid {

// Dots over area (the painter's current coordinates) on the points origin + i × step, at least
// minSpacing device pixels apart: when the grid is finer than that on screen, only every 2nd,
// 5th, 10th … dot is drawn, so a zoomed-out page does not turn grey.
void paintDots(QPainter &painter, const QRectF &area, const QPointF &origin, double step);

constexpr double minSpacing = 6;

}
