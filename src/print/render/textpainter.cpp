#include "textpainter.h"

#include "fontresolver.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace TextPainter {

namespace {

struct LaidLine
{
    QTextLayout *layout;
    int index;
};

QTextOption optionFor(const ReportObject &o)
{
    QTextOption option;
    option.setWrapMode(o.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setAlignment(o.hAlign == HAlign::Block ? Qt::AlignJustify : Qt::AlignLeft);
    option.setUseDesignMetrics(true);
    return option;
}

}

double naturalWidth(QPainter &painter, const QString &text, const ReportObject &o, double unit)
{
    const QFont font = FontResolver::font(o.font, o.font.heightPx * unit, painter.device());
    const QFontMetricsF fm(font, painter.device());
    double width = 0;
    for (const QString &line : text.split(u'\n'))
        width = std::max(width, fm.horizontalAdvance(line));
    return width + 2 * o.gapX * unit;
}

void paint(QPainter &painter, const QRectF &objectBox, const QString &rawText, const ReportObject &o, double unit)
{
    QString text = rawText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return;

    painter.save();
    const int rotation = (int(std::lround(o.rotation)) % 360 + 360) % 360;
    QRectF box(0, 0, objectBox.width(), objectBox.height());
    if (rotation == 90 || rotation == 270)
        box = QRectF(0, 0, objectBox.height(), objectBox.width());
    painter.translate(objectBox.center());
    painter.rotate(-rotation);
    painter.translate(-box.width() / 2, -box.height() / 2);
    if (o.clipped)
        painter.setClipRect(box, Qt::IntersectClip);

    const QRectF area = box.adjusted(o.gapX * unit, o.gapY * unit, -o.gapX * unit, -o.gapY * unit);
    const QFont font = FontResolver::font(o.font, o.font.heightPx * unit, painter.device());
    const QFontMetricsF fm(font, painter.device());
    const double lineHeight = fm.height() + o.lineSpacing * unit;
    const QTextOption option = optionFor(o);

    // Lay every paragraph out to the width of the area.
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<LaidLine> lines;
    for (const QString &paragraph : text.split(u'\n')) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font, painter.device());
        layout->setTextOption(option);
        layout->beginLayout();
        while (true) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(std::max(1.0, area.width()));
            lines.push_back({ layout.get(), line.lineNumber() });
        }
        layout->endLayout();
        layouts.push_back(std::move(layout));
    }
    const double total = lines.size() * lineHeight - o.lineSpacing * unit;
    double y = area.top();
    if (o.vAlign == VAlign::Center)
        y = area.top() + (area.height() - total) / 2;
    else if (o.vAlign == VAlign::Bottom)
        y = area.bottom() - total;

    painter.setPen(o.font.color);
    painter.setFont(font);
    for (const LaidLine &l : lines) {
        const QTextLine line = l.layout->lineAt(l.index);
        double x = area.left();
        const double width = line.naturalTextWidth();
        if (o.hAlign == HAlign::Center)
            x = area.left() + (area.width() - width) / 2;
        else if (o.hAlign == HAlign::Right)
            x = area.right() - width;
        line.draw(&painter, QPointF(x - line.x(), y - line.y()));
        y += lineHeight;
    }
    painter.restore();
}

}
