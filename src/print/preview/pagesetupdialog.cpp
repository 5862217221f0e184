/*
 * Edits the printer offset for page setup. The dialog shows the paper size and printer name as
 * read-only text, two spin boxes hold the offset, and OK and Cancel close it. The constructor
 * keeps a copy of the whole calibration it is given. calibration() returns that copy with only its
 * offset taken from the boxes, so the caller reads it after the dialog is accepted.
 */
#include "pagesetupdialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

QDoubleSpinBox *offsetBox(double value, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    // The range is symmetric around zero. Negative values move the printout left or up, and any
    // value the box accepts is one the calibration allows.
    box->setRange(-PrinterCalibration::maxOffsetMm, PrinterCalibration::maxOffsetMm);
    box->setDecimals(2); // as the printer calibration, which shows the same offset
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setLocale(QLocale(QLocale::Czech)); // a decimal comma, as everywhere in the program
    box->setValue(value);
    return box;
}
}

PageSetupDialog::PageSetupDialog(const QString &printer, const PrinterCalibration &calibration,
    const QSizeF &paperMm, QWidget *parent)
    : QDialog(parent)
    , m_calibration(calibration)
{
    setWindowTitle(tr("Vzhled stránky"));
    auto *form = new QFormLayout(this);
    const QLocale czech(QLocale::Czech);
    // An empty size means there is no page, so a text replaces "0 × 0 mm". Otherwise each side
    // gets one decimal in Czech form, e.g. 100 × 50.5 shows as "100,0 × 50,5 mm".
    const QString paper = paperMm.isEmpty() ? tr("žádná stránka")
                                            : tr("%1 × %2 mm")
                                                  .arg(czech.toString(paperMm.width(), 'f', 1),
                                                      czech.toString(paperMm.height(), 'f', 1));
    form->addRow(tr("Papír (podle šablony):"), new QLabel(paper, this));
    auto *printerName = new QLabel(printer.isEmpty() ? tr("žádná tiskárna") : printer, this);
    printerName->setObjectName(QStringLiteral("offsetPrinter"));
    form->addRow(tr("Tiskárna:"), printerName);
    m_left = offsetBox(calibration.offsetMm.x(), this);
    m_left->setObjectName(QStringLiteral("offsetLeft"));
    m_top = offsetBox(calibration.offsetMm.y(), this);
    m_top->setObjectName(QStringLiteral("offsetTop"));
    form->addRow(tr("Posun tisku vpravo:"), m_left);
    form->addRow(tr("Posun tisku dolů:"), m_top);
    auto *hint = new QLabel(
        tr("Posun patří této tiskárně a je týž jako v její kalibraci (Kalibrace tiskárny…)."),
        this);
    hint->setWordWrap(true);
    form->addRow(hint);
    // Without a printer there is nothing to store an offset for, so both boxes are disabled.
    // calibration() then returns the offset it was given, unchanged.
    for (QWidget *box : { static_cast<QWidget *>(m_left), static_cast<QWidget *>(m_top) })
        box->setEnabled(!printer.isEmpty());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Zrušit"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

PrinterCalibration PageSetupDialog::calibration() const
{
    // Starting from the stored copy lets the scale and any other member pass through untouched.
    // Only offsetMm is replaced: x from the left box, y from the top box.
    PrinterCalibration c = m_calibration;
    c.offsetMm = QPointF(m_left->value(), m_top->value());
    return c;
}
