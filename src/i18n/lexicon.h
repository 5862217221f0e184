#pragma once

#include <QString>

// The numbered message catalogue. Texts are fetched by number at the moment they are shown.
class Lexicon
{
public:
    // Entry numbers used by the program.
    enum Entry {
        Error = 0,
        Warning = 1,
        Information = 2,
        Question = 3,
        CannotConnect = 6,
        CannotCreateDatabase = 7,
        UpdateFound = 13,
        UpdateInstallQuestion = 14,
        UpdateExists = 15,
        UpToDate = 16,
        UpdateCheckFailed = 17,
        FileMissing = 19,
        DeletePreviousItems = 20,
        VktTemplateMissing = 21,
        CannotContinue = 22,
        EnterCount = 23,
        FaultySyntax = 24,
        DeleteSelectedItems = 26,
        StatusHint = 27,
        DesignerHint = 28,
        ProgramName = 29,
    };

    // The entry in the current language; empty for a number outside the catalogue.
    QString getItem(int number) const;

    // The name of the language the program is designed in.
    static QString designLanguageName() { return QStringLiteral("čeština"); }
    QString currentLanguage() const { return designLanguageName(); }
};
