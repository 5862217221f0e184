#include "measuredfont.h"

#include "fontresolver.h"

#include <QPaintDevice>

#include <memory>
#include <vector>

namespace {

// Enough for every font of a template and its bar codes; a template with more starts again.
constexpr std::size_t keptFonts = 32;
// Enough for the repeated texts of a sheet; the prices and codes that differ on every label
// would only crowd it, so it starts again when full.
constexpr qsizetype keptWidths = 512;

int dpiX(const QPaintDevice *device)
{
    return device ? device->logicalDpiX() : 96;
}

int dpiY(const QPaintDevice *device)
{
    return device ? device->logicalDpiY() : 96;
}

} // namespace

MeasuredFont::MeasuredFont(
    const FontSpec &fontSpec, double pixelHeight, double letterSpacing, const QPaintDevice *device)
    : m_family(fontSpec.family)
    , m_style(fontSpec.style)
    , m_pixelHeight(pixelHeight)
    , m_letterSpacing(letterSpacing)
    , m_dpiX(dpiX(device))
    , m_dpiY(dpiY(device))
    , m_font([&] {
        QFont font = FontResolver::font(fontSpec, pixelHeight, device);
        if (letterSpacing != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
        // Made for the device's resolution at once: a painter given a font made for another
        // resolution copies it and looks its glyphs up again on every text it draws.
        return device ? QFont(font, device) : font;
    }())
    , m_metrics(m_font, device)
{ }

bool MeasuredFont::matches(
    const FontSpec &fontSpec, double pixelHeight, double letterSpacing, int x, int y) const
{
    return m_pixelHeight == pixelHeight && m_letterSpacing == letterSpacing
        && m_style == fontSpec.style && m_dpiX == x && m_dpiY == y && m_family == fontSpec.family;
}

MeasuredFont::Handle MeasuredFont::of(
    const FontSpec &fontSpec, double pixelHeight, double letterSpacing, const QPaintDevice *device)
{
    thread_local std::vector<std::shared_ptr<const MeasuredFont>> kept;
    const int x = dpiX(device), y = dpiY(device);
    for (const auto &font : kept) {
        if (font->matches(fontSpec, pixelHeight, letterSpacing, x, y))
            return font;
    }
    if (kept.size() >= keptFonts)
        kept.clear();
    kept.push_back(std::make_shared<const MeasuredFont>(fontSpec, pixelHeight, letterSpacing, device));
    return kept.back();
}

MeasuredFont::Handle MeasuredFont::of(const ReportObject &o, double unit, const QPaintDevice *device)
{
    // Qt scales absolute letter spacing from 96 dpi to the device itself.
    const double spacing
        = o.charSpacing != 0 && device ? o.charSpacing * unit * 96.0 / device->logicalDpiX() : 0;
    return of(o.font, o.font.heightPx * unit, spacing, device);
}

bool MeasuredFont::measureDigits() const
{
    // Once per font: each digit alone and the kerning of every pair. A shaper that moves digits
    // by more than their pairs (which no usual font does) shows in the check after it.
    QString pair(2, u'0');
    for (int a = 0; a < 10; ++a)
        m_digitWidths[a] = m_metrics.horizontalAdvance(QString(QChar(u'0' + a)));
    for (int a = 0; a < 10; ++a) {
        pair[0] = QChar(u'0' + a);
        for (int b = 0; b < 10; ++b) {
            pair[1] = QChar(u'0' + b);
            m_digitKerning[a][b]
                = m_metrics.horizontalAdvance(pair) - m_digitWidths[a] - m_digitWidths[b];
        }
    }
    m_digits = Digits::Measured;
    for (const QString &text : { QStringLiteral("0123456789"), QStringLiteral("9876543210"),
             QStringLiteral("1111111"), QStringLiteral("8590000100005") }) {
        if (digitsWidth(text) != m_metrics.horizontalAdvance(text)) {
            m_digits = Digits::NotAdditive;
            return false;
        }
    }
    return true;
}

double MeasuredFont::digitsWidth(QStringView text) const
{
    if (text.isEmpty() || m_digits == Digits::NotAdditive)
        return -1;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    if (m_digits == Digits::Unmeasured && !measureDigits())
        return -1;
    // Widths in the font engine's fixed point: these sums are exact in any order.
    double width = m_digitWidths[text[0].unicode() - u'0'];
    for (qsizetype i = 1; i < text.size(); ++i) {
        const int a = text[i - 1].unicode() - u'0', b = text[i].unicode() - u'0';
        width += m_digitWidths[b] + m_digitKerning[a][b];
    }
    return width;
}

double MeasuredFont::width(const QString &text) const
{
    // The digits under bar codes and the codes themselves differ on every label: their widths
    // add up from the digits' own and their pairs' kerning, without shaping each text.
    if (const double digits = digitsWidth(text); digits >= 0)
        return digits;
    const auto found = m_widths.constFind(text);
    if (found != m_widths.constEnd())
        return *found;
    if (m_widths.size() >= keptWidths)
        m_widths.clear();
    const double width = m_metrics.horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}
