#pragma once

#include <QWidget>

class QPlainTextEdit;
class TemplateDocument;

// The tab with the template's script (ScriptText.Text of the report), as plain text. The program
// never runs a script: it is kept so that a template brought from elsewhere loses nothing, and
// saved as it was written. What is typed becomes one undoable change when the editor loses the
// focus or commit() is called (the window does that before it saves or previews).
class ScriptEditor : public QWidget
{
    Q_OBJECT
public:
    explicit ScriptEditor(TemplateDocument &document, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_edit; }

public slots:
    // Writes what was typed since the last commit to the document; nothing when it is unchanged.
    void commit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the document's script, unless typing is under way.
    void reload();

    TemplateDocument &m_document;
    QPlainTextEdit *m_edit;
    QString m_shown; // the script as last shown or committed, with "\n" line ends
};
