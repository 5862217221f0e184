#pragma once

#include "language.h"
#include "languagefile.h"

#include <QList>
#include <QObject>
#include <QString>

// The interface language of the program: the built-in design language (Czech) and every valid
// language file of the folder lngs/ in the program folder. It answers the window texts and the
// catalogue translations of the current language, and announces every change of language.
class LanguageEngine : public QObject
{
    Q_OBJECT
public:
    // Reads the language folder of programFolder (the folder ends with "/").
    explicit LanguageEngine(const QString &programFolder, QObject *parent = nullptr);
    ~LanguageEngine() override;

    static QString designLanguageName() { return QStringLiteral("čeština"); }
    static QString designLanguageCode() { return QStringLiteral("cs"); }
    static QString subdirectory() { return QStringLiteral("lngs"); }
    static QString fileExtension() { return QStringLiteral(".lng"); }

    // The engine the window texts come from (uiText); the one created last.
    static const LanguageEngine *active();

    // The languages on offer: the design language first, then the files' languages by name.
    const QList<Language> &languages() const { return m_languages; }
    QStringList languageNames() const;

    QString currentLanguage() const;
    QString currentLanguageISO() const;
    // Switches to the language with this name or code (case does not matter). When it names
    // another language on offer, textsChanged and then languageChanged are emitted and true is
    // returned; when it names the current language or none on offer, nothing happens.
    bool setCurrentLanguage(const QString &nameOrCode);

    // The path of the language file of the language with this code or name; empty when no file
    // on offer has it (always for the design language, which has no file).
    QString getLanguageFile(const QString &isoOrLangName) const;

    // A window text of the current language: the file's translation, else the built-in Czech,
    // else an empty text for a name that is not in the table.
    QString text(const QString &name) const;
    // The current file's translation of a catalogue entry; empty when it has none.
    QString lexiconTranslation(int number) const;

signals:
    // First signal of a change: the language clients put the new texts on their windows.
    void textsChanged();
    // Second signal of a change, after every client: the program adapts what no client covers.
    void languageChanged();

private:
    int indexOf(const QString &nameOrCode) const;
    void scan(const QString &folder);

    QList<Language> m_languages;
    QList<LanguageFile>
        m_files; // beside m_languages, from index 1 on; the design language has none
    int m_current = 0;
};
