#include "lexicon.h"

#include <QHash>

namespace {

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
    return czechTexts().value(number);
}
