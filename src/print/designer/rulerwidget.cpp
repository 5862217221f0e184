/*
 * Paints a millimetre ruler. setMapping and setCursorAt store the mm-to-pixel mapping and the
 * cursor's pixel position, and they repaint only when a value actually changes. paintEvent picks a
 * label spacing and a tick spacing from a fixed 1-2-5 series, so labels stay at least 50 pixels
 * apart and ticks at least 4 pixels apart wherever the series allows.
 */
#include "rulerwidget.h"

#include <QPainter>
#include <cmath>
#include <limits>

RulerWidget::RulerWidget(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
    // paintEvent fills the whole widget itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RulerWidget::setMapping(double origin, double pixelsPerMm)
{
    if (origin == m_origin && pixelsPerMm == m_pixelsPerMm)
        return;
    m_origin = origin;
    // A zero or negative zoom becomes 1 pixel per mm, which keeps the divisions in paintEvent
    // finite.
    m_pixelsPerMm = pixelsPerMm > 0 ? pixelsPerMm : 1;
    update();
}

void RulerWidget::setCursorAt(double position)
{
    if (position == m_cursor)
        return;
    m_cursor = position;
    update();
}

QSize RulerWidget::sizeHint() const
{
    return QSize(thickness, thickness);
}

void RulerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const bool horizontal = m_orientation == Qt::Horizontal;
    const double length = horizontal ? width() : height();

    // Numbers at least 50 pixels apart, ticks at least 4.
    static constexpr double steps[] = { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000 };
    // If even 1000 mm spans fewer than 50 pixels, the largest step is kept.
    double labelStep = steps[std::size(steps) - 1];
    for (double step : steps)
        if (step * m_pixelsPerMm >= 50) {
            labelStep = step;
            break;
        }
    double tickStep = labelStep;
    for (double step : steps)
        if (step * m_pixelsPerMm >= 4 && std::fmod(labelStep, step) == 0) {
            tickStep = step;
            break;
        }

    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::ButtonText));
    // The first tick at or before the ruler's start: the millimetre at pixel 0 is
    // -origin/pixelsPerMm, rounded down to a multiple of the tick step.
    const double firstMm = std::floor(-m_origin / m_pixelsPerMm / tickStep) * tickStep;
    const double lastMm = (length - m_origin) / m_pixelsPerMm;
    const long count = std::lround((lastMm - firstMm) / tickStep) + 1;
    for (long i = 0; i <= count; ++i) {
        const double mm = firstMm + i * tickStep;
        // Rounding and then adding 0.5 puts a one-pixel line on a pixel's centre, so it is drawn
        // sharp.
        const double at = std::round(m_origin + mm * m_pixelsPerMm) + 0.5;
        const long whole = std::lround(mm);
        // The tolerance absorbs the floating error of adding tickStep again and again. Labelled
        // ticks are the longest, ticks halfway between labels are medium, and the rest are short.
        const bool labelled = std::fmod(std::abs(mm), labelStep) < 1e-6;
        const bool half = !labelled && std::fmod(std::abs(mm), labelStep / 2) < 1e-6;
        const double tick
            = labelled ? thickness * 0.6 : (half ? thickness * 0.4 : thickness * 0.25);
        if (horizontal) {
            painter.drawLine(QPointF(at, thickness - tick), QPointF(at, thickness));
            if (labelled)
                painter.drawText(QPointF(at + 2, 10), QString::number(whole));
        } else {
            painter.drawLine(QPointF(thickness - tick, at), QPointF(thickness, at));
            if (labelled) {
                painter.save();
                // The vertical ruler's numbers are rotated to read upward, placed 2 pixels above
                // their tick.
                painter.translate(10, at - 2);
                painter.rotate(-90);
                painter.drawText(QPointF(0, 0), QString::number(whole));
                painter.restore();
            }
        }
    }
    // A border line on the side that faces the canvas.
    painter.setPen(palette().color(QPalette::Mid));
    if (horizontal)
        painter.drawLine(0, thickness - 1, width(), thickness - 1);
    else
        painter.drawLine(thickness - 1, 0, thickness - 1, height());

    // NaN, the initial value, means no cursor mark.
    if (!std::isnan(m_cursor)) {
        painter.setPen(QColor(220, 0, 0));
        if (horizontal)
            painter.drawLine(QPointF(m_cursor, 0), QPointF(m_cursor, thickness));
        else
            painter.drawLine(QPointF(0, m_cursor), QPointF(thickness, m_cursor));
    }
}
