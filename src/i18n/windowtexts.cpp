/*
 * Defines the built-in Czech window texts and two lookups over them. makeEntries builds the list
 * once through entries(), and czechByName indexes it by name for czech and contains. Entries made
 * with widget carry the flag that LanguageClient needs to put them on widgets by objectName and
 * property. Entries made with other are left for code that asks for them by name.
 */
#include "windowtexts.h"

#include <QHash>

namespace {

// The order here is the order in which LanguageClient applies one object's settings.
QList<WindowTexts::Entry> makeEntries()
{
    // The third field marks a widget text, and LanguageClient skips entries without it. Names must
    // be Latin-1; the Czech texts are UTF-8.
    const auto widget = [](const char *name, const char *czech) {
        return WindowTexts::Entry { QString::fromLatin1(name), QString::fromUtf8(czech), true };
    };
    // Names such as "serverhostle.label" or "serverlistf.title", made with other, are never put on
    // a widget automatically, even though they have the object.property form.
    const auto other = [](const char *name, const char *czech) {
        return WindowTexts::Entry { QString::fromLatin1(name), QString::fromUtf8(czech), false };
    };
    // Place markers may appear out of order, as in status.listLoaded (%2 before %1).
    // clearList.count keeps its forms in one string split by |, for uiText with a count.
    return {
        widget("Form1.windowTitle", "Lemmik (nejen) na zboží"),
        widget("pc1.tab0", "lemmik"),
        widget("pc1.tab1", "nastavení"),
        widget("pc1.tab2", "info"),

        // The labels tab: the item editor, its buttons, the template list, the grid and its menu.
        widget("popisl.text",
            "Tady vytvoříme seznam k tisku, kolonky které nechceme, necháme prázdné."),
        widget("kodle.label", "kód zboží:"),
        widget("nazevle.label", "název:"),
        widget("cenal.text", "cena [číslo]"),
        widget("pocetspin.label", "počet"),
        widget("text1le.label", "text1"),
        widget("text2le.label", "text2"),
        widget("text3le.label", "text3"),
        widget("text4le.label", "text4"),
        widget("text4l.text", "text5 (více řádků)"),
        widget("pridatb.text", "přidat/vložit jako nové"),
        widget("ulozitb.text", "uložit/aktualizovat"),
        widget("vymazatb.text", "vymazat seznam"),
        widget("importcsvb.text", "importovat csv"),
        widget("ulozitseznamb.text", "uložit seznam"),
        widget("nacistseznamb.text", "načíst seznam"),
        widget("flb1.label", "tisknout sestavu (dvojklik)"),
        widget("DBGrid1.column0", "id"),
        widget("DBGrid1.column1", "kód"),
        widget("DBGrid1.column2", "kods"),
        widget("DBGrid1.column3", "název"),
        widget("DBGrid1.column4", "cena"),
        widget("DBGrid1.column5", "text1"),
        widget("DBGrid1.column6", "text2"),
        widget("DBGrid1.column7", "text3"),
        widget("DBGrid1.column8", "text4"),
        widget("DBGrid1.column9", "text5"),
        widget("vymazatpoloku1.text", "vymazat"),
        widget("zruitazen1.text", "zrušit řazení"),
        widget("naplnitsloupechodnotami1.text", "naplnit sloupec hodnotami"),

        // The settings tab.
        widget("najitle.label", "při importu najít"),
        widget("nahraditle.label", "a nahradit za"),
        widget("najitle1.label", "při importu najít"),
        widget("nahraditle1.label", "a nahradit za"),
        widget("moneys3gb.title", "Money S3"),
        widget("replacecenachb.text",
            "nahradit při importu z Money S3 u ceny desetinnou tečku čárkou"),
        widget("dialogmoneychb.text", "zobrazovat potvrzovací dialog na počty ks"),
        widget("poctyskladchb.text", "při importu ze skladu brát počty ks dle stavu zásob"),
        widget("poctyprijemchb.text", "při importu z příjemky nebo převodky brát počty z dokladu"),
        widget("noveverzechb.text", "povolit zjišťování nových verzí"),
        widget("jazykl.text", "jazyk"),
        widget("specznakle.label", "speciální znak, oddělovač pro čárový kód"),

        // The info tab.
        widget("infol.text", "lemmik – tisk cenovek, etiket, visaček a vizitek ze seznamu zboží."),
        widget("verzevl.caption", "verze"),
        widget("overitab.text", "ověřit aktualizaci"),
        widget("autorvl.text", "kontakt:"),

        // Texts the window's code shows itself.
        other("dialogs.yes", "Ano"),
        other("dialogs.no", "Ne"),
        other("dialogs.cancel", "Storno"),
        other("status.importProgress", "Import: %1 z %2 …"),
        other("status.added", "Přidáno do seznamu: %1 × „%2“."),
        other("status.countKept", "Počet %1 zůstává nastaven i pro další položku."),
        other("status.countCorrected",
            "Počet %1 nelze použít: najednou lze přidat %2 až %3 kusů. Počet je teď %4."),
        other("status.listLoaded", "Ze souboru %2 načteno položek: %1."),
        other("settings.saveFailed", "Nastavení se nepodařilo uložit do souboru %1: %2"),
        other("reports.folderMissing", "Složka se šablonami %1 neexistuje."),

        // Label stock: where printing starts on a sheet, copies from a field, calibration.
        widget("zacatekspin.label", "začít od štítku"),
        widget("kopiecb.label", "počet štítků z pole"),
        widget("kopiecb.item0", "jeden na položku"),
        // Printing only what changed: the labels' history, the filter and its marks.
        widget("zmenenechb.text", "jen změněné od posledního tisku"),
        widget("tiskcb.label", "tisknout"),
        widget("tiskcb.item0", "celý seznam"),
        widget("tiskcb.item1", "vybrané řádky"),
        widget("tiskcb.item2", "jen změněné"),
        widget("vymazathistorii1.text", "vymazat historii tisku"),
        other("changed.offer", "Změněno %1 položek — zobrazit?"),
        other("changed.status", "Změněné položky: %1 z %2 (nové: %3)."),
        other("changed.statusNoCode", "Změněné položky: %1 z %2 (nové: %3, bez kódu: %4)."),
        other("changed.noCodeNote", "Položky bez kódu nelze porovnat s vytištěnými štítky, ukazují se vždy."),
        other("changed.newMark", "nová %1"),
        other("changed.newTip", "Štítek s tímto kódem se ještě netiskl."),
        other("changed.noCodeMark", "bez kódu %1"),
        other("changed.noCodeTip", "Položka nemá kód, nelze ji porovnat s vytištěným štítkem: ukazuje se vždy."),
        other("changed.priceMark", "%1 → %2"),
        other("changed.priceTip", "Cena na posledním štítku: %1, nyní: %2."),
        other("changed.otherTip", "Název nebo text se od posledního štítku změnil."),
        other("changed.clearQuestion", "Vymazat historii tisku? Všechny položky se pak ukážou jako nové."),
        other("changed.notRecorded", "Štítky jsou vytištěné, ale historii tisku nelze uložit: %1"),
        other("changed.historyCleared", "Historie tisku je vymazána."),
        other("print.noSelection", "Nejsou vybrané žádné řádky, není co tisknout."),
        other("print.nothingChanged", "Od posledního tisku se nic nezměnilo, není co tisknout."),
        other("server.cannotUpgrade", "Seznam na serveru %1 nelze doplnit o historii tisku: %2 Spusťte program jednou pod vlastníkem databáze."),
        widget("novasablonab.text", "Nová šablona z etiket…"),
        widget("kalibraceb.text", "Kalibrace tiskárny…"),
        // The list on a database server: the settings tab's dialog and its messages.
        widget("serverb.text", "Seznam na serveru…"),
        other("serverlistf.title", "Seznam na databázovém serveru"),
        other("serverlistf.close", "Zavřít"),
        other("serverstavl.local", "Seznam je teď v tomto počítači (lemmik.mdb)."),
        other("serverstavl.server", "Seznam je teď na serveru %1."),
        other("serverhostle.label", "server:"),
        other("serverportspin.label", "port:"),
        other("serverdatabasele.label", "databáze:"),
        other("serveruserle.label", "uživatel:"),
        other("serverpasswordle.label", "heslo:"),
        other("serverpasswordle.remembered", "(uloženo)"),
        other("serversslcb.label", "šifrování (TLS):"),
        other("serversslcb.prefer", "když ho server nabízí"),
        other("serversslcb.require", "vždy"),
        other("serversslcb.verify-full", "vždy, s ověřením certifikátu serveru"),
        other("servertestb.text", "vyzkoušet spojení"),
        other("serverswitchb.text", "používat seznam na serveru"),
        other("serverlocalb.text", "používat seznam v tomto počítači"),
        other("servertoserverb.text", "zkopírovat seznam z tohoto počítače na server"),
        other("serverfromserverb.text", "zkopírovat seznam ze serveru do tohoto počítače"),
        other("server.noHost", "Zadejte název serveru."),
        other("server.testOk",
            "Spojení se serverem %1 je v pořádku; seznam na serveru má %2 položek."),
        other("server.passwordNotKept",
            "Heslo nelze bezpečně uložit, proto se nezapamatuje; program ho vezme z PGPASSWORD nebo ~/.pgpass."),
        other("server.overwriteServer",
            "Seznam na serveru už má %1 položek. Nahradit je %2 položkami z tohoto počítače?"),
        other("server.overwriteLocal",
            "Seznam v tomto počítači už má %1 položek. Nahradit je %2 položkami ze serveru?"),
        other("server.copiedToServer", "Na server bylo zkopírováno %1 položek; počty souhlasí."),
        other("server.copiedToLocal",
            "Do tohoto počítače bylo zkopírováno %1 položek; počty souhlasí."),
        other("server.copyCountsDiffer", "Kopie seznamu nesouhlasí: zdroj má %1 položek, cíl %2."),
        other("server.useLocalQuestion",
            "Pracovat zatím se seznamem v tomto počítači (lemmik.mdb)? Při odpovědi Ne se okno otevře bez seznamu; spojení se serverem zkusíte znovu na kartě nastavení."),
        other("server.listUnavailable",
            "Seznam není k dispozici: spojení se serverem se nepodařilo navázat. Zkuste ho znovu na kartě nastavení (Seznam na serveru…)."),
        other("server.rowChanged",
            "Položku „%1“ mezitím změnil někdo na jiném počítači.\n\nAno – uložit moje hodnoty (jeho změna se přepíše)\nNe – převzít jeho hodnoty (moje úpravy se zahodí)"),
        other("server.rowDeleted",
            "Položku mezitím někdo na jiném počítači smazal. Vyplněné hodnoty zůstaly v editoru; tlačítkem „přidat/vložit jako nové“ ji vložíte znovu."),
        other("server.notInThisBuild",
            "Seznam na databázovém serveru není v tomto sestavení programu k dispozici."),
        other("server.error", "Seznam na serveru %1: %2"),
        other("server.errorWithReason", "Seznam na serveru %1: %2 (%3)"),
        other("server.reason.unknownHost",
            "Název serveru %1 nelze najít (překlep v názvu, nebo počítač není v síti?)."),
        other("server.reason.refused",
            "Server %1 odmítl spojení na portu %2: databázový server tam neběží, nebo naslouchá na jiném portu."),
        other("server.reason.timeout",
            "Server %1 neodpověděl včas (je zapnutý a dostupný v síti?)."),
        other("server.reason.unreachable", "Server %1 není v síti dostupný."),
        other("server.reason.badPassword",
            "Server odmítl přihlášení: uživatel %1 nebo heslo nesouhlasí."),
        other("server.reason.noPassword",
            "Server žádá heslo uživatele %1; zadejte ho v nastavení programu."),
        other("server.reason.tlsMismatch",
            "Server a program se neshodnou na šifrování spojení (TLS): server ho nenabízí, nebo ho naopak vyžaduje."),
        other("server.reason.certificateName",
            "Certifikát serveru nepatří názvu %1; spojení nebylo navázáno."),
        other("server.reason.certificate",
            "Certifikát serveru nelze ověřit (chybí kořenový certifikát, nebo je certifikát neplatný); spojení nebylo navázáno."),
        other("server.reason.notAllowed",
            "Server nepovoluje přihlášení uživatele %1 z tohoto počítače."),
        other("server.reason.noDatabase", "Databáze %1 na serveru neexistuje."),
        other("server.reason.noRole", "Uživatel %1 na serveru neexistuje."),
        other("server.reason.lost", "Spojení se serverem %1 se přerušilo."),
        other("server.connectionLost",
            "Spojení se serverem seznamu %1 se přerušilo; rozpracovaná změna se na server nezapsala, nic z ní tam nezůstalo. (%2)"),
        other("server.databaseError", "Chyba databáze seznamu na serveru %1: %2"),
        other("server.foreignTable",
            "Databáze %1 už má tabulku seznam, kterou nezaložil tento program; seznam v ní nelze použít (nic nebylo změněno)."),
        other("server.cannotCreate", "Na serveru %1 nelze založit tabulky seznamu: %2"),
        other("server.newerSchema",
            "Seznam na serveru %1 má novější podobu (verze %2), než jakou zná tento program (verze %3). Použijte novější verzi programu; na serveru se nic nezměnilo."),
        other("server.badUri",
            "Adresa databáze „%1“ není platná; očekává se postgresql://UŽIVATEL@SERVER:PORT/DATABÁZE."),
        other("server.passwordInUri",
            "Heslo do adresy databáze nepatří (příkazový řádek vidí každý uživatel počítače); uložte ho v nastavení programu, nebo ho dejte do PGPASSWORD či ~/.pgpass."),
        other("server.badSslMode", "Neznámý způsob zabezpečení sslmode=%1."),

        // The question before the list is cleared: how many items go, by count.
        other("clearList.count",
            "Smaže se jediná položka seznamu.|Smažou se všechny %n položky.|Smaže se všech %n "
            "položek."),

        // A list file in which no line is an item.
        other("listFile.notAList",
            "Soubor %1 není seznam položek: žádný jeho řádek nemá devět polí oddělených středníkem "
            "(kód;kód2;název;cena;text1;text2;text3;text4;text5;). Seznam zůstal beze změny."),
        other("listFile.lastSemicolonMissing",
            "Řádku %1 chybí jen středník na konci: i prázdné poslední pole (text5) se uzavírá "
            "středníkem, takže řádek končí „;;“."),
        other("listFile.mostFields", "Nejvíc polí má řádek %1, a to %2."),

        // Errors of the list database.
        other("store.error", "Chyba databáze seznamu: %1"),
        other("store.errorWithCause", "Chyba databáze seznamu: %1 (%2)"),
        other("store.busy", "Databázi seznamu právě používá jiný program (nebo jiné okno lemmiku)."),
        other("store.readOnly",
            "Do databáze seznamu nelze zapisovat: soubor nebo složka programu je jen pro čtení."),
        other("store.full", "Zápis do databáze seznamu se nezdařil (je na disku místo?)."),
        other("store.cannotOpen",
            "Soubor databáze seznamu nelze otevřít ani vytvořit: složka programu je jen pro čtení "
            "nebo do ní nemáte právo zapisovat."),
        other("store.corrupt", "Soubor databáze seznamu je poškozený."),
        other("store.notCreated", "Soubor %1 se nepodařilo vytvořit."),
        other("store.notWritten", "Do souboru %1 se nepodařilo zapsat."),
        other("store.cannotRead", "Soubor %1 nelze otevřít: %2"),
        other("store.notADatabase",
            "Soubor %1 není databáze, kterou tento program umí otevřít (očekává se databáze "
            "SQLite). Soubor zůstal beze změny."),
        other("store.notOpen", "Databáze seznamu není otevřená."),
        other("store.importInsideWrite", "Import nelze spustit uprostřed jiného zápisu seznamu."),
        other("store.textTooLong", "Text pole „%1“ má %2 znaků, pole jich pojme nejvýše %3: „%4…“"),
        other("store.priceTooLarge", "Cena %1 se do pole cena nevejde (nejvýše 99999999,99)."),
        other("store.noTable", "Databáze seznamu %1 nemá tabulku seznam."),
        other("store.missingFields", "Tabulka seznam v databázi %1 nemá pole %2, seznam nelze zobrazit."),

        // The list editor's check of a code typed as an EAN-13.
        other("eanl.wrongCheckDigit",
            "Kód %1 má jako EAN-13 chybnou kontrolní číslici %2, správně má být %3: čárový kód "
            "EAN-13 se z něj nevytiskne."),
    };
}

// Built on first use from entries(). For a repeated name, insert keeps the later Czech text.
const QHash<QString, QString> &czechByName()
{
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> byName;
        for (const WindowTexts::Entry &entry : WindowTexts::entries())
            byName.insert(entry.name, entry.czech);
        return byName;
    }();
    return texts;
}

} // namespace

// A function-local static, so the list is built on the first call and lives until exit.
const QList<WindowTexts::Entry> &WindowTexts::entries()
{
    static const QList<Entry> table = makeEntries();
    return table;
}

// An unknown name gives a null QString, which uiText turns into the name itself.
QString WindowTexts::czech(const QString &name)
{
    return czechByName().value(name);
}

// Tells a name that is absent from one whose text is empty, which czech alone cannot do.
bool WindowTexts::contains(const QString &name)
{
    return czechByName().contains(name);
}
