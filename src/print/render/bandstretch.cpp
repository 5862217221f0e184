#include "bandstretch.h"

#include "textexpander.h"
#include "textpainter.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {

// An object whose top lies this little above another's bottom still counts as standing below
// it: designed positions are rarely exact to the pixel.
constexpr double touching = 0.5;

bool stretches(const ReportObject &o)
{
    return o.kind == ObjectKind::Memo && o.stretchMode != StretchMode::DontStretch;
}

// A text the layout takes as one line when it fits: no line breaks, tabs or tags, and no blank at
// the end (which an advance counts and a laid-out line does not).
bool oneLine(const QString &text, bool htmlTags)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || (htmlTags && u == u'<'))
            return false;
    }
    return !text.back().isSpace();
}

bool sideBySide(const ReportObject &a, const ReportObject &b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width;
}

} // namespace

bool BandStretch::canStretch(const Band &band)
{
    // Text is measured with fonts, which only a GUI application has; without one (tools that
    // only check a template) bands keep their designed heights.
    return band.stretched && std::any_of(band.objects.begin(), band.objects.end(), stretches)
        && qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

double BandStretch::textHeight(
    const ReportObject &design, const ReportObject &o, const ExpressionContext &context)
{
    if (!m_painter.isActive()) {
        m_device = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMetre = int(std::lround(unit * 96 / 0.0254));
        m_device.setDotsPerMeterX(dotsPerMetre);
        m_device.setDotsPerMeterY(dotsPerMetre);
        m_painter.begin(&m_device);
    }
    const QString text = TextExpander::expand(o, context);
    if (text.isEmpty())
        return 0;
    // Most texts are one plain line that fits: its height is one line's, found without laying
    // the text out. A script changes no font, so the design object's font serves its copies.
    auto font = m_fonts.find(&design);
    if (font == m_fonts.end()) {
        const QFont f = TextPainter::font(m_painter, o, unit);
        font = m_fonts.emplace(&design, Font { f, QFontMetricsF(f, &m_device), {}, {} }).first;
    }
    Font &f = font->second;
    if (oneLine(text, o.htmlTags)
        && (o.autoWidth || fitsOneLine(f, text, (o.width - 2 * o.gapX) * unit)))
        return f.metrics.height() / unit + 2 * o.gapY;
    // Labels come in copies and lists repeat names: a text laid out once is not laid out again.
    const auto known = f.heights.constFind(text);
    if (known != f.heights.constEnd())
        return *known;
    const double width
        = o.autoWidth ? TextPainter::naturalWidth(m_painter, text, o, unit) : o.width * unit;
    const double height = TextPainter::neededHeight(m_painter, width, text, o, unit) / unit;
    if (f.heights.size() >= keptHeights)
        f.heights.clear();
    f.heights.insert(text, height);
    return height;
}

bool BandStretch::fitsOneLine(Font &font, const QString &text, double width)
{
    // The characters' own advances, a little widened or narrowed for what kerning may do, tell
    // most texts at a fraction of the cost of shaping them; the others are measured whole.
    if (font.advances.empty())
        font.advances.assign(cachedCharacters, -1);
    double sum = 0;
    for (const QChar c : text) {
        if (c.unicode() >= cachedCharacters) {
            sum = -1;
            break;
        }
        float &advance = font.advances[c.unicode()];
        if (advance < 0)
            advance = float(font.metrics.horizontalAdvance(c));
        sum += advance;
    }
    // Set in pixels at 96 dpi, which Qt scales to the device.
    const double letterSpacing = std::max(0.0, font.font.letterSpacing()) * unit * text.size();
    if (sum >= 0 && sum * 1.03 + letterSpacing + 1 <= width)
        return true;
    if (sum * 0.95 > std::max(1.0, width))
        return false;
    return font.metrics.horizontalAdvance(text) <= std::max(1.0, width);
}

bool BandStretch::layOut(const PlacedBand &placed, const PreparedReport &prepared,
    const ExpressionContext &context, bool keepHeight, std::vector<ObjectBox> &boxes,
    double *height)
{
    const Band &band = *placed.band;
    const std::vector<ObjectBox>::size_type start = boxes.size();
    bool grew = false;
    for (const ReportObject &design : band.objects) {
        const ReportObject &o = prepared.printed(placed, design);
        double h = o.height;
        // Turned text would grow sideways: it keeps its box.
        if (stretches(o) && o.visible && o.printable && std::fmod(std::abs(o.rotation), 180) == 0) {
            h = std::max(h, textHeight(design, o, context));
            if (keepHeight)
                h = std::min(h, std::max(o.height, band.height - o.top));
            grew = grew || h > o.height + 0.01;
        }
        boxes.push_back({ float(o.top), float(h) });
    }
    // Objects that reach to the band's bottom make a placement differ from its design too.
    const auto fallsShort = [&](const ReportObject &o) {
        return o.kind == ObjectKind::Memo && o.stretchMode == StretchMode::MaxHeight
            && o.top + o.height < band.height - 0.01;
    };
    if (!grew && std::none_of(band.objects.begin(), band.objects.end(), fallsShort)) {
        boxes.resize(start);
        return false;
    }
    ObjectBox *box = boxes.data() + start;
    const std::vector<ReportObject> &objects = band.objects;

    // Top down, each object moves below what grew or moved above it.
    m_order.resize(objects.size());
    for (size_t k = 0; k < objects.size(); ++k)
        m_order[k] = k;
    std::stable_sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) {
        const ReportObject &x = objects[a], &y = objects[b];
        return x.top < y.top || (x.top == y.top && x.height < y.height);
    });
    for (size_t i = 0; i < m_order.size(); ++i) {
        const ReportObject &o = objects[m_order[i]];
        if (o.shiftMode == ShiftMode::DontShift)
            continue;
        double top = o.top;
        for (size_t j = 0; j < i; ++j) {
            const size_t k = m_order[j];
            const ReportObject &above = objects[k];
            const double bottom = above.top + above.height;
            const double newBottom = box[k].top + box[k].height;
            if (bottom > o.top + touching || newBottom <= bottom)
                continue;
            if (o.shiftMode == ShiftMode::Always)
                top = std::max(top, o.top + newBottom - bottom);
            else if (sideBySide(above, o) && newBottom > o.top)
                top = std::max(top, newBottom);
        }
        box[m_order[i]].top = float(top);
    }

    // The band holds what grew or moved; what stands as designed does not widen it.
    double grown = band.height;
    if (!keepHeight)
        for (size_t k = 0; k < objects.size(); ++k)
            if (box[k].top != float(objects[k].top) || box[k].height != float(objects[k].height))
                grown = std::max(grown, double(box[k].top) + box[k].height);
    for (size_t k = 0; k < objects.size(); ++k)
        if (objects[k].stretchMode == StretchMode::MaxHeight && objects[k].kind == ObjectKind::Memo)
            box[k].height = std::max(box[k].height, float(grown - box[k].top));
    *height = grown;
    return true;
}
