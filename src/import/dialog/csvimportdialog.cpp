#include "csvimportdialog.h"

#include "csvassignment.h"
#include "csvprice.h"
#include "csvtablemodel.h"
#include "dialogs.h"
#include "csvitem.h"
#include "lexicon.h"
#include "liststore.h"
#include "listmodel.h"
#include "platform.h"
#include "clearlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>

namespace {

const QString stoppedCaption = QStringLiteral("zastaveno");

// A row of the file that cannot become an item; the import stops there.
struct RowRefused
{
    int row; // from 0; the rows before it are in the list
    QString text;
};

// The user's decimal separator, read at the moment of the import.
QChar userDecimalSeparator()
{
    const QString separator = localevalue(LocaleDecimalSeparator);
    return separator.isEmpty() ? QChar(u'.') : separator.at(0);
}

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

void CsvImportDialog::closePreview()
{
    m_previewOpen = false;
    m_model->setDocument(nullptr);
    m_document = CsvDocument();
    setWindowTitle(QStringLiteral("import csv"));
    // The drop-down lists are emptied; what the user assigned stays.
    for (int field = 0; field < FieldCount; ++field) {
        QComboBox *box = assignmentBox(field);
        const QString assignment = box->currentText();
        box->clear();
        box->setEditText(assignment);
    }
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

    QStringList columnNames;
    for (int column = 0; column < m_document.columnCount(); ++column)
        columnNames << CsvTableModel::columnName(column);
    for (int field = 0; field < FieldCount; ++field) {
        QComboBox *box = assignmentBox(field);
        const QString assignment = box->currentText();
        box->addItems(columnNames);
        box->setEditText(assignment); // offering the columns must not change an assignment
    }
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

void CsvImportDialog::importRows(const int columns[FieldCount])
{
    const QChar decimalSeparator = userDecimalSeparator();
    const int rows = m_document.rowCount();
    pb1->setRange(0, qMax(rows, 1));
    pb1->setValue(0);
    // The bar moves in about a thousand steps: setting it for every one of 100,000 rows would
    // cost more than the rows themselves.
    const int barStep = qMax(1, rows / 1000);

    m_store.batch([&] {
        for (int row = 0; row < rows; ++row) {
            const QStringList values = m_document.values(row);
            // An unassigned field, or a row that ends before the column, gives the empty text.
            const auto text = [&](Field field) {
                const QString value = values.value(columns[field]);
                return value.isNull() ? QStringLiteral("") : value;
            };
            double cena = 0;
            if (columns[Cena] >= 0) {
                const std::optional<double> price = csvPrice(text(Cena), decimalSeparator);
                if (!price)
                    throw RowRefused { row,
                        QStringLiteral("Cena „%1“ ze sloupce %2 není číslo.")
                            .arg(text(Cena), CsvTableModel::columnName(columns[Cena])) };
                cena = *price;
            }
            try {
                insertCsvItem(m_store, text(Kod), text(Nazev), cena, text(Text1), text(Text2),
                    text(Text3), text(Text4), text(Text5));
            } catch (const StoreError &error) {
                throw RowRefused { row, error.text() };
            }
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
    if (!checkAssignments(columns))
        return;

    try {
        clearList(m_store, m_view, m_dialogs, m_lexicon, true);
        importRows(columns);
    } catch (const RowRefused &refused) {
        // The rows before stay in the list, so the grid is brought up to date to show them.
        m_view.reopen();
        pb1->setValue(refused.row);
        m_dialogs.message(m_lexicon.getItem(Lexicon::Error),
            QStringLiteral("Import se zastavil na řádku %1 souboru.\n%2\n"
                           "Položky z předchozích řádků (%3) zůstaly v seznamu.")
                .arg(m_document.lineNumber(refused.row))
                .arg(refused.text)
                .arg(refused.row),
            Dialogs::Icon::Error);
        return;
    } catch (const StoreError &error) {
        m_view.reopen();
        m_dialogs.message(m_lexicon.getItem(Lexicon::Error), error.text(), Dialogs::Icon::Error);
        return;
    }

    pb1->setValue(0);
    m_view.reopen();
    accept();
}
