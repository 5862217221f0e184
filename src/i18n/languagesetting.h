#pragma once

#include <QObject>
#include <QString>

class LanguageEngine;

// The key lng of the settings file: the language chosen at start-up, and the value written back
// at close. A stored value that names no language on offer (its file was removed, or the value
// is garbled) leaves the program in Czech without a message, and is written back unchanged
// until the user switches to another language, so that putting the file back restores it.
class LanguageSetting : public QObject
{
    Q_OBJECT
public:
    explicit LanguageSetting(LanguageEngine &engine, QObject *parent = nullptr);

    // The language for start-up, by name: the stored value when it names a language on offer;
    // Czech when it names none; when it is empty, the language of the system's ISO 639 code
    // when a language file exists for it, else Czech.
    static QString choose(
        const LanguageEngine &engine, const QString &storedLng, const QString &systemLanguageCode);
    // Chooses as above and switches the engine (which announces a change only when the choice
    // is not Czech).
    void startUp(const QString &storedLng, const QString &systemLanguageCode);
    // What to write to lng at close.
    QString valueToStore() const;

private:
    LanguageEngine &m_engine;
    QString m_unresolved;
};
