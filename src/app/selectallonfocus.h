#pragma once

#include <QObject>

class QAbstractSpinBox;
class QLineEdit;

// Makes a number field select its whole value when it gets the focus by a mouse click, as it
// does when tabbed into: what the user types then replaces the value instead of landing beside
// it ("1" and a typed 3 giving 13). A click that drags a selection of its own keeps it.
class SelectAllOnFocus : public QObject
{
    Q_OBJECT
public:
    // The filter lives as long as the field.
    static void install(QAbstractSpinBox *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SelectAllOnFocus(QAbstractSpinBox *field, QLineEdit *edit);

    QAbstractSpinBox *m_field;
    QLineEdit *m_edit;
    bool m_clickedIn = false; // the focus came with a mouse press whose release is still to come
};
