#pragma once

#include <QStyledItemDelegate>

// Makes the editor a property's value asks for (PropertyModel::EditorRole): spin boxes with the
// property's range for lengths and numbers, so a value out of range cannot be typed; lists for
// choices, colours and fonts, committed as soon as one is picked; a line with a button that opens
// the expression editor for texts and expressions. An editor left untouched on a value that
// differs between the selected objects writes nothing.
class PropertyEditors : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    // Writes the editor's value and closes it: for editors where one pick is the whole edit.
    void commitAndClose(QWidget *editor);
    void openExpressionEditor(QWidget *editor, const QModelIndex &index);
};
