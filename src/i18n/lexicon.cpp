/*
 * Holds the built-in Czech catalogue and asks the engine, when one is set, for the current
 * language's version of an entry. The Czech table decides which numbers exist: a translation is
 * looked up only for a number that has Czech text.
 */
#include "lexicon.h"

#include "languageengine.h"

#include <QHash>
#include <algorithm>

namespace {

// Built once on first use. The numbers have gaps, and a gap such as 4 gives an empty text.
const QHash<int, QString> &czechTexts()
{
    static const QHash<int, QString> texts = {
        { 0, QStringLiteral("chyba") },
        { 1, QStringLiteral("varování") },
        { 2, QStringLiteral("informace") },
        { 3, QStringLiteral("otázka") },
        { 6, QStringLiteral("Nelze se připojit k databázi.") },
        { 7,
            QStringLiteral("Databáze sms neexistuje a nepodařilo se ji vytvořit automaticky, nelze "
                           "pokračovat.") },
        { 13, QStringLiteral("Byla nalezena aktualizace") },
        { 14, QStringLiteral("Přejete si aktualizaci nainstalovat ?") },
        { 15, QStringLiteral("existuje aktualizace") },
        { 16, QStringLiteral("Používáte aktuální verzi.") },
        { 17, QStringLiteral("Aktualizaci se nepodařilo ověřit.") },
        { 19, QStringLiteral("Soubor neexistuje") },
        { 20, QStringLiteral("Chcete smazat předchozí položky v seznamu ?") },
        { 21,
            QStringLiteral("Tento soubor vypadá jako export z Vekta SQL ale konfigurační soubor "
                           "pro import nebyl nalezen !") },
        { 22, QStringLiteral("nelze pokračovat") },
        { 23, QStringLiteral("Zadejte počet:") },
        { 24, QStringLiteral("Tento soubor má vadný syntax, operace bude ukončena.") },
        { 26, QStringLiteral("Opravdu vymazat vybrané položky ?") },
        { 27, QStringLiteral("Dvojklikem na řádek v tabulce položku seznamu znovu upravíte.") },
        { 28,
            QStringLiteral("Tiskové sestavy se upravují v návrháři tiskových sestav, ten se otevře "
                           "dvojklikem na sestavu v seznamu níže. Je možné si vytvořit libovolné "
                           "množství sestav, které se pak budou nabízet na záložce lemmik.") },
        { 29, QStringLiteral("lemmik") },
    };
    return texts;
}

} // namespace

QString Lexicon::getItem(int number) const
{
    const QString czech = czechItem(number);
    // A number without Czech text returns empty even when the language file translates it. Without
    // an engine, the Czech text is the answer.
    if (czech.isEmpty() || !m_engine)
        return czech;
    const QString translated = m_engine->lexiconTranslation(number);
    // The engine answers empty both for Czech and for an entry the file lacks, and both cases fall
    // back to the Czech text.
    return translated.isEmpty() ? czech : translated;
}

QString Lexicon::czechItem(int number)
{
    return czechTexts().value(number);
}

QList<int> Lexicon::numbers()
{
    // QHash returns its keys in no fixed order, hence the sort.
    QList<int> numbers = czechTexts().keys();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QString Lexicon::designLanguageName()
{
    return LanguageEngine::designLanguageName();
}

QString Lexicon::currentLanguage() const
{
    // Without an engine, the program is taken to be in the design language.
    return m_engine ? m_engine->currentLanguage() : designLanguageName();
}
