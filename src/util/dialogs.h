#pragma once

#include <QString>
#include <optional>

// Every message box, question, input box and file dialog of the program goes through this
// interface. The window shows real dialogs; tests answer from a script and check what was shown.
class Dialogs
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Choice { Yes, No, Cancel };

    virtual ~Dialogs();

    // A message with an OK button.
    virtual void message(const QString &caption, const QString &text, Icon icon) = 0;
    // A question with the buttons Yes and No; true for Yes. defaultYes picks the default button.
    virtual bool question(const QString &caption, const QString &text, Icon icon, bool defaultYes)
        = 0;
    // A question with the buttons Yes, No and Cancel ("Ano", "Ne", "Storno"), such as whether to
    // save changes before a window closes; Cancel when the box is closed. Yes is the default.
    virtual Choice questionWithCancel(const QString &caption, const QString &text);
    // An input box with caption, prompt and an editable value; nothing when cancelled.
    virtual std::optional<QString> inputText(
        const QString &caption, const QString &prompt, const QString &value)
        = 0;
    // A file to open or to save; empty when cancelled. filter as in Qt ("Text (*.txt)").
    virtual QString openFile(const QString &caption, const QString &folder, const QString &filter)
        = 0;
    virtual QString saveFile(const QString &caption, const QString &folder, const QString &filter,
        const QString &defaultSuffix)
        = 0;
};
