#pragma once

#include "report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <array>
#include <memory>

class QPaintDevice;

// A template's font on one device with its metrics and the widths of the texts measured in it,
// kept for the thread that paints: each thread keeps fonts of its own, and a handle is for the
// thread that asked for it (the widths it remembers are not guarded). A label sheet draws the same few fonts thousands of times
// and many of its texts (names, a seller, the first digits of codes) again and again: each font
// made anew costs a lookup of its glyphs, and each text measured anew a shaping.
class MeasuredFont
{
public:
    // The font FontResolver::font gives for fontSpec at pixelHeight device units on device, with
    // letterSpacing (absolute, 0 for none). The handle stays good however many fonts are asked
    // for after it: the thread's own set may start again, but a font lives while a handle holds it.
    using Handle = std::shared_ptr<const MeasuredFont>;
    static Handle of(const FontSpec &fontSpec, double pixelHeight, double letterSpacing,
        const QPaintDevice *device);
    // The font of a text object (with its extra space between characters) at unit device units
    // per template pixel.
    static Handle of(const ReportObject &object, double unit, const QPaintDevice *device);

    const QFont &font() const { return m_font; }
    const QFontMetricsF &metrics() const { return m_metrics; }
    // The advance of text on one line, as metrics().horizontalAdvance gives it.
    double width(const QString &text) const;

    MeasuredFont(const FontSpec &fontSpec, double pixelHeight, double letterSpacing,
        const QPaintDevice *device);

private:
    bool matches(const FontSpec &fontSpec, double pixelHeight, double letterSpacing, int dpiX,
        int dpiY) const;
    double digitsWidth(QStringView text) const;
    bool measureDigits() const;

    QString m_family;
    int m_style;
    double m_pixelHeight;
    double m_letterSpacing;
    int m_dpiX;
    int m_dpiY;
    QFont m_font;
    QFontMetricsF m_metrics;
    mutable QHash<QString, double> m_widths;
    // Digits measured alone and the kerning of each pair, for texts of digits only.
    enum class Digits { Unmeasured, Measured, NotAdditive };
    mutable Digits m_digits = Digits::Unmeasured;
    mutable std::array<double, 10> m_digitWidths {};
    mutable std::array<std::array<double, 10>, 10> m_digitKerning {};
};
