#pragma once

#include "printercalibration.h"

#include <QHash>
#include <QPointF>
#include <QString>

// How the preview prints. Printer "Default" is the system's default printer; PrintOnSheet 0
// prints every page at its own paper size. offsetMm moves everything on the paper, for printers
// that feed labels a little off.
struct PrintOptions
{
    QString Printer = QStringLiteral("Default");
    int PrintOnSheet = 0;
    QPointF offsetMm;
    // The label place of the first page the first label goes to, from 1: the places before it
    // stay empty, for a sheet whose first labels are used already.
    int startAtLabel = 1;
    // The list field that says how many labels each row gets (a quantity in text4, say); empty:
    // one label per row.
    QString copiesField;
    // Each printer's own correction by its name; used only on a real printer, never in a PDF.
    QHash<QString, PrinterCalibration> calibrations;
};
