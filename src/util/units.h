#pragma once

// Lengths in templates are pixels at 96 dpi; pages and the user speak millimetres; PDF and fonts
// speak points. Every conversion between them goes through here.
namespace Units {

constexpr double pixelsPerInch = 96.0;
constexpr double mmPerInch = 25.4;
constexpr double pointsPerInch = 72.0;
constexpr double pixelsPerMm = pixelsPerInch / mmPerInch;

constexpr double mmToPixels(double mm)
{
    return mm * pixelsPerMm;
}
constexpr double pixelsToMm(double pixels)
{
    return pixels / pixelsPerMm;
}
constexpr double mmToPoints(double mm)
{
    return mm * pointsPerInch / mmPerInch;
}
constexpr double pointsToMm(double points)
{
    return points * mmPerInch / pointsPerInch;
}
// Device dots (at dpi dots per inch) in a length of mm millimetres.
constexpr double mmToDots(double mm, double dpi)
{
    return mm / mmPerInch * dpi;
}

}
