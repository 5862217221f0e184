/*
 * Holds the report engine's texts for the whole program. A fixed index over the built-in entries
 * sits beside a changeable state of loaded texts, and every lookup checks the loaded texts first.
 * readFile parses one XML file into name and text pairs. loadFile filters those pairs by place
 * markers and merges them into the state, and nastavreportlng loads a language folder's files in
 * order. useBuiltIn drops everything loaded and chooses Czech or English; it and each successful
 * load raise the generation counter.
 */
#include "reporttexts.h"

#include "placeholders.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Both maps hold indices into entries(). When a key repeats, the later entry wins, because insert
// replaces the earlier value.
struct Table
{
    QHash<QString, int> byName;
    QHash<QString, int> bySource; // context + '\n' + Czech text
};

const Table &table()
{
    // The lambda runs once, on the first lookup, and reads entries() as it stands then.
    static const Table built = [] {
        Table t;
        const QList<ReportTexts::Entry> &entries = ReportTexts::entries();
        for (int i = 0; i < entries.size(); ++i) {
            t.byName.insert(entries.at(i).name, i);
            t.bySource.insert(entries.at(i).context + u'\n' + entries.at(i).czech, i);
        }
        return t;
    }();
    return built;
}

// The one table of the program: the built-in language and what files have loaded over it.
struct State
{
    // Raised by useBuiltIn and by every loadFile that reads its file.
    int generation = 0;
    bool english = false;
    // Loaded texts by name, including names that the built-in table does not have. text() consults
    // this map before the table.
    QHash<QString, QString> loaded;
};

State &state()
{
    static State current;
    return current;
}

QString builtIn(int index)
{
    const ReportTexts::Entry &entry = ReportTexts::entries().at(index);
    return state().english ? entry.english : entry.czech;
}

} // namespace

std::optional<QHash<QString, QString>> ReportTexts::readFile(const QString &path)
{
    QFile file(path);
    // A file larger than maxFileSize is refused before any of it is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > ReportTexts::maxFileSize)
        return std::nullopt;
    // Reading one byte past the limit catches a file that grew after the size check.
    const QByteArray bytes = file.read(ReportTexts::maxFileSize + 1);
    if (bytes.size() > ReportTexts::maxFileSize)
        return std::nullopt;

    QXmlStreamReader xml(bytes);
    QHash<QString, QString> texts;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A document type declaration is where entity tricks live; the format needs none.
        if (token == QXmlStreamReader::DTD)
            return std::nullopt;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // The first element must be resources; any other first element refuses the whole file.
        if (!sawRoot) {
            if (xml.name() != u"resources")
                return std::nullopt;
            sawRoot = true;
            continue;
        }
        // Skipping the element also skips everything inside it, so a text element nested in
        // another element is ignored.
        if (xml.name() != u"text") {
            xml.skipCurrentElement();
            continue;
        }
        const QString name = xml.attributes().value(QLatin1StringView("name")).toString().trimmed();
        // Text inside child elements is included. Name and text are trimmed, an empty one drops
        // the pair, and a repeated name keeps its last text.
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        if (!name.isEmpty() && !text.isEmpty())
            texts.insert(name, text);
    }
    // An empty file, or one with no element at all, never sets sawRoot and is refused.
    if (xml.hasError() || !sawRoot)
        return std::nullopt;
    return texts;
}

int ReportTexts::generation()
{
    return state().generation;
}

QStringList ReportTexts::languageFiles()
{
    return { QStringLiteral("frxrcDesgn.xml"), QStringLiteral("frxrcClass.xml"),
        QStringLiteral("frxrcExports.xml"), QStringLiteral("frxrcInsp.xml") };
}

QString ReportTexts::text(const QString &name)
{
    const QString loaded = state().loaded.value(name);
    // An empty loaded text counts as absent, though readFile never stores one.
    if (!loaded.isEmpty())
        return loaded;
    const int index = table().byName.value(name, -1);
    return index < 0 ? QString() : builtIn(index);
}

QString ReportTexts::translate(const QString &context, const QString &czech)
{
    // For example, context PreviewWindow with "Tisk" finds the index of preview.print. The result
    // is then that name's current text, whether loaded or built in.
    const int index = table().bySource.value(context + u'\n' + czech, -1);
    return index < 0 ? QString() : text(entries().at(index).name);
}

bool ReportTexts::useBuiltIn(const QString &code)
{
    // Codes are compared exactly, so "EN" or "cs_CZ" change nothing.
    if (code != u"cs" && code != u"en")
        return false;
    state().english = code == u"en";
    state().loaded.clear();
    ++state().generation;
    return true;
}

bool ReportTexts::loadFile(const QString &path)
{
    const std::optional<QHash<QString, QString>> texts = readFile(path);
    if (!texts)
        return false;
    for (auto it = texts->cbegin(); it != texts->cend(); ++it) {
        const int index = table().byName.value(it.key(), -1);
        // Only names that the built-in table knows are checked, and an unknown name is stored as
        // it is. Against "Strana %1", the translation "Page" is left out and "Page %1" is kept.
        if (index >= 0 && !samePlaceholders(entries().at(index).czech, it.value()))
            continue;
        state().loaded.insert(it.key(), it.value());
    }
    // Raised even when every text of the file was left out.
    ++state().generation;
    return true;
}

void ReportTexts::nastavreportlng(const QString &programFolder, const QString &lngisocode)
{
    // The code becomes a folder name: letters only, so that it cannot lead out of lngs/report/.
    static const QRegularExpression code(QStringLiteral("^[A-Za-z]{2,3}$"));
    if (!code.match(lngisocode).hasMatch())
        return;
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("lngs/report/") + lngisocode));
    const QStringList files = languageFiles();
    // Without the first file, no file is loaded. A later file that is missing only makes its own
    // loadFile return false.
    if (!QFile::exists(folder.filePath(files.first())))
        return;
    for (const QString &file : files)
        loadFile(folder.filePath(file));
}
