#pragma once

#include "preparedreport.h"

#include <QHash>
#include <QImage>
#include <QSizeF>

class QPainter;

// Paints prepared pages onto any QPainter: a window, a printer, a PDF, an image. The painter's
// origin is the paper's top-left corner and deviceUnitsPerPixel says how many of its units make
// one template pixel (1/96 inch): dpi / 96 for a device painted at true size.
class PagePainter
{
public:
    explicit PagePainter(const PreparedReport &prepared);

    // Paper size of page (from 0) in millimetres.
    QSizeF paperSizeMm(int page) const;

    // raster: round bar modules to whole device dots (images and printers; not PDF).
    void paint(QPainter &painter, int page, double deviceUnitsPerPixel, bool raster) const;

private:
    // One object of one label: where its band stands and which record it shows.
    struct Placement
    {
        double x = 0, y = 0; // template pixels from the paper's corner
        int row = -1;
        int line = 0;
        int page = 0;
    };
    struct Device
    {
        double unit = 1; // device units per template pixel
        bool raster = false;
    };

    void paintObject(QPainter &painter, const Device &device, const ReportObject &object,
        const Placement &at) const;
    QImage pictureOf(const ReportObject &object) const;

    const PreparedReport &m_prepared;
    mutable QHash<const ReportObject *, QImage> m_pictures; // decoded once per painter
};
