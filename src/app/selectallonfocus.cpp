/*
 * An event filter that watches both a spin box and its inner line edit. Focus arriving on the
 * field by a mouse click sets a flag. The next mouse release on the line edit then selects the
 * whole value, unless the click already made a selection. The field losing focus clears the flag.
 */
#include "selectallonfocus.h"

#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QLineEdit>

SelectAllOnFocus::SelectAllOnFocus(QAbstractSpinBox *field, QLineEdit *edit)
    : QObject(field)
    , m_field(field)
    , m_edit(edit)
{ }

void SelectAllOnFocus::install(QAbstractSpinBox *field)
{
    auto *edit = field->findChild<QLineEdit *>();
    // A field with no inner line edit gets no filter.
    if (!edit)
        return;
    auto *filter = new SelectAllOnFocus(field, edit);
    field->installEventFilter(filter);
    edit->installEventFilter(filter);
}

bool SelectAllOnFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
        m_clickedIn = true;
    } else if (watched == m_edit && event->type() == QEvent::MouseButtonRelease && m_clickedIn) {
        // The press has placed the cursor by now; selecting on release keeps it from undoing this.
        m_clickedIn = false;
        if (!m_edit->hasSelectedText())
            m_field->selectAll();
    } else if (watched == m_field && event->type() == QEvent::FocusOut) {
        m_clickedIn = false;
    }
    // Returning false lets every event reach its widget unchanged.
    return false;
}
