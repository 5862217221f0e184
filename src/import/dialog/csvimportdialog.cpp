#include "csvimportdialog.h"

#include "clearlist.h"
#include "csvassignment.h"
#include "csvitem.h"
#include "csvprice.h"
#include "csvtablemodel.h"
#include "dialogs.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "storeerror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStringListModel>
#include <QTableView>
#include <QTableWidget>

namespace {

const QString stoppedCaption = QStringLiteral("zastaveno");

} // namespace

CsvImportDialog::CsvImportDialog(
    ListStore &store, ListModel &view, Dialogs &dialogs, const Lexicon &lexicon, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_view(view)
    , m_dialogs(dialogs)
    , m_lexicon(lexicon)
{
    setObjectName(QStringLiteral("importcsvf"));
    buildWindow();
}

CsvImportDialog::~CsvImportDialog()
{
    // The grid still reads its model while the window is torn down; the document goes first.
    m_model->setDocument(nullptr);
}

void CsvImportDialog::showEvent(QShowEvent *event)
{
    // Centred on the screen, not on the main window.
    if (QScreen *where = screen())
        move(where->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}

void CsvImportDialog::vybratbClick()
{
    const QString path = m_dialogs.openFile(
        QString(), QFileInfo(souborle->text()).path(), QStringLiteral("soubory csv (*.csv)"));
    if (!path.isEmpty())
        souborle->setText(path);
}

void CsvImportDialog::stop(const QString &text, QWidget *fieldToCorrect)
{
    m_dialogs.message(stoppedCaption, text, Dialogs::Icon::Error);
    fieldToCorrect->setFocus();
}

void CsvImportDialog::offerColumns(int count)
{
    // One list of names serves all eight drop-downs; filling it must not change what the user
    // has assigned.
    QString assignments[FieldCount];
    for (int field = 0; field < FieldCount; ++field)
        assignments[field] = assignmentBox(field)->currentText();
    QStringList names;
    names.reserve(count);
    for (int column = 0; column < count; ++column)
        names << CsvTableModel::columnName(column);
    m_columnNames->setStringList(names);
    for (int field = 0; field < FieldCount; ++field)
        assignmentBox(field)->setEditText(assignments[field]);
}

void CsvImportDialog::closePreview()
{
    m_previewOpen = false;
    m_model->setDocument(nullptr);
    m_document = CsvDocument();
    setWindowTitle(QStringLiteral("import csv"));
    // The drop-down lists are emptied; what the user assigned stays.
    offerColumns(0);
}

void CsvImportDialog::analyzovatbClick()
{
    if (m_previewOpen)
        closePreview();

    const QString path = souborle->text();
    if (!QFileInfo(path).isFile()) {
        stop(QStringLiteral("Soubor importu nenalezen."), souborle);
        return;
    }
    if (oddelovacle->text().isEmpty()) {
        stop(QStringLiteral("Oddělovač textových polí není zadán."), oddelovacle);
        return;
    }
    QString error;
    if (!m_document.load(path, oddelovacle->text().at(0), hlavickachb->isChecked(), &error)) {
        m_document = CsvDocument();
        stop(error, souborle);
        return;
    }
    m_previewOpen = true;
    m_model->setDocument(&m_document);
    setWindowTitle(QStringLiteral("import - %1 položek").arg(m_document.rowCount()));

    const int columns = m_document.columnCount();
    offerColumns(qMin(columns, maxPreviewColumns));
    if (columns > maxPreviewColumns)
        m_dialogs.message(m_lexicon.getItem(Lexicon::Information),
            QStringLiteral("Soubor má %1 sloupců. Náhled a nabídka přiřazení ukazují jen prvních "
                           "%2 (sloupec0 až %3); další sloupec lze přiřadit zapsáním jeho jména "
                           "(např. %4).")
                .arg(columns)
                .arg(maxPreviewColumns)
                .arg(CsvTableModel::columnName(maxPreviewColumns - 1),
                    CsvTableModel::columnName(maxPreviewColumns)),
            Dialogs::Icon::Information);
}

bool CsvImportDialog::checkAssignments(const int columns[FieldCount])
{
    // An assignment past the last column would fail on the first row, after the list may
    // already have been cleared; it is caught here, before the list is touched.
    const QStringList keys = fieldKeys();
    for (int field = 0; field < FieldCount; ++field) {
        if (columns[field] < m_document.columnCount())
            continue;
        const QString columnsText = m_document.columnCount() == 0
            ? QStringLiteral("soubor nemá žádný sloupec")
            : QStringLiteral("soubor má sloupce sloupec0 až %1")
                  .arg(CsvTableModel::columnName(m_document.columnCount() - 1));
        m_dialogs.message(m_lexicon.getItem(Lexicon::Error),
            QStringLiteral("Pole „%1“ má přiřazen sloupec %2, ale %3. Seznam zůstal beze změny.")
                .arg(keys.at(field), assignmentBox(field)->currentText(), columnsText),
            Dialogs::Icon::Error);
        return false;
    }
    return true;
}

std::optional<Item> CsvImportDialog::rowItem(
    int row, const int columns[FieldCount], QString *why) const
{
    int needed = 0;
    for (int field = 0; field < FieldCount; ++field)
        needed = qMax(needed, columns[field] + 1);
    const QStringList values = m_document.values(row, needed);
    // An unassigned field, or a row that ends before the column, gives the empty text.
    const auto text = [&](Field field) {
        const QString value = values.value(columns[field]);
        return value.isNull() ? QStringLiteral("") : value;
    };
    double cena = 0;
    if (columns[Cena] >= 0) {
        const std::optional<double> price = csvPrice(text(Cena));
        if (!price) {
            *why = QStringLiteral("Cena „%1“ ze sloupce %2 není číslo.")
                       .arg(text(Cena), CsvTableModel::columnName(columns[Cena]));
            return std::nullopt;
        }
        cena = *price;
    }
    Item item = csvItem(text(Kod), text(Nazev), cena, text(Text1), text(Text2), text(Text3),
        text(Text4), text(Text5));
    try {
        ListStore::checkItem(item);
    } catch (const StoreError &error) {
        *why = error.text();
        return std::nullopt;
    }
    return item;
}

bool CsvImportDialog::checkRows(const int columns[FieldCount])
{
    QString why;
    for (int row = 0; row < m_document.rowCount(); ++row) {
        if (rowItem(row, columns, &why))
            continue;
        m_dialogs.message(m_lexicon.getItem(Lexicon::Error),
            QStringLiteral("Řádek %1 souboru nelze importovat.\n%2\n"
                           "Nic nebylo importováno, seznam zůstal beze změny.")
                .arg(m_document.lineNumber(row))
                .arg(why),
            Dialogs::Icon::Error);
        return false;
    }
    return true;
}

void CsvImportDialog::importRows(const int columns[FieldCount], bool replace)
{
    const int rows = m_document.rowCount();
    pb1->setRange(0, qMax(rows, 1));
    pb1->setValue(0);
    // The bar moves in about a thousand steps: setting it for every one of 100,000 rows would
    // cost more than the rows themselves.
    const int barStep = qMax(1, rows / 1000);

    m_store.importTransaction(replace, [&] {
        QString why;
        for (int row = 0; row < rows; ++row) {
            const std::optional<Item> item = rowItem(row, columns, &why);
            if (!item) // checked before; only a file changed in memory could get here
                throw StoreError(why);
            m_store.insertItem(*item);
            if ((row + 1) % barStep == 0 || row + 1 == rows)
                pb1->setValue(row + 1);
        }
    });
}

void CsvImportDialog::importovatbClick()
{
    if (!m_previewOpen) {
        analyzovatbClick();
        if (!m_previewOpen)
            return; // the analysis has said why
    }

    int columns[FieldCount];
    for (int field = 0; field < FieldCount; ++field)
        columns[field] = csvAssignedColumn(assignmentBox(field)->currentText());
    // The whole file is checked against the assignment, prices and lengths included, before
    // the question: a row that cannot become an item stops the import with the list untouched.
    if (!checkAssignments(columns) || !checkRows(columns))
        return;

    try {
        const bool replace = confirmClearList(m_view, m_dialogs, m_lexicon);
        importRows(columns, replace);
    } catch (const StoreError &error) {
        // Replacing leaves the old list whole; appending keeps the rows written before.
        m_view.reopen();
        pb1->setValue(0);
        m_dialogs.message(m_lexicon.getItem(Lexicon::Error), error.text(), Dialogs::Icon::Error);
        return;
    }

    pb1->setValue(0);
    m_view.reopen();
    accept();
}
