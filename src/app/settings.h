#pragma once

#include "printercalibration.h"

#include <QHash>
#include <QPointF>
#include <QString>

struct ImportOptions;
class IniFile;
class QCheckBox;
class QHeaderView;
class QLineEdit;
class QWidget;

// The controls of the settings tab that hold the settings while the program runs.
struct SettingsControls
{
    QLineEdit *specznakle = nullptr;
    QCheckBox *replacecenachb = nullptr;
    QCheckBox *noveverzechb = nullptr;
    QCheckBox *dialogmoneychb = nullptr;
    QLineEdit *najitle = nullptr;
    QLineEdit *najitle1 = nullptr;
    QLineEdit *nahraditle = nullptr;
    QLineEdit *nahraditle1 = nullptr;
    QCheckBox *poctyskladchb = nullptr;
    QCheckBox *poctyprijemchb = nullptr;
};

// Settings kept in the file but shown by no control.
struct HiddenSettings
{
    QString updateurl; // the folder of the update server's answer and downloads; empty: none
};

// Reading and writing the keys of "lemmik.ini" from and into the controls.
namespace settings {

QString iniPath(const QString &programFolder);

// The stored interface language (key lng), empty when none.
QString readLanguage(const IniFile &ini);
// The other setup keys, in their reading order, into the controls.
void readSetup(const IniFile &ini, const SettingsControls &controls, HiddenSettings &hidden);
// The setup keys in their writing order, from the controls and the current language.
void writeSetup(IniFile &ini, const SettingsControls &controls, const HiddenSettings &hidden,
    const QString &language);

// The import settings as the controls hold them now.
ImportOptions importOptionsOf(const SettingsControls &controls);

// The grid's column widths by position (section columns). A position without a readable width
// gets the default width of the column shown there; so does every position of a file in which
// all widths are 100, the widths an untouched grid used to save.
void readColumnWidths(const IniFile &ini, QHeaderView *header, const QList<int> &defaultWidths);
void writeColumnWidths(IniFile &ini, const QHeaderView *header);

// The main window's place, size and maximised state (setup keys left, top, width, height,
// maximized, after the older keys). A place that lies on no screen any more is not used.
void readWindowGeometry(const IniFile &ini, QWidget *window);
void writeWindowGeometry(IniFile &ini, const QWidget *window);

// Each printer's calibration by its name, as older versions kept it here (section
// printercalibration: count, then name, left, top and scale numbered from 1, with a decimal
// point); it now lives with the page setup's offset in the report settings, one per printer.
// Values out of the calibration's range are left out.
QHash<QString, PrinterCalibration> readPrinterCalibrations(const IniFile &ini);
// Drops that section once its calibrations were taken over.
void forgetPrinterCalibrations(IniFile &ini);

} // namespace settings
