/*
 * Chooses the start-up language from the stored lng value or the system's code. It remembers a
 * stored value that names no language, so that valueToStore writes it back. Any later
 * languageChanged forgets it.
 */
#include "languagesetting.h"

#include "languageengine.h"

namespace {

// Uses the same lookup as the engine, trying names first and then codes, ignoring case; the result
// is empty when nothing matches.
QString nameOf(const LanguageEngine &engine, const QString &nameOrCode)
{
    const QString wanted = nameOrCode.trimmed();
    for (const Language &language : engine.languages()) {
        if (language.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return language.name;
    }
    for (const Language &language : engine.languages()) {
        if (language.code.compare(wanted, Qt::CaseInsensitive) == 0)
            return language.name;
    }
    return QString();
}

} // namespace

LanguageSetting::LanguageSetting(LanguageEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
    connect(&engine, &LanguageEngine::languageChanged, this, [this] { m_unresolved.clear(); });
}

QString LanguageSetting::choose(
    const LanguageEngine &engine, const QString &storedLng, const QString &systemLanguageCode)
{
    if (!storedLng.trimmed().isEmpty()) {
        const QString stored = nameOf(engine, storedLng);
        return stored.isEmpty() ? LanguageEngine::designLanguageName() : stored;
    }
    const QString code = systemLanguageCode.trimmed();
    // getLanguageFile is empty for Czech itself, so a system code "cs" still reaches the design
    // name below.
    if (!code.isEmpty() && !engine.getLanguageFile(code).isEmpty())
        return nameOf(engine, code);
    return LanguageEngine::designLanguageName();
}

void LanguageSetting::startUp(const QString &storedLng, const QString &systemLanguageCode)
{
    m_engine.setCurrentLanguage(choose(m_engine, storedLng, systemLanguageCode));
    // This is set after the switch, because the languageChanged the switch emits clears
    // m_unresolved.
    m_unresolved = !storedLng.trimmed().isEmpty() && nameOf(m_engine, storedLng).isEmpty()
        ? storedLng
        : QString();
}

QString LanguageSetting::valueToStore() const
{
    return m_unresolved.isEmpty() ? m_engine.currentLanguage() : m_unresolved;
}
