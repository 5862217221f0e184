#pragma once

#include "csvdocument.h"
#include "item.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class CsvTableModel;
class Dialogs;
class Lexicon;
class ListStore;
class ListModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QStringListModel;
class QPushButton;
class QTableView;
class QTableWidget;

// The CSV import dialog "import csv": the user picks a delimited text file, states its separator
// and whether its first line is a header, analyses it (a preview of its rows and the columns
// sloupec0, sloupec1, …), assigns a column to each item field and imports every row as an item.
// The program creates it once and keeps it for the whole run, so the entries, the assignments
// and the last preview are still there when it is opened again.
class CsvImportDialog : public QDialog
{
    Q_OBJECT
public:
    CsvImportDialog(ListStore &store, ListModel &view, Dialogs &dialogs, const Lexicon &lexicon,
        QWidget *parent = nullptr);
    ~CsvImportDialog() override;

    // The three buttons.
    void vybratbClick();
    void analyzovatbClick();
    void importovatbClick();

    // Whether a preview is loaded, i.e. the last analysis succeeded.
    bool previewOpen() const { return m_previewOpen; }

    // The item fields in the order of the assignment list's rows.
    static QStringList fieldKeys(); // kód, název, cena, text1 … text5

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum Field { Kod, Nazev, Cena, Text1, Text2, Text3, Text4, Text5, FieldCount };

    void buildWindow();
    QComboBox *assignmentBox(int field) const;
    void offerColumns(int count);
    void closePreview();
    void stop(const QString &text, QWidget *fieldToCorrect);
    bool checkAssignments(const int columns[FieldCount]);
    // The item a row of the file gives, or nothing with the reason in why.
    std::optional<Item> rowItem(int row, const int columns[FieldCount], QString *why) const;
    bool checkRows(const int columns[FieldCount]);
    void importRows(const int columns[FieldCount], bool replace);

    ListStore &m_store;
    ListModel &m_view;
    Dialogs &m_dialogs;
    const Lexicon &m_lexicon;

    CsvDocument m_document;
    bool m_previewOpen = false;
    CsvTableModel *m_model = nullptr;
    QStringListModel *m_columnNames = nullptr; // the one list all eight drop-downs offer

    QLineEdit *souborle = nullptr;
    QPushButton *vybratb = nullptr;
    QLineEdit *oddelovacle = nullptr;
    QCheckBox *hlavickachb = nullptr;
    QPushButton *analyzovatb = nullptr;
    QTableView *csvdbgrid = nullptr;
    QTableWidget *importvle = nullptr;
    QPushButton *importovatb = nullptr;
    QProgressBar *pb1 = nullptr;
};
