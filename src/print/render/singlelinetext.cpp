#include "singlelinetext.h"

#include "measuredfont.h"

#include <QFontMetricsF>
#include <QPainter>

namespace SingleLineText {

namespace {

// Characters the text layout treats specially: line breaks, tabs, and the start of a tag.
bool plain(const QString &text, bool htmlTags)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || (htmlTags && u == u'<'))
            return false;
    }
    // Blanks at the end count in an advance but not in a laid-out line's width.
    return !text.isEmpty() && !text.back().isSpace();
}

} // namespace

bool paint(
    QPainter &painter, const QRectF &box, const QString &text, const ReportObject &o, double unit)
{
    if (o.rotation != 0 || o.hAlign == HAlign::Block || !plain(text, o.htmlTags))
        return false;
    const QRectF area = box.adjusted(o.gapX * unit, o.gapY * unit, -o.gapX * unit, -o.gapY * unit);
    const MeasuredFont::Handle font = MeasuredFont::of(o, unit, painter.device());
    const MeasuredFont &measured = *font;
    const QFontMetricsF &fm = measured.metrics();
    const double width = measured.width(text);
    // A line that would wrap, or reach out of its box, goes the general way (wrapped, clipped).
    if (width > std::max(1.0, area.width()))
        return false;
    double x = area.left();
    if (o.hAlign == HAlign::Center)
        x = area.left() + (area.width() - width) / 2;
    else if (o.hAlign == HAlign::Right)
        x = area.right() - width;
    double y = area.top();
    if (o.vAlign == VAlign::Center)
        y = area.top() + (area.height() - fm.height()) / 2;
    else if (o.vAlign == VAlign::Bottom)
        y = area.bottom() - fm.height();
    if (o.clipped
        && (x < box.left() || x + width > box.right() || y < box.top()
            || y + fm.height() > box.bottom()))
        return false;

    painter.setPen(o.font.color);
    painter.setFont(measured.font());
    painter.drawText(QPointF(x, y + fm.ascent()), text);
    return true;
}

} // namespace SingleLineText
