#pragma once

#include <QList>
#include <QString>

class LanguageEngine;

// The numbered message catalogue. Texts are fetched by number at the moment they are shown, in
// the current language of the engine it is connected to (Czech when it has none).
class Lexicon
{
public:
    Lexicon() = default;
    explicit Lexicon(const LanguageEngine *engine)
        : m_engine(engine)
    { }
    void setEngine(const LanguageEngine *engine) { m_engine = engine; }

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

    // The entry in the current language: the current language file's translation, else the
    // Czech text; empty for a number outside the catalogue.
    QString getItem(int number) const;

    // The built-in Czech entry; empty for a number outside the catalogue.
    static QString czechItem(int number);
    // The numbers of the catalogue, ascending.
    static QList<int> numbers();

    // The name of the language the program is designed in.
    static QString designLanguageName();
    // The name of the current language.
    QString currentLanguage() const;

private:
    const LanguageEngine *m_engine = nullptr;
};
