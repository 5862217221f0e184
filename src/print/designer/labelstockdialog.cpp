#include "labelstockdialog.h"

#include "designertexts.h"
#include "labelstockcatalogue.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString productText(const LabelStock &stock)
{
    return designerText("labelStock.product")
        .arg(stock.brand, stock.part)
        .arg(stock.labelWidthMm, 0, 'g', 4)
        .arg(stock.labelHeightMm, 0, 'g', 4)
        .arg(stock.nx)
        .arg(stock.ny);
}

}

LabelStockDialog::LabelStockDialog(LabelStockCatalogue &catalogue, QWidget *parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
    , m_search(new QLineEdit(this))
    , m_list(new QListWidget(this))
    , m_details(new QLabel(this))
    , m_layout(new QComboBox(this))
{
    setWindowTitle(designerText("labelStock.title"));
    m_search->setPlaceholderText(designerText("labelStock.searchHint"));
    m_search->setClearButtonEnabled(true);
    m_details->setWordWrap(true);
    m_layout->addItem(designerText("labelStock.layoutNamePriceEan13"),
        int(TemplateEdits::StarterLayout::NamePriceEan13));
    m_layout->addItem(
        designerText("labelStock.layoutNameCode"), int(TemplateEdits::StarterLayout::NameCode));
    m_layout->addItem(
        designerText("labelStock.layoutPriceOnly"), int(TemplateEdits::StarterLayout::PriceOnly));
    m_layout->addItem(
        designerText("labelStock.layoutAddress"), int(TemplateEdits::StarterLayout::Address));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(designerText("labelStock.create"));
    buttons->button(QDialogButtonBox::Cancel)->setText(designerText("button.cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(designerText("labelStock.search"), this));
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_details);
    layout->addWidget(new QLabel(designerText("labelStock.layout"), this));
    layout->addWidget(m_layout);
    layout->addWidget(buttons);
    resize(560, 480);

    connect(m_search, &QLineEdit::textChanged, this, &LabelStockDialog::search);
    connect(m_list, &QListWidget::currentRowChanged, this, &LabelStockDialog::showDetails);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    search();
}

void LabelStockDialog::search()
{
    m_found = m_catalogue.search(m_search->text());
    m_list->clear();
    for (const LabelStock &stock : std::as_const(m_found))
        m_list->addItem(productText(stock));
    if (!m_found.isEmpty())
        m_list->setCurrentRow(0);
    showDetails();
}

void LabelStockDialog::showDetails()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_found.size()) {
        m_details->setText(designerText("labelStock.nothingFound"));
        return;
    }
    const LabelStock &s = m_found.at(row);
    m_details->setText(designerText("labelStock.details")
                           .arg(s.description)
                           .arg(s.paperWidthMm, 0, 'g', 4)
                           .arg(s.paperHeightMm, 0, 'g', 4)
                           .arg(s.labelsPerPage())
                           .arg(s.x0Mm, 0, 'g', 4)
                           .arg(s.y0Mm, 0, 'g', 4));
}

LabelStock LabelStockDialog::stock() const
{
    const int row = m_list->currentRow();
    return row >= 0 && row < m_found.size() ? m_found.at(row) : LabelStock();
}

TemplateEdits::StarterLayout LabelStockDialog::layout() const
{
    return TemplateEdits::StarterLayout(m_layout->currentData().toInt());
}
