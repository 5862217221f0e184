#pragma once

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QTransform>

// Keeps the pen, brush, font, transform and render hints of a painter and puts them back when it
// goes, without QPainter::save(): every saved state of a PDF page costs a "q … Q" pair and makes
// the engine write the page's clip path again, and a label sheet paints thousands of objects.
// For painting that does not touch the clip or other state.
class PainterState
{
public:
    explicit PainterState(QPainter &painter)
        : m_painter(painter)
        , m_pen(painter.pen())
        , m_brush(painter.brush())
        , m_font(painter.font())
        , m_transform(painter.transform())
        , m_hints(painter.renderHints())
    { }
    ~PainterState()
    {
        m_painter.setPen(m_pen);
        m_painter.setBrush(m_brush);
        m_painter.setFont(m_font);
        if (m_painter.transform() != m_transform)
            m_painter.setTransform(m_transform);
        const QPainter::RenderHints now = m_painter.renderHints();
        if (now != m_hints) {
            m_painter.setRenderHints(now & ~m_hints, false);
            m_painter.setRenderHints(m_hints, true);
        }
    }
    PainterState(const PainterState &) = delete;
    PainterState &operator=(const PainterState &) = delete;

    const QTransform &transform() const { return m_transform; }

private:
    QPainter &m_painter;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    QPainter::RenderHints m_hints;
};
