/*
 * Builds the printer calibration dialog: a printer chooser, two offset boxes, a scale box and a
 * button that prints the calibration sheet. The dialog keeps a working copy of every printer's
 * calibration. Choosing a printer loads its values into the boxes, and editing a box stores all
 * three values back under that printer. calibrations() hands the copy back without neutral
 * entries, and printSheet prints with the values kept for the chosen printer.
 */
#include "calibrationdialog.h"

#include "calibrationsheet.h"
#include "dialogs.h"
#include "titlewidth.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

namespace {

// Shared setup for the three number boxes; the object name lets each box be found by name.
QDoubleSpinBox *numberBox(
    double from, double to, const QString &suffix, const char *name, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(from, to);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    box->setSuffix(suffix);
    box->setLocale(QLocale(QLocale::Czech)); // a decimal comma, as everywhere in the program
    return box;
}

}

CalibrationDialog::CalibrationDialog(const QStringList &printers, const QString &currentPrinter,
    const QHash<QString, PrinterCalibration> &calibrations, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_calibrations(calibrations)
    , m_printer(new QComboBox(this))
    , m_left(numberBox(-PrinterCalibration::maxOffsetMm, PrinterCalibration::maxOffsetMm,
          QStringLiteral(" mm"), "calibrationLeft", this))
    , m_top(numberBox(-PrinterCalibration::maxOffsetMm, PrinterCalibration::maxOffsetMm,
          QStringLiteral(" mm"), "calibrationTop", this))
    , m_scale(numberBox(PrinterCalibration::minScalePercent, PrinterCalibration::maxScalePercent,
          QStringLiteral(" %"), "calibrationScale", this))
{
    setWindowTitle(tr("Kalibrace tiskárny"));
    keepTitleWhole(this);
    m_printer->setObjectName(QStringLiteral("calibrationPrinter"));
    m_printer->addItems(printers);
    // A current printer that is not in the list leaves the combo box on its first entry.
    m_printer->setCurrentText(currentPrinter);

    auto *print = new QPushButton(tr("Vytisknout kalibrační arch"), this);
    print->setObjectName(QStringLiteral("calibrationPrint"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Zrušit"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout(this);
    form->addRow(tr("Tiskárna:"), m_printer);
    form->addRow(tr("Posun vpravo:"), m_left);
    form->addRow(tr("Posun dolů:"), m_top);
    form->addRow(tr("Měřítko:"), m_scale);
    form->addRow(print);
    auto *hint = new QLabel(
        tr("Posun je týž, jaký ukazuje Vzhled stránky v náhledu, když se tiskne na tuto tiskárnu."),
        this);
    hint->setWordWrap(true);
    form->addRow(hint);
    form->addRow(buttons);

    // Without a printer there is nothing to calibrate.
    for (QWidget *w : std::initializer_list<QWidget *> { m_left, m_top, m_scale, print })
        w->setEnabled(!printers.isEmpty());
    // Fills the boxes for the first printer before any valueChanged connection exists. A printer
    // with no entry gets a default-constructed PrinterCalibration.
    showPrinter();
    connect(m_printer, &QComboBox::currentTextChanged, this, &CalibrationDialog::showPrinter);
    for (QDoubleSpinBox *box : { m_left, m_top, m_scale })
        connect(box, &QDoubleSpinBox::valueChanged, this, &CalibrationDialog::keepValues);
    connect(print, &QPushButton::clicked, this, &CalibrationDialog::printSheet);
}

void CalibrationDialog::showPrinter()
{
    const PrinterCalibration c = m_calibrations.value(printer());
    // Signals are blocked while the boxes are filled. Otherwise the first setValue would run
    // keepValues and store the new printer's left offset together with the previous printer's top
    // and scale under the new name.
    for (QDoubleSpinBox *box : { m_left, m_top, m_scale })
        box->blockSignals(true);
    m_left->setValue(c.offsetMm.x());
    m_top->setValue(c.offsetMm.y());
    m_scale->setValue(c.scalePercent);
    for (QDoubleSpinBox *box : { m_left, m_top, m_scale })
        box->blockSignals(false);
}

void CalibrationDialog::keepValues()
{
    // With no printers the combo box is empty, and nothing is stored under an empty name.
    if (printer().isEmpty())
        return;
    m_calibrations.insert(
        printer(), { QPointF(m_left->value(), m_top->value()), m_scale->value() });
}

QString CalibrationDialog::printer() const
{
    return m_printer->currentText();
}

QHash<QString, PrinterCalibration> CalibrationDialog::calibrations() const
{
    QHash<QString, PrinterCalibration> kept;
    // Neutral entries are dropped, so a printer set back to neutral values disappears from the
    // result.
    for (auto it = m_calibrations.cbegin(); it != m_calibrations.cend(); ++it)
        if (!it.value().isNeutral())
            kept.insert(it.key(), it.value());
    return kept;
}

void CalibrationDialog::printSheet()
{
    QPrinter printer(QPrinter::HighResolution);
    // When preparePrinter is set, it chooses the output instead of the printer name.
    if (preparePrinter)
        preparePrinter(printer);
    else
        printer.setPrinterName(this->printer());
    // A full page with zero margins puts the painter's origin at the paper's corner, the point
    // CalibrationSheet measures from.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_dialogs.message(windowTitle(),
            tr("Tisk nelze spustit: tiskárna %1 není dostupná.").arg(this->printer()),
            Dialogs::Icon::Error);
        return;
    }
    // resolution() is in dots per inch, and an inch is 25.4 mm; 600 dpi gives about 23.6 dots per
    // mm.
    const double dotsPerMm = printer.resolution() / 25.4;
    // The sheet shows where this printer puts things with the values typed so far.
    painter.setTransform(m_calibrations.value(this->printer()).transform(dotsPerMm), true);
    CalibrationSheet::paint(painter, dotsPerMm);
    painter.end();
}
