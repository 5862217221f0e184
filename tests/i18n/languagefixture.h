#pragma once

#include "programfolder.h"

#include <QByteArray>
#include <QString>

// A language file as a shop would write it: the signature, the language's name and code, then
// the given lines of the sections [texts] and [lexicon].
inline QByteArray languageFile(const QByteArray &name, const QByteArray &code,
    const QByteArray &texts = QByteArray(), const QByteArray &lexicon = QByteArray())
{
    return "LANGUAGE_FILE\n[language]\nname=" + name + "\ncode=" + code + "\n[texts]\n" + texts
        + "\n[lexicon]\n" + lexicon + "\n";
}

// Puts a language file into the language folder of a program folder.
inline QString addLanguage(
    const ProgramFolder &folder, const QString &fileName, const QByteArray &bytes)
{
    return folder.write(QStringLiteral("lngs/") + fileName, bytes);
}
