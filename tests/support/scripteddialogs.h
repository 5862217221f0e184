#pragma once

#include "dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

// Dialogs for tests: records every dialog that the program shows and answers from queues.
// A dialog asked for with no scripted answer is recorded as unanswered and cancelled.
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind { Message, Question, Input, OpenFile, SaveFile, Choice };
    struct Shown
    {
        Kind kind;
        QString caption;
        QString text;
        Icon icon = Icon::None;
        bool defaultYes = false;
        QString value; // the input box's initial value, the file dialog's filter
    };

    QQueue<bool> questionAnswers;
    QQueue<Choice> choiceAnswers; // Yes/No/Cancel questions
    QQueue<std::optional<QString>> inputAnswers;
    QQueue<QString> fileAnswers;

    QList<Shown> shown;
    int unanswered = 0;

    void message(const QString &caption, const QString &text, Icon icon) override;
    bool question(const QString &caption, const QString &text, Icon icon, bool defaultYes) override;
    Choice questionWithCancel(const QString &caption, const QString &text) override;
    std::optional<QString> inputText(
        const QString &caption, const QString &prompt, const QString &value) override;
    QString openFile(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &caption, const QString &folder, const QString &filter,
        const QString &defaultSuffix) override;

    // The texts of all messages shown so far, in order.
    QStringList messageTexts() const;
};
