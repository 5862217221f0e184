/*
 * Draws a text object's text into its box and measures it. paint() turns every line end into '\n'
 * and lets SingleLineText take the text when it can. Otherwise parseTags() strips simple HTML tags
 * into format ranges, and each paragraph is laid out with QTextLayout, at a font scale that may
 * shrink by bisection. paint() then places the lines by alignment itself, clips only on overflow
 * and draws. neededHeight() and naturalWidth() use the same font, gaps and line breaking without
 * drawing, so a caller can size a box before paint() fills it.
 */
#include "textpainter.h"

#include "fontresolver.h"
#include "measuredfont.h"
#include "quarterturn.h"
#include "singlelinetext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

namespace TextPainter {

namespace {

// Text with simple HTML tags as plain text plus the ranges they format.
struct StyledText
{
    QString plain;
    QList<QTextLayout::FormatRange> formats;
};

// Tag counters nest, so "<b><b>x</b>y</b>" keeps y bold, and a closing tag without an opening one
// stops at zero. Font colours form a stack, and a closing font tag returns to the colour before
// it. flush() runs before each tag changes the state and emits one range for the text since the
// last tag, or none if that run has no formatting. Example: "a<b>bc</b>d" gives plain "abcd" and
// one bold range {1, 2}.
StyledText parseTags(const QString &text)
{
    StyledText out;
    int bold = 0, italic = 0, underline = 0, strike = 0;
    QList<QColor> colors;
    qsizetype start = 0;
    auto flush = [&]() {
        const qsizetype end = out.plain.size();
        if (end == start)
            return;
        QTextCharFormat f;
        if (bold)
            f.setFontWeight(QFont::Bold);
        if (italic)
            f.setFontItalic(true);
        if (underline)
            f.setFontUnderline(true);
        if (strike)
            f.setFontStrikeOut(true);
        if (!colors.isEmpty())
            f.setForeground(colors.last());
        if (f.propertyCount() > 0)
            out.formats.append({ int(start), int(end - start), f });
        start = end;
    };
    // Anchored at the start of the rest of the text. The \b keeps "<br>" or "<bold>" from
    // matching. sub and sup are removed but set no format. A '<' that does not match stays as
    // literal text.
    static const QRegularExpression tag(
        QStringLiteral(R"re(^<(/?)(b|i|u|s|strike|sub|sup|font)\b([^>]*)>)re"),
        QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < text.size();) {
        const auto m
            = text[i] == u'<' ? tag.match(QStringView(text).mid(i)) : QRegularExpressionMatch();
        if (!m.hasMatch()) {
            out.plain += text[i++];
            continue;
        }
        flush();
        const int step = m.captured(1).isEmpty() ? 1 : -1;
        const QString name = m.captured(2).toLower();
        if (name == u"b")
            bold = std::max(0, bold + step);
        else if (name == u"i")
            italic = std::max(0, italic + step);
        else if (name == u"u")
            underline = std::max(0, underline + step);
        else if (name == u"s" || name == u"strike")
            strike = std::max(0, strike + step);
        else if (name == u"font") {
            if (step < 0) {
                if (!colors.isEmpty())
                    colors.removeLast();
            } else {
                static const QRegularExpression color(
                    QStringLiteral(R"re(color\s*=\s*"?([#\w]+))re"),
                    QRegularExpression::CaseInsensitiveOption);
                const auto c = color.match(m.captured(3));
                // A colour that is missing or that QColor cannot parse takes the colour below it
                // on the stack, or black for the outermost tag.
                colors.append(c.hasMatch() ? QColor(c.captured(1)) : QColor());
                if (!colors.last().isValid())
                    colors.last()
                        = colors.size() > 1 ? colors[colors.size() - 2] : QColor(Qt::black);
            }
        }
        i += m.capturedLength();
    }
    flush();
    return out;
}

// The ranges of formats that fall into one paragraph, moved to start with it.
QList<QTextLayout::FormatRange> formatsWithin(
    const QList<QTextLayout::FormatRange> &all, int from, int length)
{
    // Each range is cut to the paragraph's span [from, from + length) and shifted to start at 0.
    // Example: range {3, 10} with from 5 and length 4 becomes {0, 4}; ranges wholly outside are
    // dropped.
    QList<QTextLayout::FormatRange> within;
    for (const auto &r : all) {
        const int start = std::max(r.start, from),
                  end = std::min(r.start + r.length, from + length);
        if (end > start)
            within.append({ start - from, end - start, r.format });
    }
    return within;
}

// The object's font on this device, with its extra space between characters.
QFont fontOf(const ReportObject &o, double unit, QPainter &painter)
{
    return MeasuredFont::of(o, unit, painter.device())->font();
}

// One laid-out line, as its layout and its line number within it, so the lines of all paragraphs
// can be walked in order; the pointer is owned by paint()'s layouts vector.
struct LaidLine
{
    QTextLayout *layout;
    int index;
};

// Whether the laid-out lines, the first at top and all of them total high, reach out of box.
bool overflows(const std::vector<LaidLine> &lines, const QRectF &area, const QRectF &box,
    double top, double total, HAlign align)
{
    // Rows are checked first: top to top + total must lie in box. Each line's x is then worked out
    // as paint() does; justified lines count with their full line width, because Qt stretches them
    // to it.
    if (top < box.top() || top + total > box.bottom())
        return true;
    for (const LaidLine &l : lines) {
        const QTextLine line = l.layout->lineAt(l.index);
        const double width = align == HAlign::Block
            ? std::max(line.naturalTextWidth(), line.width())
            : line.naturalTextWidth();
        double x = area.left();
        if (align == HAlign::Center)
            x = area.left() + (area.width() - width) / 2;
        else if (align == HAlign::Right)
            x = area.right() - width;
        if (x < box.left() || x + width > box.right())
            return true;
    }
    return false;
}

QTextOption optionFor(const ReportObject &o)
{
    QTextOption option;
    // The wrap mode breaks inside a word when the word alone is wider than the line. Center and
    // right stay left-aligned here because paint() places those lines itself from their natural
    // width.
    option.setWrapMode(
        o.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setAlignment(o.hAlign == HAlign::Block ? Qt::AlignJustify : Qt::AlignLeft);
    option.setUseDesignMetrics(true);
    return option;
}

}

QFont font(QPainter &painter, const ReportObject &o, double unit)
{
    return fontOf(o, unit, painter);
}

double naturalWidth(QPainter &painter, const QString &text, const ReportObject &o, double unit)
{
    const QFont font = fontOf(o, unit, painter);
    const QFontMetricsF fm(font, painter.device());
    double width = 0;
    for (const QString &line : text.split(u'\n'))
        width = std::max(width, fm.horizontalAdvance(line));
    return width + 2 * o.gapX * unit;
}

void paint(QPainter &painter, const QRectF &objectBox, const QString &rawText,
    const ReportObject &o, double unit)
{
    QString source = rawText;
    // "\r\n" must become "\n" before lone '\r' is replaced, or each such pair would add an empty
    // paragraph.
    source.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    source.replace(u'\r', u'\n');
    // When SingleLineText::paint returns true it has drawn the text, and the general path below is
    // skipped.
    if (source.isEmpty() || SingleLineText::paint(painter, objectBox, source, o, unit))
        return;
    StyledText styled;
    if (o.htmlTags)
        styled = parseTags(source);
    else
        styled.plain = source;
    const QString &text = styled.plain;

    // Restored at the end, so the rotation, clip, pen and font set below do not carry over to the
    // caller's painter.
    painter.save();
    // After apply() the painter works in the turned frame, and everything below is placed in
    // localBox(), not objectBox.
    const QuarterTurn turn(objectBox, o.rotation);
    turn.apply(painter);
    const QRectF box = turn.localBox();

    const QRectF area = box.adjusted(o.gapX * unit, o.gapY * unit, -o.gapX * unit, -o.gapY * unit);
    const QTextOption option = optionFor(o);

    // Lays every paragraph out to the width of the area, with the font at scale; returns the
    // height of all lines, and the widest line in *widest.
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<LaidLine> lines;
    QFont font;
    double lineHeight = 0;
    const auto layOut = [&](double scale, double *widest) {
        // Both vectors are cleared together because each LaidLine points into a layout that
        // layouts owns.
        layouts.clear();
        lines.clear();
        *widest = 0;
        font = fontOf(o, unit * scale, painter);
        const QFontMetricsF fm(font, painter.device());
        lineHeight = fm.height() + o.lineSpacing * unit * scale;
        int offset = 0;
        // offset grows by the paragraph length plus 1 for the '\n' that split() dropped, which
        // keeps it in step with parseTags' ranges.
        for (const QString &paragraph : text.split(u'\n')) {
            auto layout = std::make_unique<QTextLayout>(paragraph, font, painter.device());
            layout->setTextOption(option);
            if (!styled.formats.isEmpty())
                layout->setFormats(formatsWithin(styled.formats, offset, int(paragraph.size())));
            offset += int(paragraph.size()) + 1;
            layout->beginLayout();
            while (true) {
                QTextLine line = layout->createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(std::max(1.0, area.width()));
                *widest = std::max(*widest, line.naturalTextWidth());
                lines.push_back({ layout.get(), line.lineNumber() });
            }
            layout->endLayout();
            layouts.push_back(std::move(layout));
        }
        // No spacing follows the last line. Example: 3 lines, font height 10, lineSpacing 2, unit
        // and scale 1 give 3 * 12 - 2 = 34.
        return lines.size() * lineHeight - o.lineSpacing * unit * scale;
    };
    double widest = 0;
    double total = layOut(1, &widest);
    const auto fits = [&](double height, double width) {
        // The 0.01 slack absorbs floating-point rounding, so a text exactly as large as the area
        // still fits.
        return height <= area.height() + 0.01 && width <= area.width() + 0.01;
    };
    // A text whose font prints in a substitute of other widths keeps to its box as designed: it
    // shrinks until its lines are as wide as the box and, when it wraps, as many as the box holds.
    const bool substitute = !o.shrinkToFit && FontResolver::changesWidths(o.font.family);
    const auto keepsToBox = [&](double height, double width) {
        return width <= area.width() + 0.01 && (lines.size() <= 1 || height <= area.height() + 0.01);
    };
    if (substitute && !keepsToBox(total, widest)) {
        double low = 0.05, high = 1;
        // Seven halvings of [0.05, 1] narrow the scale to about 0.0074. low only ever takes scales
        // that passed, or stays at 0.05.
        for (int step = 0; step < 7; ++step) {
            const double middle = (low + high) / 2;
            if (keepsToBox(layOut(middle, &widest), widest))
                low = middle;
            else
                high = middle;
        }
        // Laid out again at low because the last try may have been a failing middle, which would
        // leave layouts and lineHeight at that scale.
        total = layOut(low, &widest);
    }
    if (o.shrinkToFit && !fits(total, widest)) {
        // The largest font (to about a hundredth of the designed one) at which the text fits; a
        // text that fits at no size prints at the smallest tried.
        double low = 0.05, high = 1;
        for (int step = 0; step < 7; ++step) {
            const double middle = (low + high) / 2;
            if (fits(layOut(middle, &widest), widest))
                low = middle;
            else
                high = middle;
        }
        total = layOut(low, &widest);
    }
    // With Center or Bottom and text taller than the area, y lies above the area's top, and the
    // overflow check then clips.
    double y = area.top();
    if (o.vAlign == VAlign::Center)
        y = area.top() + (area.height() - total) / 2;
    else if (o.vAlign == VAlign::Bottom)
        y = area.bottom() - total;

    // Clipped only when some line reaches out of the box: a clip costs a saved state and, in a
    // PDF, a clip path of every text.
    if (o.clipped && overflows(lines, area, box, y, total, o.hAlign))
        painter.setClipRect(box, Qt::IntersectClip);
    // Foreground colours from font tags in the formats override this pen within their ranges.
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
        // QTextLine::draw adds the line's own position, so subtracting line.x() and line.y() puts
        // the line's top left at (x, y). Rows advance by lineHeight, so spacing stays even across
        // paragraph breaks.
        line.draw(&painter, QPointF(x - line.x(), y - line.y()));
        y += lineHeight;
    }
    painter.restore();
}

// Counts lines at scale 1, without any shrinking. Example: 2 lines, font height 10, lineSpacing 2,
// gapY 3 and unit 1 give 2 * 12 - 2 + 6 = 28.
double neededHeight(
    QPainter &painter, double width, const QString &rawText, const ReportObject &o, double unit)
{
    QString source = rawText;
    source.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    source.replace(u'\r', u'\n');
    if (source.isEmpty())
        return 0;
    StyledText styled;
    if (o.htmlTags)
        styled = parseTags(source);
    else
        styled.plain = source;
    const QFont font = fontOf(o, unit, painter);
    const QFontMetricsF fm(font, painter.device());
    const QTextOption option = optionFor(o);
    const double lineWidth = std::max(1.0, width - 2 * o.gapX * unit);
    int lines = 0;
    int offset = 0;
    for (const QString &paragraph : styled.plain.split(u'\n')) {
        QTextLayout layout(paragraph, font, painter.device());
        layout.setTextOption(option);
        if (!styled.formats.isEmpty())
            layout.setFormats(formatsWithin(styled.formats, offset, int(paragraph.size())));
        offset += int(paragraph.size()) + 1;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            ++lines;
        }
        layout.endLayout();
    }
    return lines * (fm.height() + o.lineSpacing * unit) - o.lineSpacing * unit + 2 * o.gapY * unit;
}

}
