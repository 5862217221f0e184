/*
 * Computes the local box and the transform once, when built; apply composes that transform onto
 * the painter's current one, so the caller's own transform still holds.
 */
#include "quarterturn.h"

#include <QPainter>
#include <cmath>

QuarterTurn::QuarterTurn(const QRectF &box, double degrees)
    : m_degrees((int(std::lround(degrees)) % 360 + 360) % 360)
{
    const bool swapped = m_degrees == 90 || m_degrees == 270;
    m_local = swapped ? QRectF(0, 0, box.height(), box.width())
                      : QRectF(0, 0, box.width(), box.height());
    m_transform.translate(box.center().x(), box.center().y());
    m_transform.rotate(-m_degrees);
    m_transform.translate(-m_local.width() / 2, -m_local.height() / 2);
}

void QuarterTurn::apply(QPainter &painter) const
{
    painter.setTransform(m_transform, true);
}
