/*
 * Writes a prepared report's pages into a PDF, each painted by PagePainter at the given
 * resolution.
 */
#include "preparedpdf.h"

#include "pagepainter.h"
#include "preparedreport.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

void writePreparedPdf(const PreparedReport &prepared, const QString &path, int dpi)
{
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    const PagePainter pages(prepared);
    // Only page 0's paper size is set, so every page takes that size.
    writer.setPageSize(QPageSize(pages.paperSizeMm(0), QPageSize::Millimeter));
    writer.setPageMargins({ 0, 0, 0, 0 });
    QPainter painter(&writer);
    for (int p = 0; p < prepared.pageCount(); ++p) {
        if (p > 0)
            writer.newPage();
        // Template pixels are 1/96 inch, so at 300 dpi each becomes 3.125 dots.
        pages.paint(painter, p, dpi / 96.0, false);
    }
}
