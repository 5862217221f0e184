/*
 * Snaps a dragged rectangle one axis at a time. nearestShift looks for the smallest shift within
 * tolerance that puts one of the rectangle's edge or centre lines onto such a line of another
 * rectangle. Only when no such shift exists does the top-left corner round onto the grid. After
 * the offset is applied, addGuides collects the lines that now coincide, merges them per line, and
 * returns them as guides spanning every aligned rectangle.
 */
#include "snapper.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace {

// Lines closer than this count as one: template pixels are stored with five decimals.
constexpr double same = 1e-3;

std::array<double, 3> xLines(const QRectF &r)
{
    // Three lines per axis: both edges and the centre.
    return { r.left(), r.center().x(), r.right() };
}

std::array<double, 3> yLines(const QRectF &r)
{
    return { r.top(), r.center().y(), r.bottom() };
}

// The shift along one axis that brings the nearest of moving's lines onto one of the others'
// lines, when any lies within tolerance.
template<typename Lines>
std::optional<double> nearestShift(
    const QRectF &moving, const QList<QRectF> &others, double tolerance, Lines lines)
{
    std::optional<double> best;
    for (const QRectF &other : others)
        for (double target : lines(other))
            for (double own : lines(moving)) {
                const double shift = target - own;
                // Only a strictly smaller shift replaces the best, so among equal shifts the first
                // one found is kept; a tolerance of 0 lets only exact alignments through.
                if (std::abs(shift) <= tolerance && (!best || std::abs(shift) < std::abs(*best)))
                    best = shift;
            }
    return best;
}

double gridShift(double position, double origin, double step)
{
    // Shift to the nearest grid line: position 13, origin 2 and step 5 give 2 + round(2.2)*5 - 13
    // = -1, which lands on 12.
    return origin + std::round((position - origin) / step) * step - position;
}

// One guide per aligned line, spanning the moved rectangle and every rectangle on that line.
template<typename Lines, typename Make>
void addGuides(const QRectF &moved, const QList<QRectF> &others, Lines lines, bool vertical,
    QList<QLineF> &guides, Make make)
{
    std::map<double, std::pair<double, double>> spans; // line -> from, to
    for (const QRectF &other : others)
        for (double target : lines(other))
            for (double own : lines(moved)) {
                // Only lines that coincide after the shift, within the stored precision, produce a
                // guide.
                if (std::abs(target - own) > same)
                    continue;
                // A guide for x lines is vertical, running from the higher top of the two
                // rectangles to the lower bottom; a guide for y lines is horizontal, from the
                // leftmost left to the rightmost right.
                const double from = vertical ? std::min(moved.top(), other.top())
                                             : std::min(moved.left(), other.left());
                const double to = vertical ? std::max(moved.bottom(), other.bottom())
                                           : std::max(moved.right(), other.right());
                // Keys within `same` of this line count as the same line, so alignments found
                // through several rectangles widen one guide instead of stacking several guides.
                auto found = spans.lower_bound(own - same);
                if (found != spans.end() && std::abs(found->first - own) <= same) {
                    found->second.first = std::min(found->second.first, from);
                    found->second.second = std::max(found->second.second, to);
                } else {
                    spans.emplace(own, std::make_pair(from, to));
                }
            }
    for (const auto &[line, span] : spans)
        guides.append(make(line, span.first, span.second));
}

} // namespace

SnapResult Snapper::snap(const QRectF &moving, double gridStep, const QPointF &gridOrigin,
    const QList<QRectF> &others, double tolerance)
{
    SnapResult result;
    const std::optional<double> dx = nearestShift(moving, others, tolerance, xLines);
    const std::optional<double> dy = nearestShift(moving, others, tolerance, yLines);
    // If no other object attracts on this axis, the grid does; gridStep 0 leaves the axis where it
    // is.
    if (dx)
        result.offset.setX(*dx);
    else if (gridStep > 0)
        result.offset.setX(gridShift(moving.left(), gridOrigin.x(), gridStep));
    if (dy)
        result.offset.setY(*dy);
    else if (gridStep > 0)
        result.offset.setY(gridShift(moving.top(), gridOrigin.y(), gridStep));

    const QRectF moved = moving.translated(result.offset);
    // Guides are drawn only for an axis that snapped to another object, never for the grid.
    if (dx)
        addGuides(moved, others, xLines, true, result.guides,
            [](double x, double from, double to) { return QLineF(x, from, x, to); });
    if (dy)
        addGuides(moved, others, yLines, false, result.guides,
            [](double y, double from, double to) { return QLineF(from, y, to, y); });
    return result;
}
