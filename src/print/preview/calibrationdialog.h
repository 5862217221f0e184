#pragma once

#include "printercalibration.h"

#include <QDialog>
#include <QHash>
#include <functional>

class Dialogs;
class QComboBox;
class QDoubleSpinBox;
class QPrinter;

// "Kalibrace tiskárny": for each printer how far its print is off (mm to the right and down) and
// how much it stretches (per cent). The user prints the calibration sheet, measures where its
// crosses landed and types the difference; the sheet printed again with the values shows
// whether they are right.
class CalibrationDialog : public QDialog
{
    Q_OBJECT
public:
    CalibrationDialog(const QStringList &printers, const QString &currentPrinter,
        const QHash<QString, PrinterCalibration> &calibrations, Dialogs &dialogs,
        QWidget *parent = nullptr);

    // Every printer's calibration as the dialog leaves it; a neutral one is left out.
    QHash<QString, PrinterCalibration> calibrations() const;
    QString printer() const;

    // Prints the calibration sheet with the values typed for the chosen printer. The window sets
    // up a printer for that name; tests print into a file instead. A printer that cannot start is
    // reported in an error box.
    std::function<void(QPrinter &printer)> preparePrinter;
    void printSheet();

private:
    void showPrinter();
    void keepValues();

    Dialogs &m_dialogs;
    QHash<QString, PrinterCalibration> m_calibrations;
    QComboBox *m_printer;
    QDoubleSpinBox *m_left;
    QDoubleSpinBox *m_top;
    QDoubleSpinBox *m_scale;
};
