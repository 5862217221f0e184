#pragma once

#include "printercalibration.h"

#include <QHash>
#include <QPointF>
#include <QString>

// How the preview prints. Printer "Default" is the system's default printer; PrintOnSheet 0
// prints every page at its own paper size.
struct PrintOptions
{
    QString Printer = QStringLiteral("Default");
    int PrintOnSheet = 0;
    // The label place of the first page the first label goes to, from 1: the places before it
    // stay empty, for a sheet whose first labels are used already.
    int startAtLabel = 1;
    // The list field that says how many labels each row gets (a quantity in text4, say); empty:
    // one label per row.
    QString copiesField;
    // Each printer's one correction by its name (the offset that the page setup and the printer
    // calibration both show, and the scale); used only on a real printer, never in a PDF.
    QHash<QString, PrinterCalibration> calibrations;
};
