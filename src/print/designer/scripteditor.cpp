/*
 * Keeps a plain-text editor and the report's script in step. reload copies the script in with "\n"
 * line ends whenever the document changes. commit writes the typed text back through one apply
 * step when the editor loses the focus. m_shown holds the text last loaded or committed, and both
 * use it to tell whether the user has typed something that is not yet committed.
 */
#include "scripteditor.h"

#include "designertexts.h"
#include "templatedocument.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Turns CR LF and lone CR into LF, the form in which m_shown is compared with the editor's text.
QString withNewlines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

ScriptEditor::ScriptEditor(TemplateDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_edit(new QPlainTextEdit(this))
{
    m_edit->setObjectName(QStringLiteral("scriptText"));
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The filter catches the editor losing focus, which triggers commit.
    m_edit->installEventFilter(this);

    auto *note = new QLabel(designerText("script.note"), this);
    note->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(m_edit, 1);

    connect(&m_document, &TemplateDocument::changed, this, &ScriptEditor::reload);
    reload();
}

void ScriptEditor::reload()
{
    // Typing not yet committed is kept; it becomes a change of its own when committed.
    if (m_edit->toPlainText() != m_shown)
        return;
    m_shown = withNewlines(m_document.report().script);
    m_edit->setPlainText(m_shown);
}

void ScriptEditor::commit()
{
    const QString typed = m_edit->toPlainText();
    if (typed == m_shown)
        return;
    // The file keeps the line ends it had; a new script gets the format's CR LF.
    const QString before = m_document.report().script;
    QString script = typed;
    if (before.contains(QLatin1String("\r\n")) || !before.contains(u'\n'))
        script.replace(u'\n', QLatin1String("\r\n"));
    // m_shown is set before apply, so a changed signal raised during apply makes reload see no
    // pending typing and show the committed script.
    m_shown = typed;
    m_document.apply(designerText("step.script"),
        [&](Fr3Document &tree) { return tree.setAttribute({}, u"ScriptText.Text", script); });
}

bool ScriptEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Commits first, then lets the base filter handle the event as usual; the focus event is not
    // swallowed.
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        commit();
    return QWidget::eventFilter(watched, event);
}
