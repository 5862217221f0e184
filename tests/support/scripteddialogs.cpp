/*
 * Each dialog appends a Shown record of its kind and arguments to shown. A dialog that asks
 * something then takes the next answer from its kind's queue. An empty queue adds one to
 * unanswered and gives a refusal: false, Cancel, no text or an empty path. Open and save dialogs
 * draw from the same fileAnswers queue, so a test queues their answers in the order the dialogs
 * appear.
 */
#include "scripteddialogs.h"

void ScriptedDialogs::message(const QString &caption, const QString &text, Icon icon)
{
    shown.append({ Kind::Message, caption, text, icon, false, {} });
}

bool ScriptedDialogs::question(
    const QString &caption, const QString &text, Icon icon, bool defaultYes)
{
    shown.append({ Kind::Question, caption, text, icon, defaultYes, {} });
    if (questionAnswers.isEmpty()) {
        ++unanswered;
        return false;
    }
    return questionAnswers.dequeue();
}

Dialogs::Choice ScriptedDialogs::questionWithCancel(const QString &caption, const QString &text)
{
    // Recorded with the question icon and defaultYes set to true, because this call takes neither.
    shown.append({ Kind::Choice, caption, text, Icon::Question, true, {} });
    if (choiceAnswers.isEmpty()) {
        ++unanswered;
        return Choice::Cancel;
    }
    return choiceAnswers.dequeue();
}

std::optional<QString> ScriptedDialogs::inputText(
    const QString &caption, const QString &prompt, const QString &value)
{
    shown.append({ Kind::Input, caption, prompt, Icon::None, false, value });
    if (inputAnswers.isEmpty()) {
        ++unanswered;
        return std::nullopt;
    }
    return inputAnswers.dequeue();
}

// The folder argument is not recorded; the filter is kept in value.
QString ScriptedDialogs::openFile(const QString &caption, const QString &, const QString &filter)
{
    shown.append({ Kind::OpenFile, caption, {}, Icon::None, false, filter });
    if (fileAnswers.isEmpty()) {
        ++unanswered;
        return {};
    }
    return fileAnswers.dequeue();
}

QString ScriptedDialogs::saveFile(
    const QString &caption, const QString &, const QString &filter, const QString &)
{
    shown.append({ Kind::SaveFile, caption, {}, Icon::None, false, filter });
    if (fileAnswers.isEmpty()) {
        ++unanswered;
        return {};
    }
    return fileAnswers.dequeue();
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const Shown &s : shown) {
        if (s.kind == Kind::Message)
            texts << s.text;
    }
    return texts;
}
