/*
 * Prints chosen pages of a prepared report to a QPrinter, which may be a device or a file. print
 * turns the print range into 0-based page indexes and repeats them for copies the printer cannot
 * make itself. For each page it sets the paper, paints the page with the printer's calibration and
 * reports progress. Output to a file goes first to a staged name that replaces the target only on
 * success, and the printer's own file name is restored on every exit.
 */
#include "pageprinter.h"

#include "pagepainter.h"
#include "stagedfiles.h"
#include "templateerror.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

namespace {

// A page wider than high goes out as the upright paper turned, which printers understand
// better than a wide custom paper.
QPageLayout layoutFor(const QSizeF &mm)
{
    // A 297 by 210 mm page becomes a 210 by 297 page size turned to landscape; a square page stays
    // portrait.
    const bool landscape = mm.width() > mm.height();
    const QSizeF upright = landscape ? mm.transposed() : mm;
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(), QPageLayout::Millimeter);
}

TemplateError cannotPrint()
{
    return TemplateError(
        QCoreApplication::translate("PagePrinter", "Tisk nelze spustit: tiskárna není dostupná."));
}

}

QList<int> PagePrinter::selectedPages(const QPrinter &printer, int pageCount, int currentPage)
{
    QList<int> pages;
    // Takes 1-based inclusive bounds and clamps them to the report: 3 to 5 in a 4-page report adds
    // indexes 2 and 3, and an inverted range adds nothing.
    const auto add = [&](int from, int to) { // from 1, inclusive
        for (int page = std::max(1, from); page <= std::min(to, pageCount); ++page)
            pages.append(page - 1);
    };
    switch (printer.printRange()) {
    case QPrinter::CurrentPage:
        if (currentPage >= 0 && currentPage < pageCount)
            pages.append(currentPage);
        break;
    case QPrinter::PageRange:
        if (!printer.pageRanges().isEmpty()) {
            for (const QPageRanges::Range &range : printer.pageRanges().toRangeList())
                add(range.from, range.to);
        } else {
            // A toPage of 0 is read as the last page.
            add(printer.fromPage(), printer.toPage() > 0 ? printer.toPage() : pageCount);
        }
        break;
    default:
        add(1, pageCount);
        break;
    }
    return pages;
}

PrinterCalibration PagePrinter::calibrationFor(const QPrinter &printer, const PrintOptions &options)
{
    // Only native output that is not being written to a file gets the offset stored for its
    // printer; PDF or file output is painted without one.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return {};
    return options.calibrations.value(printer.printerName());
}

void PagePrinter::paintPage(QPainter &painter, const PagePainter &pages, int page, double dpi,
    bool raster, const PrinterCalibration &calibration)
{
    const double dotsPerMm = dpi / 25.4;
    painter.save();
    // The calibration is combined with the painter's current transform. At 600 dpi, one millimetre
    // is about 23.6 dots and the page is drawn at scale 6.25. Saving and restoring the painter
    // keeps offsets from piling up across pages.
    painter.setTransform(calibration.transform(dotsPerMm), true);
    pages.paint(painter, page, dpi / 96.0, raster);
    painter.restore();
}

Outcome PagePrinter::print(QPrinter &printer, const PreparedReport &prepared,
    const PrintOptions &options, int currentPage, const PageExport::Progress &progress)
{
    const QList<int> pages = selectedPages(printer, prepared.pageCount(), currentPage);
    if (pages.isEmpty())
        return Outcome::done();
    // Copies the printer cannot make itself are sent as further pages.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    // For 2 copies of pages 0 and 1, the collated order is 0,1,0,1 and the uncollated order is
    // 0,0,1,1.
    QList<int> order;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            order += pages;
    } else {
        for (int page : pages)
            for (int copy = 0; copy < copies; ++copy)
                order.append(page);
    }

    // Printed into a file, the pages go to a new file beside it, which takes the file's name
    // only when the last page is printed: a cancelled or failed print leaves an earlier file
    // of the name as it was.
    const QString outputFile = printer.outputFileName();
    StagedFiles staged;
    const auto restoreName = qScopeGuard([&] { printer.setOutputFileName(outputFile); });
    try {
        if (!outputFile.isEmpty())
            printer.setOutputFileName(staged.reserve(outputFile));

        const PagePainter pagePainter(prepared);
        const bool raster = printer.outputFormat() == QPrinter::NativeFormat;
        const PrinterCalibration calibration = calibrationFor(printer, options);
        printer.setFullPage(true);
        // The first page's layout is set before begin opens that page; each later layout is set
        // before newPage starts its page.
        printer.setPageLayout(layoutFor(pagePainter.paperSizeMm(order.first())));
        QPainter painter;
        if (!painter.begin(&printer))
            throw cannotPrint();
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (i > 0) {
                printer.setPageLayout(layoutFor(pagePainter.paperSizeMm(order[i])));
                if (!printer.newPage()) {
                    painter.end();
                    throw cannotPrint();
                }
            }
            paintPage(painter, pagePainter, order[i], printer.resolution(), raster, calibration);
            // Progress counts sheets in print order, copies included.
            if (!progress.report(int(i) + 1, int(order.size()))) {
                // A printer's job is withdrawn from its queue; a file printed to is dropped.
                if (!printer.abort())
                    painter.end();
                return Outcome::cancelled(cancelledText());
            }
        }
        painter.end();
        if (!outputFile.isEmpty())
            staged.commit();
    } catch (const UserError &error) {
        return Outcome::failed(error.text());
    }
    return Outcome::done();
}

QString PagePrinter::cancelledText()
{
    return QCoreApplication::translate("PagePrinter", "Tisk byl přerušen.");
}
