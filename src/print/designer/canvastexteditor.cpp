/*
 * An in-place text editor. It takes CR LF text in as LF lines. Enter, Esc and losing focus all end
 * in finish(), which emits finished at most once, so a commit by Enter followed by a loss of focus
 * does not report twice.
 */
#include "canvastexteditor.h"

#include <QKeyEvent>

CanvasTextEditor::CanvasTextEditor(const QString &text, QWidget *parent)
    : QPlainTextEdit(parent)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(lines);
    setFrameShape(QFrame::Box);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    // The whole text starts selected, so typing replaces it.
    selectAll();
}

void CanvasTextEditor::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        finish(true);
        return;
    }
    if (enter) {
        // Shift+Enter inserts the line break itself rather than passing the key to the base class.
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        finish(false);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CanvasTextEditor::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A context menu of the editor itself takes the focus for a moment.
    if (event->reason() != Qt::PopupFocusReason)
        finish(true);
}

void CanvasTextEditor::finish(bool commit)
{
    // m_done guards the single emission; after the first call, every later call does nothing.
    if (m_done)
        return;
    m_done = true;
    emit finished(commit);
}
