#pragma once

#include <QSet>
#include <QWidget>

class DesignerSelection;
class PropertyModel;
class QLabel;
class QTreeView;
class TemplateDocument;

// The property panel: what is selected, its properties in groups and, under them, why the last
// value was refused. Every change goes through the document as one undoable step.
class PropertyPanel : public QWidget
{
    Q_OBJECT
public:
    PropertyPanel(
        TemplateDocument &document, DesignerSelection &selection, QWidget *parent = nullptr);

    PropertyModel *model() const { return m_model; }
    QTreeView *view() const { return m_view; }
    // The text under the properties: why the last value was refused, empty after a change.
    QString message() const;
    // Which page shows when nothing is selected.
    void setPageIndex(int page);

private:
    void restoreGroups();

    PropertyModel *m_model;
    QTreeView *m_view;
    QLabel *m_caption;
    QLabel *m_message;
    QSet<QString> m_collapsed; // groups the user folded, by title name
};
