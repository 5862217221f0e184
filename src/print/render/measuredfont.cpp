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

const MeasuredFont &MeasuredFont::of(
    const FontSpec &fontSpec, double pixelHeight, double letterSpacing, const QPaintDevice *device)
{
    thread_local std::vector<std::unique_ptr<MeasuredFont>> kept;
    const int x = dpiX(device), y = dpiY(device);
    for (const auto &font : kept) {
        if (font->matches(fontSpec, pixelHeight, letterSpacing, x, y))
            return *font;
    }
    if (kept.size() >= keptFonts)
        kept.clear();
    kept.push_back(std::make_unique<MeasuredFont>(fontSpec, pixelHeight, letterSpacing, device));
    return *kept.back();
}

const MeasuredFont &MeasuredFont::of(const ReportObject &o, double unit, const QPaintDevice *device)
{
    // Qt scales absolute letter spacing from 96 dpi to the device itself.
    const double spacing
        = o.charSpacing != 0 && device ? o.charSpacing * unit * 96.0 / device->logicalDpiX() : 0;
    return of(o.font, o.font.heightPx * unit, spacing, device);
}

double MeasuredFont::width(const QString &text) const
{
    const auto found = m_widths.constFind(text);
    if (found != m_widths.constEnd())
        return *found;
    if (m_widths.size() >= keptWidths)
        m_widths.clear();
    const double width = m_metrics.horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}
