#pragma once

#include <QPointF>
#include <QTransform>

// How far one printer's print lands from where it should: measured on its calibration sheet and
// corrected on every page it prints. The scale is applied about the paper's top-left corner and
// the offset after it, both in millimetres of paper.
struct PrinterCalibration
{
    QPointF offsetMm;
    double scalePercent = 100;

    static constexpr double maxOffsetMm = 50;
    static constexpr double minScalePercent = 90;
    static constexpr double maxScalePercent = 110;

    bool isNeutral() const { return offsetMm.isNull() && scalePercent == 100; }
    // The correction for a device with dotsPerMm dots per millimetre, its origin at the paper's
    // corner.
    QTransform transform(double dotsPerMm) const
    {
        const double s = scalePercent / 100;
        return QTransform(s, 0, 0, s, offsetMm.x() * dotsPerMm, offsetMm.y() * dotsPerMm);
    }
};
