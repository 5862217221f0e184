#pragma once

#include "labelstock.h"
#include "labelstockedits.h"

#include <QDialog>

class LabelStockCatalogue;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// "Nová šablona z etiket": the user finds the sheet or roll in the drawer by brand, part number
// or size ("70x37"), picks a starter layout, and the template is fitted to it in one step.
class LabelStockDialog : public QDialog
{
    Q_OBJECT
public:
    LabelStockDialog(LabelStockCatalogue &catalogue, QWidget *parent = nullptr);

    LabelStock stock() const;
    TemplateEdits::StarterLayout layout() const;
    QLineEdit *searchField() const { return m_search; }
    QListWidget *productList() const { return m_list; }

private:
    void search();
    void showDetails();

    LabelStockCatalogue &m_catalogue;
    QList<LabelStock> m_found;
    QLineEdit *m_search;
    QListWidget *m_list;
    QLabel *m_details;
    QComboBox *m_layout;
};
