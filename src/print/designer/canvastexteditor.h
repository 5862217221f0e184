#pragma once

#include <QPlainTextEdit>

// The in-place editor of a text object's text, laid over the object on the canvas. Enter (or
// leaving the editor) keeps the text, Shift+Enter starts a new line, Esc throws the edit away.
// Says which once.
class CanvasTextEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CanvasTextEditor(const QString &text, QWidget *parent = nullptr);

signals:
    void finished(bool commit);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void finish(bool commit);
    bool m_done = false;
};
