#pragma once

#include "labelstock.h"
#include "labelstockedits.h"

#include <QDialog>
#include <QHash>

class LabelStockCatalogue;
class LabelStockPicture;
class QAbstractSpinBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;

// "Nová šablona z etiket": the user finds the sheet or roll in the drawer by brand, part number
// or size ("70x37") or types the geometry of a sheet of his own, sees the sheet as the engine
// will print it, picks a starter layout, and the template is fitted to it in one step. A
// geometry that does not fit its paper is refused as it is typed: the wrong value is marked and
// the message says what to correct.
class LabelStockDialog : public QDialog
{
    Q_OBJECT
public:
    LabelStockDialog(LabelStockCatalogue &catalogue, QWidget *parent = nullptr);

    // The product picked, or the geometry typed when the custom page is shown.
    LabelStock stock() const;
    TemplateEdits::StarterLayout layout() const;
    QLineEdit *searchField() const { return m_search; }
    QListWidget *productList() const { return m_list; }
    QTabWidget *pages() const { return m_pages; }
    // The custom geometry's editor for a field of the check (Field::PaperWidth …).
    QAbstractSpinBox *customField(LabelStockCheck::Field field) const;
    // What is wrong with the geometry, empty when it prints.
    QString problem() const;
    LabelStockPicture *picture() const { return m_picture; }

private:
    void search();
    void showDetails();
    void showPaper();
    void refresh();
    LabelStock customStock() const;
    void setCustom(const LabelStock &stock);
    QWidget *buildCustomPage();

    LabelStockCatalogue &m_catalogue;
    QList<LabelStock> m_found;
    QLineEdit *m_search;
    QListWidget *m_list;
    QLabel *m_details;
    QComboBox *m_layout;
    QTabWidget *m_pages;
    QComboBox *m_paper = nullptr;
    QHash<LabelStockCheck::Field, QDoubleSpinBox *> m_lengths;
    QSpinBox *m_columns = nullptr;
    QSpinBox *m_rows = nullptr;
    QLabel *m_problem;
    LabelStockPicture *m_picture;
    QDialogButtonBox *m_buttons;
};
