#pragma once

#include "expression.h"
#include "preparedreport.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <unordered_map>
#include <vector>

// Lays out one placement of a stretched band: its text objects that stretch take the height
// their text needs, the objects below them move down as their ShiftMode says, and the band grows
// to hold what grew and moved; objects with StretchMode smMaxHeight then reach to the grown
// band's bottom. Text is measured on an image device of its own, as fine as a printer, so that
// preparing a report needs no paint device.
class BandStretch
{
public:
    // Whether placements of band may differ from its design at all: a stretched band with a text
    // object that stretches, in a GUI application. Other bands cost nothing here.
    static bool canStretch(const Band &band);

    // Lays out the placement, whose objects print as prepared.printed() gives them and take
    // their values from context. Returns false, leaving boxes alone, when the placement prints
    // as designed. Otherwise fills boxes with one box per object of the band
    // and sets *height to the band's grown height. A band whose height must stay (a row of
    // labels) passes keepHeight: its objects then grow at most to its bottom.
    bool layOut(const PlacedBand &placed, const PreparedReport &prepared,
        const ExpressionContext &context, bool keepHeight, std::vector<ObjectBox> &boxes,
        double *height);

private:
    // Measured texts are this many device units per template pixel (600 dpi).
    static constexpr double unit = 600.0 / 96.0;
    // The height object (design as the script left it) needs for its text, in template pixels.
    double textHeight(
        const ReportObject &design, const ReportObject &object, const ExpressionContext &context);

    // Characters below this have their advance kept once measured: Latin with its accents.
    static constexpr char16_t cachedCharacters = 0x250;
    struct Font
    {
        QFont font;
        QFontMetricsF metrics;
        std::vector<float> advances; // by character, -1 for not measured yet
        QHash<QString, double> heights; // of texts laid out, in template pixels
    };
    static constexpr qsizetype keptHeights = 512;
    // Whether text in font takes one line of width (device units).
    static bool fitsOneLine(Font &font, const QString &text, double width);
    QImage m_device;
    QPainter m_painter;
    std::unordered_map<const ReportObject *, Font> m_fonts; // by design object
    std::vector<size_t> m_order; // objects by their designed top
};
