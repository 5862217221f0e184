#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The interface texts of the report engine (preview, designer, export dialogs, the engine's
// messages): one table for the whole program, by name, with Czech and English built in. Loading
// a language's XML files adds texts to the table or replaces them; loads are cumulative.
// the README ("Translating lemmik") describes the XML for translators.
class ReportTexts
{
public:
    struct Entry
    {
        QString name;
        // Where the engine's code writes the Czech text: its translation context and the text.
        QString context;
        QString czech;
        QString english;
    };

    static constexpr qint64 maxFileSize = 4 * 1024 * 1024;
    // The files of a language folder, in the order in which they are loaded; the first one
    // decides whether the language has report texts at all.
    static QStringList languageFiles();

    static const QList<Entry> &entries();

    // The current text of a name: the last text loaded for it, else the built-in one; empty for
    // a name that neither a file nor the table knows.
    static QString text(const QString &name);
    // The current text for a Czech text that the engine's code translates in context; null when
    // the table has no such text.
    static QString translate(const QString &context, const QString &czech);

    // Grows with every load and every return to a built-in language, so that a window that
    // keeps texts made from the table knows when to make them again.
    static int generation();

    // Forgets every loaded text and falls back on a built-in language, "cs" or "en"; false (and
    // nothing changes) for any other code.
    static bool useBuiltIn(const QString &code);
    // Adds the texts of one XML file or replaces texts of the same name. A missing, oversized or
    // malformed file (or one with a document type declaration) changes nothing and gives false.
    // A text that would lose or gain a place marker (%1) against the Czech one is left out.
    static bool loadFile(const QString &path);
    // The texts of one XML file by name, as loadFile takes them; nothing for a file that
    // loadFile refuses.
    static std::optional<QHash<QString, QString>> readFile(const QString &path);
    // Loads the texts of language lngisocode from programFolder + "lngs/report/<code>/": the
    // four files in order when the first exists, else nothing at all. An empty code does nothing.
    static void nastavreportlng(const QString &programFolder, const QString &lngisocode);
};
