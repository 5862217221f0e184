#pragma once

#include "printercalibration.h"

#include <QDialog>

class QDoubleSpinBox;

// Page setup of the preview: pages keep their own paper size; what the user sets here is how far
// the printout is moved on the paper of the printer in use, for printers that feed labels a
// little off. It is that printer's one offset, the same that its calibration shows; the scale
// of the calibration stays as it is.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    // printer: the printer the offset belongs to; empty when there is none, and then nothing
    // can be set.
    PageSetupDialog(const QString &printer, const PrinterCalibration &calibration,
        const QSizeF &paperMm, QWidget *parent = nullptr);
    PrinterCalibration calibration() const;

private:
    PrinterCalibration m_calibration;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_top = nullptr;
};
