#pragma once

#include "objectpainter.h"
#include "preparedreport.h"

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

    // raster: bar edges on whole device dots (images, printers, screens; not PDF).
    void paint(QPainter &painter, int page, double deviceUnitsPerPixel, bool raster) const;

private:
    const PreparedReport &m_prepared;
    ObjectPainter m_objects;
};
