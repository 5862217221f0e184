#pragma once

#include "printednumber.h"
#include "report.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

// One object as it prints on a prepared page, for the exports that write values instead of
// pictures of pages.
struct PrintedObject
{
    enum Kind { Text, Barcode, Picture };

    Kind kind = Text;
    const ReportObject *object = nullptr; // font, alignment, colours and display format
    BandKind band = BandKind::Other; // the band it prints in; Other for objects on the page
    int page = 0; // from 0
    int row = -1; // record of the data source, -1 for none
    QRectF mm; // where it prints: millimetres from the paper's top-left corner
    QString text; // the text as printed, formatted; a bar code's data
    std::optional<PrintedNumber> number; // when the text is a number
    QImage picture; // a picture's image; null when it has none
};
