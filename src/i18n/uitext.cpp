/*
 * Looks up window texts in the active language engine, or in the built-in Czech table when no
 * engine is active, and falls back to the name itself.
 */
#include "uitext.h"

#include "countedtext.h"
#include "languageengine.h"
#include "windowtexts.h"

QString uiText(const QString &name)
{
    const LanguageEngine *engine = LanguageEngine::active();
    const QString text = engine ? engine->text(name) : WindowTexts::czech(name);
    return text.isEmpty() ? name : text;
}

QString uiText(const char *name)
{
    return uiText(QString::fromLatin1(name));
}

QString uiText(const char *name, int count)
{
    // The name is looked up first, so a missing name reaches countedText as the text itself.
    return countedText(uiText(name), count);
}
