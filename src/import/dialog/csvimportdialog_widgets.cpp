// The window of the CSV import dialog: its controls, their places and their first state.

#include "csvimportdialog.h"
#include "csvtablemodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLabel *captionFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

QStringList CsvImportDialog::fieldKeys()
{
    return { QStringLiteral("kód"), QStringLiteral("název"), QStringLiteral("cena"),
        QStringLiteral("text1"), QStringLiteral("text2"), QStringLiteral("text3"),
        QStringLiteral("text4"), QStringLiteral("text5") };
}

void CsvImportDialog::buildWindow()
{
    setWindowTitle(QStringLiteral("import csv"));
    // A system menu and a minimize button, but nothing to maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(884, 440);

    souborle = new QLineEdit(this);
    souborle->setObjectName(QStringLiteral("souborle"));
    vybratb = new QPushButton(QStringLiteral("vybrat"), this);
    vybratb->setObjectName(QStringLiteral("vybratb"));
    // The separator field starts with ";" but the user may overwrite it.
    oddelovacle = new QLineEdit(QStringLiteral(";"), this);
    oddelovacle->setObjectName(QStringLiteral("oddelovacle"));
    oddelovacle->setFixedWidth(60);
    hlavickachb = new QCheckBox(QStringLiteral("hlavička"), this);
    hlavickachb->setObjectName(QStringLiteral("hlavickachb"));
    analyzovatb = new QPushButton(QStringLiteral("analyzovat"), this);
    analyzovatb->setObjectName(QStringLiteral("analyzovatb"));

    // Each caption sits in row 0 above its control in row 1, and column 0 stretches so the file
    // path takes the spare width.
    auto *fileRow = new QGridLayout;
    fileRow->addWidget(captionFor(QStringLiteral("soubor pro import"), souborle, this), 0, 0);
    fileRow->addWidget(souborle, 1, 0);
    fileRow->addWidget(vybratb, 1, 1);
    fileRow->addWidget(captionFor(QStringLiteral("oddělovač"), oddelovacle, this), 0, 2);
    fileRow->addWidget(oddelovacle, 1, 2);
    fileRow->addWidget(hlavickachb, 1, 3);
    fileRow->addWidget(analyzovatb, 1, 4);
    fileRow->setColumnStretch(0, 1);

    // The model belongs to the dialog, and the grid only displays it because editing is switched
    // off.
    m_model = new CsvTableModel(this);
    csvdbgrid = new QTableView(this);
    csvdbgrid->setObjectName(QStringLiteral("csvdbgrid"));
    csvdbgrid->setModel(m_model);
    csvdbgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    csvdbgrid->horizontalHeader()->setDefaultSectionSize(100);
    // Fixed row heights keep a preview of 100,000 rows quick: nothing is measured row by row.
    csvdbgrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font height plus 6 pixels, so a 14-pixel font gives 20-pixel rows.
    csvdbgrid->verticalHeader()->setDefaultSectionSize(csvdbgrid->fontMetrics().height() + 6);
    csvdbgrid->setWordWrap(false);

    auto *previewColumn = new QVBoxLayout;
    previewColumn->addWidget(
        captionFor(QStringLiteral("náhled zdrojového souboru"), csvdbgrid, this));
    previewColumn->addWidget(csvdbgrid, 1);

    const QStringList keys = fieldKeys();
    // One model is shared by all eight drop-downs, so filling it once changes the list every one
    // of them offers.
    m_columnNames = new QStringListModel(this);
    // There are eight rows, one per field key, and two columns: the field name and the chosen
    // source column.
    importvle = new QTableWidget(keys.size(), 2, this);
    importvle->setObjectName(QStringLiteral("importvle"));
    importvle->setHorizontalHeaderLabels({ QStringLiteral("pole"), QStringLiteral("hodnota") });
    importvle->verticalHeader()->hide();
    importvle->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    importvle->horizontalHeader()->setStretchLastSection(true);
    importvle->setSelectionMode(QAbstractItemView::NoSelection);
    for (int row = 0; row < keys.size(); ++row) {
        auto *key = new QTableWidgetItem(keys.at(row));
        // With only ItemIsEnabled, the field name cannot be edited or selected.
        key->setFlags(Qt::ItemIsEnabled);
        importvle->setItem(row, 0, key);
        // The column is chosen from the drop-down list or typed.
        auto *value = new QComboBox(importvle);
        value->setEditable(true);
        // NoInsert keeps a typed column name out of the shared list, where it would otherwise
        // appear in all eight boxes.
        value->setInsertPolicy(QComboBox::NoInsert);
        value->setModel(m_columnNames);
        // Starting with empty edit text leaves the field unassigned instead of showing the list's
        // first entry.
        value->setEditText(QString());
        importvle->setCellWidget(row, 1, value);
    }
    importvle->setFixedWidth(260);
    // Row heights are made to fit the combo boxes now placed in them.
    importvle->resizeRowsToContents();

    importovatb = new QPushButton(QStringLiteral("importovat"), this);
    importovatb->setObjectName(QStringLiteral("importovatb"));

    auto *assignmentColumn = new QVBoxLayout;
    assignmentColumn->addWidget(
        captionFor(QStringLiteral("přiřazení hodnot zdrojového souboru"), importvle, this));
    assignmentColumn->addWidget(importvle, 1);
    assignmentColumn->addWidget(importovatb);

    auto *middle = new QHBoxLayout;
    middle->addLayout(previewColumn, 1);
    middle->addLayout(assignmentColumn);

    pb1 = new QProgressBar(this);
    pb1->setObjectName(QStringLiteral("pb1"));
    // At rest the bar is empty: range 0 to 1, value 0, with no percentage text.
    pb1->setRange(0, 1);
    pb1->setValue(0);
    pb1->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(middle, 1);
    layout->addWidget(pb1);

    // Enter in a field must not press a button: picking a file or importing is always a click.
    for (QPushButton *button : { vybratb, analyzovatb, importovatb })
        button->setAutoDefault(false);

    connect(vybratb, &QPushButton::clicked, this, &CsvImportDialog::vybratbClick);
    connect(analyzovatb, &QPushButton::clicked, this, &CsvImportDialog::analyzovatbClick);
    connect(importovatb, &QPushButton::clicked, this, &CsvImportDialog::importovatbClick);
}

// The static_cast relies on column 1 of every row holding the QComboBox set in buildWindow. field
// must lie between 0 and FieldCount - 1.
QComboBox *CsvImportDialog::assignmentBox(int field) const
{
    return static_cast<QComboBox *>(importvle->cellWidget(field, 1));
}
