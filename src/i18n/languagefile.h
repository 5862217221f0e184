#pragma once

#include <QHash>
#include <QString>
#include <optional>

// The content of one language file of the folder lngs/: a UTF-8 text file that begins with
// "LANGUAGE_FILE", then sections [language] (name, code, flag), [texts] (window texts by
// objectName.property) and [lexicon] (catalogue entries by number). the README ("Translating
// lemmik") describes the format for translators.
struct LanguageFile
{
    // Larger files are not read at all: no translation comes near this size.
    static constexpr qint64 maxSize = 4 * 1024 * 1024;
    static QByteArray signature() { return QByteArrayLiteral("LANGUAGE_FILE"); }

    // The language of a file, or nothing when the file cannot be offered as a language: missing,
    // too large, without the signature, or without a name or a two-letter code. A damaged line
    // (invalid UTF-8, no "=", an empty value) is skipped, so that its text stays Czech.
    static std::optional<LanguageFile> read(const QString &path);
    static std::optional<LanguageFile> parse(const QByteArray &bytes);

    QString name;
    QString code;
    QString flag; // a picture's file name in the language folder, as written in the file
    QHash<QString, QString> texts;
    QHash<int, QString> lexicon;
};
