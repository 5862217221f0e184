/*
 * Picks the label stock a new template is fitted to. It either finds a product in the catalogue or
 * takes a geometry typed on the custom page, and it also picks a starter layout. Choosing a
 * catalogue row copies that product into the custom form, so the form always starts from the last
 * product shown. Every change ends in refresh(): a new search, a row, a tab, a layout, or any spin
 * box. refresh() checks stock() and shows the problem, enables the create button only when the
 * problem is empty, marks the faulty custom field and redraws the picture. stock() reads the list
 * on the first tab and the form on the second.
 */
#include "labelstockdialog.h"

#include "designertexts.h"
#include "labelstockcatalogue.h"
#include "labelstockpicture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using Field = LabelStockCheck::Field;

// One line of the catalogue: brand, part, label size, labels across and down. The size is shown
// once, with a decimal comma, even where the part's name carries it too ("A4 48,5 × 25,4").
QString productText(const LabelStock &stock)
{
    // Worked example: a part "A4 48,5 × 25,4" with a 48.5 × 25.4 label formats both sizes as
    // "48,5" and "25,4". It loses "48,5 × 25,4", and simplified() trims the leftover "A4 " to
    // "A4". The removal only works when the part spells the size exactly as this locale with 4
    // significant digits does.
    const QLocale czech(QLocale::Czech);
    const QString width = czech.toString(stock.labelWidthMm, 'g', 4);
    const QString height = czech.toString(stock.labelHeightMm, 'g', 4);
    QString part = stock.part;
    part.remove(width + QStringLiteral(" × ") + height);
    return designerText("labelStock.product")
        .arg(stock.brand, part.simplified(), width, height)
        .arg(stock.nx)
        .arg(stock.ny)
        .simplified();
}

// A standard paper size in millimetres, portrait.
struct Paper
{
    const char *name;
    double width, height;
};
// The papers sheets of labels come on; anything else is typed.
constexpr Paper papers[]
    = { { "A4", 210, 297 }, { "A5", 148, 210 }, { "A6", 105, 148 }, { "Letter", 215.9, 279.4 } };

// The lengths of the custom page in the order of the form, with the name of their text.
struct LengthField
{
    Field field;
    const char *text;
};
// The rows of the custom form are built in this order; the columns and rows boxes are put in right
// after the corner radius.
constexpr LengthField lengthFields[] = { { Field::PaperWidth, "labelStock.paperWidth" },
    { Field::PaperHeight, "labelStock.paperHeight" },
    { Field::LabelWidth, "labelStock.labelWidth" },
    { Field::LabelHeight, "labelStock.labelHeight" },
    { Field::CornerRadius, "labelStock.cornerRadius" },
    { Field::LeftOffset, "labelStock.leftOffset" }, { Field::TopOffset, "labelStock.topOffset" },
    { Field::HorizontalPitch, "labelStock.horizontalPitch" },
    { Field::VerticalPitch, "labelStock.verticalPitch" } };

// Lengths from 0 to 2000 mm with two decimals. Keyboard tracking makes valueChanged fire on each
// keystroke, which is what lets a bad geometry be flagged while it is typed.
QDoubleSpinBox *lengthBox(QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, 2000);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" mm"));
    box->setLocale(QLocale(QLocale::Czech)); // a decimal comma, as everywhere in the program
    box->setKeyboardTracking(true);
    return box;
}

}

// Every widget is created in the initializer list because buildCustomPage and setCustom use them
// before the signals are connected. The final search() fills the list and runs the first refresh.
LabelStockDialog::LabelStockDialog(LabelStockCatalogue &catalogue, QWidget *parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
    , m_search(new QLineEdit(this))
    , m_list(new QListWidget(this))
    , m_details(new QLabel(this))
    , m_layout(new QComboBox(this))
    , m_pages(new QTabWidget(this))
    , m_problem(new QLabel(this))
    , m_picture(new LabelStockPicture(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(designerText("labelStock.title"));
    m_search->setPlaceholderText(designerText("labelStock.searchHint"));
    m_search->setClearButtonEnabled(true);
    m_details->setWordWrap(true);
    m_problem->setObjectName(QStringLiteral("labelStockProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000"));
    // The starter layout is kept as the item's data and read back by layout().
    m_layout->addItem(designerText("labelStock.layoutNamePriceEan13"),
        int(TemplateEdits::StarterLayout::NamePriceEan13));
    m_layout->addItem(
        designerText("labelStock.layoutNameCode"), int(TemplateEdits::StarterLayout::NameCode));
    m_layout->addItem(
        designerText("labelStock.layoutPriceOnly"), int(TemplateEdits::StarterLayout::PriceOnly));
    m_layout->addItem(
        designerText("labelStock.layoutAddress"), int(TemplateEdits::StarterLayout::Address));

    // OK is relabelled as the create button; refresh() enables it only when problem() is empty.
    m_buttons->button(QDialogButtonBox::Ok)->setText(designerText("labelStock.create"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(designerText("button.cancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *cataloguePage = new QWidget(this);
    auto *catalogueLayout = new QVBoxLayout(cataloguePage);
    catalogueLayout->addWidget(new QLabel(designerText("labelStock.search"), cataloguePage));
    catalogueLayout->addWidget(m_search);
    catalogueLayout->addWidget(m_list, 1);
    catalogueLayout->addWidget(m_details);
    m_pages->addTab(cataloguePage, designerText("labelStock.catalogue"));
    m_pages->addTab(buildCustomPage(), designerText("labelStock.custom"));

    auto *left = new QVBoxLayout;
    left->addWidget(m_pages, 1);
    left->addWidget(m_problem);
    left->addWidget(new QLabel(designerText("labelStock.layout"), this));
    left->addWidget(m_layout);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(designerText("labelStock.picture"), this));
    right->addWidget(m_picture, 1);
    auto *columns = new QHBoxLayout;
    // The form side takes three parts of the width and the picture two.
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(m_buttons);
    resize(860, 560);

    connect(m_search, &QLineEdit::textChanged, this, &LabelStockDialog::search);
    connect(m_list, &QListWidget::currentRowChanged, this, &LabelStockDialog::showDetails);
    // A double-click creates only on the same condition that enables the OK button.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (problem().isEmpty())
            accept();
    });
    connect(m_pages, &QTabWidget::currentChanged, this, &LabelStockDialog::refresh);
    connect(m_layout, &QComboBox::currentIndexChanged, this, &LabelStockDialog::refresh);
    search();
}

QWidget *LabelStockDialog::buildCustomPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    // The combo holds one entry per paper, then an own-size entry at index size(papers), which
    // showPaper selects for sizes that match no paper.
    m_paper = new QComboBox(page);
    m_paper->setObjectName(QStringLiteral("labelStockPaper"));
    for (const Paper &paper : papers)
        m_paper->addItem(QString::fromLatin1(paper.name));
    m_paper->addItem(designerText("labelStock.paperOwn"));
    form->addRow(designerText("labelStock.paper"), m_paper);
    const auto addLength = [&](const LengthField &f) {
        QDoubleSpinBox *box = lengthBox(page);
        box->setObjectName(QStringLiteral("labelStockLength%1").arg(int(f.field)));
        m_lengths.insert(f.field, box);
        form->addRow(designerText(f.text), box);
        // Paper width and height changes also resync the paper combo, so typing 148 × 210 selects
        // A5 again.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, field = f.field] {
            if (field == Field::PaperWidth || field == Field::PaperHeight)
                showPaper();
            refresh();
        });
    };
    for (const LengthField &f : lengthFields) {
        addLength(f);
        if (f.field == Field::CornerRadius) {
            m_columns = new QSpinBox(page);
            m_rows = new QSpinBox(page);
            for (QSpinBox *box : { m_columns, m_rows }) {
                box->setRange(0, 500);
                connect(box, &QSpinBox::valueChanged, this, &LabelStockDialog::refresh);
            }
            form->addRow(designerText("labelStock.columns"), m_columns);
            form->addRow(designerText("labelStock.rows"), m_rows);
        }
    }
    // activated fires only on a user's choice, not when showPaper calls setCurrentIndex, so the
    // two do not feed each other. The own-size entry changes no lengths. Worked example: switching
    // from A4 to A5 sets the width to 148 while the height is still 297, so the combo briefly
    // shows the own size. Setting the height to 210 then matches A5.
    connect(m_paper, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= int(std::size(papers)))
            return;
        m_lengths[Field::PaperWidth]->setValue(papers[index].width);
        m_lengths[Field::PaperHeight]->setValue(papers[index].height);
    });
    // 3 × 8 labels of 70 × 37 mm on A4 to start from: the sheet most shops use.
    LabelStock start;
    start.labelWidthMm = 70;
    start.labelHeightMm = 37;
    start.nx = 3;
    start.ny = 8;
    start.x0Mm = 0;
    start.y0Mm = 0.5;
    start.dxMm = 70;
    start.dyMm = 37;
    setCustom(start);
    return page;
}

// Columns and rows are plain spin boxes kept apart from the length boxes; any other field is
// looked up in m_lengths, giving null if it is not there.
QAbstractSpinBox *LabelStockDialog::customField(LabelStockCheck::Field field) const
{
    if (field == Field::Columns)
        return m_columns;
    if (field == Field::Rows)
        return m_rows;
    return m_lengths.value(field);
}

// Only the brand is set besides the geometry; the part and description keep the LabelStock
// defaults.
LabelStock LabelStockDialog::customStock() const
{
    LabelStock s;
    s.brand = designerText("labelStock.custom");
    s.paperWidthMm = m_lengths[Field::PaperWidth]->value();
    s.paperHeightMm = m_lengths[Field::PaperHeight]->value();
    s.labelWidthMm = m_lengths[Field::LabelWidth]->value();
    s.labelHeightMm = m_lengths[Field::LabelHeight]->value();
    s.cornerRadiusMm = m_lengths[Field::CornerRadius]->value();
    s.nx = m_columns->value();
    s.ny = m_rows->value();
    s.x0Mm = m_lengths[Field::LeftOffset]->value();
    s.y0Mm = m_lengths[Field::TopOffset]->value();
    s.dxMm = m_lengths[Field::HorizontalPitch]->value();
    s.dyMm = m_lengths[Field::VerticalPitch]->value();
    return s;
}

void LabelStockDialog::setCustom(const LabelStock &s)
{
    // Signals of every spin box in the dialog are blocked while the form is filled. Otherwise each
    // setValue would run showPaper and refresh on a half-copied geometry. The paper combo is
    // synced once at the end, and the caller is left to refresh.
    const QList<QAbstractSpinBox *> boxes = findChildren<QAbstractSpinBox *>();
    for (QAbstractSpinBox *box : boxes)
        box->blockSignals(true);
    m_lengths[Field::PaperWidth]->setValue(s.paperWidthMm);
    m_lengths[Field::PaperHeight]->setValue(s.paperHeightMm);
    m_lengths[Field::LabelWidth]->setValue(s.labelWidthMm);
    m_lengths[Field::LabelHeight]->setValue(s.labelHeightMm);
    m_lengths[Field::CornerRadius]->setValue(s.cornerRadiusMm);
    m_columns->setValue(s.nx);
    m_rows->setValue(s.ny);
    m_lengths[Field::LeftOffset]->setValue(s.x0Mm);
    m_lengths[Field::TopOffset]->setValue(s.y0Mm);
    // The pitch boxes take pitchX()/pitchY(), not the raw dxMm/dyMm, so customStock reads back
    // what those return.
    m_lengths[Field::HorizontalPitch]->setValue(s.pitchX());
    m_lengths[Field::VerticalPitch]->setValue(s.pitchY());
    for (QAbstractSpinBox *box : boxes)
        box->blockSignals(false);
    showPaper();
}

void LabelStockDialog::showPaper()
{
    const double width = m_lengths[Field::PaperWidth]->value();
    const double height = m_lengths[Field::PaperHeight]->value();
    // The default is the own-size entry. A paper matches only when both sides are within 0.05 mm:
    // a typed 215.9 × 279.4 selects Letter, but 215.95 does not.
    int index = int(std::size(papers)); // typed
    for (int i = 0; i < int(std::size(papers)); ++i)
        if (std::abs(papers[i].width - width) < 0.05 && std::abs(papers[i].height - height) < 0.05)
            index = i;
    m_paper->setCurrentIndex(index);
}

void LabelStockDialog::search()
{
    // m_found and the list rows stay index for index, which stock(), problem() and showDetails
    // rely on.
    m_found = m_catalogue.search(m_search->text());
    m_list->clear();
    for (const LabelStock &stock : std::as_const(m_found))
        m_list->addItem(productText(stock));
    if (!m_found.isEmpty())
        m_list->setCurrentRow(0);
    // The explicit call updates the details and refresh even when the current row did not change,
    // as with an empty result.
    showDetails();
}

// With no valid row the details say nothing was found, and refresh still runs so the button and
// picture follow.
void LabelStockDialog::showDetails()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_found.size()) {
        m_details->setText(designerText("labelStock.nothingFound"));
        refresh();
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
    // The product is where a sheet of one's own starts: its values fill the custom page.
    setCustom(s);
    refresh();
}

// On the catalogue tab a missing row is itself the problem. Otherwise the check's message is
// returned, and it is empty when the stock prints.
QString LabelStockDialog::problem() const
{
    if (m_pages->currentIndex() == 0) {
        const int row = m_list->currentRow();
        if (row < 0 || row >= m_found.size())
            return designerText("labelStock.nothingFound");
    }
    return LabelStockCheck::of(stock()).message;
}

void LabelStockDialog::refresh()
{
    // The check is evaluated here too, to learn which field it blames. Every field's style is
    // reset on each call, so only the current culprit stays marked, and only on the custom tab.
    const bool custom = m_pages->currentIndex() == 1;
    const LabelStockCheck check = LabelStockCheck::of(stock());
    const QString wrong = problem();
    m_problem->setText(wrong);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(wrong.isEmpty());
    for (LabelStockCheck::Field f : { Field::PaperWidth, Field::PaperHeight, Field::LabelWidth,
             Field::LabelHeight, Field::CornerRadius, Field::Columns, Field::Rows,
             Field::LeftOffset, Field::TopOffset, Field::HorizontalPitch, Field::VerticalPitch })
        customField(f)->setStyleSheet(
            custom && f == check.field ? QStringLiteral("background: #ffd8d8") : QString());
    // A faulty stock is not drawn; a default-constructed LabelStock is passed in its place.
    if (wrong.isEmpty())
        m_picture->showStock(stock(), layout());
    else
        m_picture->showStock({}, layout());
}

// Tab 1 is the custom page. On the catalogue tab a missing row gives a default LabelStock.
LabelStock LabelStockDialog::stock() const
{
    if (m_pages->currentIndex() == 1)
        return customStock();
    const int row = m_list->currentRow();
    return row >= 0 && row < m_found.size() ? m_found.at(row) : LabelStock();
}

// Casts back the enum value stored with each combo item.
TemplateEdits::StarterLayout LabelStockDialog::layout() const
{
    return TemplateEdits::StarterLayout(m_layout->currentData().toInt());
}
