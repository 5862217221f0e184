#pragma once

#include "printercalibration.h"

#include <QHash>
#include <QString>

class ReportSettingsStore;

// Each printer's one correction (offset and scale), kept in the report settings store: the page
// setup of the preview and the printer calibration show and change the same values, and a page
// printed on that printer is corrected by them once.
namespace PrinterCalibrations {

QString group();

// Every printer's correction as the store keeps it; values out of range are left out.
QHash<QString, PrinterCalibration> read(const ReportSettingsStore &store);
// Replaces every printer's correction; a neutral one is not kept. The caller saves the store.
void write(ReportSettingsStore &store, const QHash<QString, PrinterCalibration> &calibrations);

// Takes over what older versions kept in two places, which both applied, added up: the
// calibrations of lemmik.ini (given as read from there) and the page setup's offsets of the
// store ([PageSetup], per printer by its name, or for the default printer or any printer). An
// offset for the default printer or any printer goes to defaultPrinter; while no printer is the
// default it stays where it is. Returns whether anything was taken over; the caller then saves
// the store and forgets lemmik.ini's calibrations.
bool takeOverOld(ReportSettingsStore &store, const QHash<QString, PrinterCalibration> &fromIni,
    const QString &defaultPrinter);

}
