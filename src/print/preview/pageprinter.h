#pragma once

#include "outcome.h"
#include "pageexport.h"
#include "preparedreport.h"
#include "printoptions.h"

#include <QList>

class PagePainter;
class QPainter;
class QPrinter;

// Sends prepared pages to a printer set up by the print dialog: the pages of its range, its
// number of copies (collated or not), each page at its own paper size. On a real printer bar
// modules are rounded to whole printer dots; printing to a PDF file keeps them exact.
namespace PagePrinter {

// The pages (from 0) the printer's range selects, in printing order without copies.
// currentPage (from 0) is used when the dialog asked for the current page.
QList<int> selectedPages(const QPrinter &printer, int pageCount, int currentPage);

// The correction the printer's pages get: the calibration stored for its name on a real
// printer; none when printing into a PDF file, which must keep the template's true places.
PrinterCalibration calibrationFor(const QPrinter &printer, const PrintOptions &options);

// Paints one page as print() sends it to a device with dpi dots per inch, corrected by the
// printer's calibration.
void paintPage(QPainter &painter, const PagePainter &pages, int page, double dpi, bool raster,
    const PrinterCalibration &calibration);

// Done when every page went out; failed with a text for the user when the printer cannot be
// started; cancelled when progress stopped it: the print job is withdrawn, and a file printed
// to is not written (an earlier file of its name stays as it was).
Outcome print(QPrinter &printer, const PreparedReport &prepared, const PrintOptions &options,
    int currentPage = 0, const PageExport::Progress &progress = {});

// "Tisk byl přerušen."
QString cancelledText();

}
