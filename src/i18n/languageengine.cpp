/*
 * Builds the list of interface languages once, with Czech at index 0 and the readable language
 * files of the folder after it, and answers texts for the current index. m_files runs beside
 * m_languages shifted by one, so a file's data is read at m_current - 1, and only when m_current
 * is above 0. The engine constructed last is published through active() until it is destroyed.
 */
#include "languageengine.h"

#include "placeholders.h"
#include "windowtexts.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// Each constructor sets this, and only the engine it points to clears it, so destroying an older
// engine leaves a newer one in place.
const LanguageEngine *activeEngine = nullptr;

// Translations that would blank a caption or break a message are left out, so that the Czech
// text shows instead.
void dropUnusableTexts(LanguageFile &file)
{
    for (auto it = file.texts.begin(); it != file.texts.end();) {
        const QString czech = WindowTexts::czech(it.key());
        // A key with no built-in Czech text is dropped as well, so a file cannot add window texts
        // the table does not have.
        if (czech.isEmpty() || !samePlaceholders(czech, it.value()))
            it = file.texts.erase(it);
        else
            ++it;
    }
}

} // namespace

LanguageEngine::LanguageEngine(const QString &programFolder, QObject *parent)
    : QObject(parent)
{
    m_languages.append({ designLanguageName(), designLanguageCode(), QString(), QString() });
    scan(QDir(programFolder).filePath(subdirectory()));
    activeEngine = this;
}

LanguageEngine::~LanguageEngine()
{
    if (activeEngine == this)
        activeEngine = nullptr;
}

const LanguageEngine *LanguageEngine::active()
{
    return activeEngine;
}

void LanguageEngine::scan(const QString &folder)
{
    const QDir dir(folder);
    QList<std::pair<Language, LanguageFile>> found;
    // By file name, so that of two files for one language the same one wins on every start.
    const QFileInfoList files = dir.entryInfoList({ QLatin1Char('*') + fileExtension() },
        QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : files) {
        std::optional<LanguageFile> file = LanguageFile::read(info.absoluteFilePath());
        if (!file)
            continue;
        const auto taken = [&](const Language &language) {
            return language.name.compare(file->name, Qt::CaseInsensitive) == 0
                || language.code == file->code;
        };
        // A file whose name or code is already taken, by Czech or by a file earlier in name order,
        // is skipped. A second "cs" file therefore never replaces the built-in language.
        if (taken(m_languages.first())
            || std::any_of(
                found.cbegin(), found.cend(), [&](const auto &f) { return taken(f.first); }))
            continue;
        dropUnusableTexts(*file);
        // Only a picture lying in the language folder itself is taken as the flag.
        QString flag;
        if (!file->flag.isEmpty()) {
            // Only the file-name part of the flag is kept, so "../x.png" is looked for as "x.png"
            // in the language folder.
            const QFileInfo picture(dir.filePath(QFileInfo(file->flag).fileName()));
            if (picture.isFile())
                flag = picture.absoluteFilePath();
        }
        found.append({ Language { file->name, file->code, info.absoluteFilePath(), flag }, *file });
    }
    // The check above leaves the names unique ignoring case, so the sorted order does not depend
    // on how the sort handles equal names.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        return a.first.name.compare(b.first.name, Qt::CaseInsensitive) < 0;
    });
    // Both lists grow together, keeping file i - 1 paired with language i.
    for (auto &[language, file] : found) {
        m_languages.append(language);
        m_files.append(std::move(file));
    }
}

QStringList LanguageEngine::languageNames() const
{
    QStringList names;
    for (const Language &language : m_languages)
        names.append(language.name);
    return names;
}

QString LanguageEngine::currentLanguage() const
{
    return m_languages.at(m_current).name;
}

QString LanguageEngine::currentLanguageISO() const
{
    return m_languages.at(m_current).code;
}

int LanguageEngine::indexOf(const QString &nameOrCode) const
{
    const QString wanted = nameOrCode.trimmed();
    if (wanted.isEmpty())
        return -1;
    // Names are tried before codes, so a language named like another language's code wins that
    // lookup.
    for (int i = 0; i < m_languages.size(); ++i) {
        if (m_languages.at(i).name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (int i = 0; i < m_languages.size(); ++i) {
        if (m_languages.at(i).code.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool LanguageEngine::setCurrentLanguage(const QString &nameOrCode)
{
    const int index = indexOf(nameOrCode);
    // Neither an unknown language nor the current one emits anything, so listeners hear only of
    // real changes.
    if (index < 0 || index == m_current)
        return false;
    m_current = index;
    emit textsChanged();
    emit languageChanged();
    return true;
}

QString LanguageEngine::getLanguageFile(const QString &isoOrLangName) const
{
    const int index = indexOf(isoOrLangName);
    return index < 0 ? QString() : m_languages.at(index).file;
}

QString LanguageEngine::text(const QString &name) const
{
    if (m_current > 0) {
        const QString translated = m_files.at(m_current - 1).texts.value(name);
        // A key the current file lacks falls back to the built-in Czech text.
        if (!translated.isEmpty())
            return translated;
    }
    return WindowTexts::czech(name);
}

QString LanguageEngine::lexiconTranslation(int number) const
{
    return m_current > 0 ? m_files.at(m_current - 1).lexicon.value(number) : QString();
}
