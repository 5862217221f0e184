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
    box->setRange(-50, 50);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setLocale(QLocale(QLocale::Czech)); // a decimal comma, as everywhere in the program
    box->setValue(value);
    return box;
}

}

PageSetupDialog::PageSetupDialog(
    const PrintOptions &options, const QSizeF &paperMm, QWidget *parent)
    : QDialog(parent)
    , m_options(options)
{
    setWindowTitle(tr("Vzhled stránky"));
    auto *form = new QFormLayout(this);
    const QLocale czech(QLocale::Czech);
    const QString paper = paperMm.isEmpty() ? tr("žádná stránka")
                                            : tr("%1 × %2 mm")
                                                  .arg(czech.toString(paperMm.width(), 'f', 1),
                                                      czech.toString(paperMm.height(), 'f', 1));
    form->addRow(tr("Papír (podle šablony):"), new QLabel(paper, this));
    m_left = offsetBox(options.offsetMm.x(), this);
    m_left->setObjectName(QStringLiteral("offsetLeft"));
    m_top = offsetBox(options.offsetMm.y(), this);
    m_top->setObjectName(QStringLiteral("offsetTop"));
    form->addRow(tr("Posun tisku vpravo:"), m_left);
    form->addRow(tr("Posun tisku dolů:"), m_top);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Zrušit"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

PrintOptions PageSetupDialog::options() const
{
    PrintOptions options = m_options;
    options.offsetMm = QPointF(m_left->value(), m_top->value());
    return options;
}
