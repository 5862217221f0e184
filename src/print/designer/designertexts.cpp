/*
 * Turns a constant array of name and text pairs into the designer's text lookup. The array is made
 * into a hash once, on first use. A lookup then tries three sources in order. First come the
 * replacements set from a language file. Next is the report text named "designer." plus the name,
 * used only when it keeps the Czech text's place markers. Last is the built-in Czech text. A
 * generation number adds the count of replacement calls to ReportTexts::generation(), so callers
 * can tell when labels they built earlier are out of date. The counted overload passes the chosen
 * text to countedText, which picks the plural form.
 */
#include "designertexts.h"

#include "countedtext.h"
#include "placeholders.h"
#include "reporttexts.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>

namespace {

// One row of the built-in table. Both members point at string literals, so the whole array can be
// constexpr and needs no code at start-up. buildTable reads name as Latin-1 and text as UTF-8.
struct Entry
{
    // The lookup key, plain ASCII such as "menu.file" or "barType.bcCodeQR". Its part before the
    // first dot decides whether isInspectorText counts it as a property-panel text.
    const char *name;
    // The Czech text as UTF-8 bytes. It may hold %1, %2 … for QString::arg and %n for a count. A
    // counted text holds its forms separated by "|".
    const char *text;
};

// clang-format off
constexpr Entry czech[] = {
    // The window
    { "window.title", "%1 – návrhář šablon" },
    { "labelStock.title", "Nová šablona z etiket" },
    { "labelStock.search", "Hledat arch nebo roli etiket:" },
    { "labelStock.searchHint", "značka, číslo výrobku nebo rozměr (70x37)" },
    { "labelStock.layout", "Rozvržení štítku:" },
    { "labelStock.layoutNamePriceEan13", "název, cena a EAN-13" },
    { "labelStock.layoutNameCode", "název a kód" },
    { "labelStock.layoutPriceOnly", "jen cena" },
    { "labelStock.layoutAddress", "adresa" },
    { "labelStock.create", "Vytvořit" },
    { "labelStock.nothingFound", "Hledání nenašlo žádný arch." },
    { "labelStock.product", "%1 %2 – %3 × %4 mm, %5 × %6" },
    { "labelStock.details", "%1\nPapír %2 × %3 mm, %4 štítků na stránku, okraj vlevo %5 mm, nahoře %6 mm." },
    { "labelStock.catalogue", "Katalog" },
    { "labelStock.custom", "Vlastní rozměry" },
    { "labelStock.picture", "Takto se arch vytiskne:" },
    { "labelStock.paper", "Papír:" },
    { "labelStock.paperOwn", "jiný (zadat rozměry)" },
    { "labelStock.paperWidth", "Šířka papíru:" },
    { "labelStock.paperHeight", "Výška papíru:" },
    { "labelStock.labelWidth", "Šířka etikety:" },
    { "labelStock.labelHeight", "Výška etikety:" },
    { "labelStock.cornerRadius", "Poloměr rohů:" },
    { "labelStock.columns", "Sloupců:" },
    { "labelStock.rows", "Řad:" },
    { "labelStock.leftOffset", "Levý okraj:" },
    { "labelStock.topOffset", "Horní okraj:" },
    { "labelStock.horizontalPitch", "Vodorovná rozteč:" },
    { "labelStock.verticalPitch", "Svislá rozteč:" },
    { "labelStock.saveTitle", "Uložit novou šablonu z etiket" },
    { "labelStock.saveFilter", "Šablona (*.fr3)" },
    { "labelStock.saveFailed", "Šablonu %1 nelze uložit: %2" },
    { "window.untitled", "nová šablona" },
    { "tab.design", "Návrh" },
    { "tab.script", "Skript" },
    { "panel.properties", "Vlastnosti" },
    { "panel.data", "Data" },
    { "panel.objects", "Objekty" },

    // Menus
    { "menu.file", "&Soubor" },
    { "menu.edit", "Úpr&avy" },
    { "menu.view", "&Zobrazit" },
    { "menu.insert", "&Vložit" },
    { "menu.bands", "&Pásy" },
    { "menu.object", "&Objekt" },
    { "menu.align", "&Zarovnat" },
    { "menu.page", "&Stránka" },
    { "menu.zoom", "&Lupa" },

    // Actions: file
    { "action.new", "&Nová šablona" },
    { "action.open", "&Otevřít…" },
    { "action.save", "&Uložit" },
    { "action.saveAs", "Uložit &jako…" },
    { "action.preview", "&Náhled" },
    { "action.close", "&Zavřít návrhář" },
    // Actions: edit
    { "action.undo", "&Zpět" },
    { "action.undoStep", "&Zpět: %1" },
    { "action.redo", "Zno&vu" },
    { "action.redoStep", "Zno&vu: %1" },
    { "action.cut", "Vyj&mout" },
    { "action.copy", "&Kopírovat" },
    { "action.paste", "V&ložit" },
    { "action.duplicate", "&Duplikovat" },
    { "action.delete", "&Odstranit" },
    { "action.properties", "&Vlastnosti" },
    { "action.selectAll", "Vybrat &vše" },
    { "action.editText", "Upravit &text…" },
    { "action.editExpression", "Upravit &výraz…" },
    // Actions: view
    { "action.zoomIn", "Z&většit" },
    { "action.zoomOut", "Z&menšit" },
    { "action.zoom100", "Skutečná &velikost (100 %)" },
    { "action.zoomPage", "&Celá stránka" },
    { "action.zoomWidth", "Šířka &stránky" },
    { "action.grid", "Zobrazit &mřížku" },
    { "action.snap", "&Přichytávat k mřížce" },
    { "action.gridSize", "&Velikost mřížky…" },
    { "action.guides", "&Vodicí čáry při přesunu" },
    { "action.rulers", "&Pravítka" },
    { "action.sampleData", "Ukázat &hodnoty prvního řádku" },
    // Actions: insert
    { "action.insertText", "&Text" },
    { "action.insertBarcode", "Čárový &kód" },
    { "action.insertBarcode2D", "&2D kód" },
    { "action.insertPicture", "&Obrázek ze souboru…" },
    { "action.insertLine", "Čá&ra" },
    { "action.insertRectangle", "O&bdélník" },
    { "action.insertRoundRectangle", "&Zaoblený obdélník" },
    { "action.insertEllipse", "&Elipsa" },
    { "action.insertGradient", "&Přechod barev" },
    { "action.bandReportTitle", "&Titulek sestavy" },
    { "action.bandPageHeader", "&Záhlaví stránky" },
    { "action.bandData", "&Data (položky seznamu)" },
    { "action.bandPageFooter", "Zá&patí stránky" },
    { "action.bandSummary", "&Souhrn sestavy" },
    // Actions: object
    { "action.alignLeft", "Zarovnat &vlevo" },
    { "action.alignRight", "Zarovnat v&pravo" },
    { "action.alignTop", "Zarovnat &nahoru" },
    { "action.alignBottom", "Zarovnat &dolů" },
    { "action.alignHCenter", "Středy &vodorovně" },
    { "action.alignVCenter", "Středy &svisle" },
    { "action.distributeH", "Rozmístit vodorovně" },
    { "action.distributeV", "Rozmístit svisle" },
    { "action.sameWidth", "Stejná šíř&ka" },
    { "action.sameHeight", "Stejná výš&ka" },
    { "action.bringToFront", "Do &popředí" },
    { "action.sendToBack", "Do po&zadí" },
    // Actions: page
    { "action.pageSetup", "&Nastavení stránky…" },
    { "action.labelStock", "&Archy etiket…" },

    // Tool bars
    { "toolbar.file", "Soubor" },
    { "toolbar.edit", "Úpravy" },
    { "toolbar.objects", "Objekty" },
    { "toolbar.align", "Zarovnání" },
    { "toolbar.view", "Zobrazení" },

    // Status bar
    { "status.position", "X: %1 mm  Y: %2 mm" },
    { "status.selectionSize", "Výběr: %1 × %2 mm" },
    { "status.selectionCount", "Vybrán %n objekt|Vybrány %n objekty|Vybráno %n objektů" },
    { "status.noSelection", "Nic není vybráno" },
    { "status.zoom", "Lupa %1 %" },
    { "status.snapOff", "Přichytávání vypnuto (Alt)" },

    // Dialogs
    { "dialog.unsavedTitle", "Neuložené změny" },
    { "dialog.unsavedText", "Šablona „%1“ obsahuje neuložené změny. Chcete je uložit?" },
    { "dialog.saveAsTitle", "Uložit šablonu jako" },
    { "dialog.templateFilter", "Šablony (*.fr3)" },
    { "dialog.saveFailed", "Šablonu se nepodařilo uložit. %1" },
    { "dialog.openFailed", "Šablonu nelze otevřít. %1" },
    { "dialog.pictureTitle", "Vložit obrázek" },
    { "dialog.pictureFilter", "Obrázky (*.png *.jpg *.jpeg *.bmp)" },
    { "dialog.pictureFailed", "Soubor „%1“ není obrázek, který umí šablona uložit." },
    { "dialog.gridSizeTitle", "Velikost mřížky" },
    { "dialog.gridSizePrompt", "Krok mřížky (mm):" },
    { "dialog.pageSetupTitle", "Nastavení stránky" },
    { "dialog.labelStockTitle", "Archy etiket" },
    { "dialog.labelStockPrompt", "Vyberte arch etiket:" },
    { "dialog.colourTitle", "Vybrat barvu" },
    { "dialog.outsideReports", "Šablona uložená mimo složku šablon se v seznamech šablon neukáže." },
    { "button.yes", "Ano" },
    { "button.no", "Ne" },
    { "button.cancel", "Storno" },
    { "button.ok", "OK" },
    { "button.more", "…" },

    // What the canvas and the lists call things
    { "object.memo", "Text" },
    { "object.barcode", "Čárový kód" },
    { "object.barcode2D", "2D kód" },
    { "object.picture", "Obrázek" },
    { "object.line", "Čára" },
    { "object.shape", "Tvar" },
    { "object.gradient", "Přechod barev" },
    { "object.unsupported", "%1 (netiskne se)" },
    { "object.band", "Pás" },
    { "object.page", "Stránka" },
    { "object.report", "Šablona" },
    { "band.reportTitle", "Titulek sestavy" },
    { "band.pageHeader", "Záhlaví stránky" },
    { "band.columnHeader", "Záhlaví sloupce" },
    { "band.header", "Záhlaví dat" },
    { "band.groupHeader", "Záhlaví skupiny" },
    { "band.masterData", "Data: %1" },
    { "band.detailData", "Podřízená data: %1" },
    { "band.groupFooter", "Zápatí skupiny" },
    { "band.footer", "Zápatí dat" },
    { "band.child", "Navazující pás" },
    { "band.columnFooter", "Zápatí sloupce" },
    { "band.reportSummary", "Souhrn sestavy" },
    { "band.pageFooter", "Zápatí stránky" },
    { "band.overlay", "Podklad stránky" },
    { "band.other", "Pás %1" },
    { "band.unbound", "bez dat" },

    // Undo steps
    { "step.move", "Přesunout %n objekt|Přesunout %n objekty|Přesunout %n objektů" },
    { "step.nudge", "Posunout %n objekt|Posunout %n objekty|Posunout %n objektů" },
    { "step.resize", "Změnit velikost objektu|Změnit velikost %n objektů|Změnit velikost %n objektů" },
    { "step.insert", "Vložit objekt %1" },
    { "step.delete", "Odstranit %n objekt|Odstranit %n objekty|Odstranit %n objektů" },
    { "step.cut", "Vyjmout %n objekt|Vyjmout %n objekty|Vyjmout %n objektů" },
    { "step.paste", "Vložit %n objekt ze schránky|Vložit %n objekty ze schránky|Vložit %n objektů ze schránky" },
    { "step.duplicate", "Duplikovat %n objekt|Duplikovat %n objekty|Duplikovat %n objektů" },
    { "step.align", "Zarovnat %n objekt|Zarovnat %n objekty|Zarovnat %n objektů" },
    { "step.distribute", "Rozmístit %n objekty|Rozmístit %n objekty|Rozmístit %n objektů" },
    { "step.sameSize", "Sjednotit velikost %n objektu|Sjednotit velikost %n objektů|Sjednotit velikost %n objektů" },
    { "step.bringToFront", "Přenést do popředí" },
    { "step.sendToBack", "Přesunout do pozadí" },
    { "step.editText", "Upravit text objektu %1" },
    { "step.setProperty", "Změnit vlastnost %1" },
    { "step.setPropertyMany", "Změnit vlastnost %1 u %n objektu|Změnit vlastnost %1 u %n objektů|Změnit vlastnost %1 u %n objektů" },
    { "step.script", "Upravit skript" },
    { "step.pageSetup", "Nastavit stránku" },
    { "step.labelStock", "Použít arch etiket %1" },
    { "step.addBand", "Přidat pás %1" },
    { "step.deleteBand", "Odstranit pás %1" },
    { "step.insertField", "Vložit pole %1" },
    { "step.barcodeData", "Nastavit data čárového kódu" },
    { "step.insertPicture", "Vložit obrázek" },
    { "step.bandHeight", "Změnit výšku pásu %1" },

    // The property panel
    { "properties.page", "Stránka %1" },
    { "properties.one", "%1 (%2)" },
    { "properties.many", "Vybrán %n objekt|Vybrány %n objekty|Vybráno %n objektů" },
    { "properties.columnName", "Vlastnost" },
    { "properties.columnValue", "Hodnota" },
    { "properties.outOfRange", "Hodnota %1 je mimo rozsah: zadejte %2 až %3." },
    { "properties.notAValue", "Tuto hodnotu nelze použít pro vlastnost „%1“." },
    { "properties.badName", "Název objektu smí obsahovat jen písmena bez háčků a čárek, číslice a podtržítko a nesmí začínat číslicí." },
    { "properties.nameTaken", "Název „%1“ už má jiný objekt šablony." },
    { "properties.marginsTooWide", "Okraje by nenechaly na papíře žádné místo pro štítky." },
    { "properties.openEditor", "Upravit v editoru výrazů" },

    // Groups of properties
    { "group.content", "Obsah" },
    { "group.position", "Poloha a velikost" },
    { "group.font", "Písmo" },
    { "group.layout", "Zarovnání a otočení" },
    { "group.format", "Formát zobrazení" },
    { "group.frame", "Rámeček" },
    { "group.fill", "Výplň" },
    { "group.barcode", "Čárový kód" },
    { "group.picture", "Obrázek" },
    { "group.shape", "Tvar" },
    { "group.gradient", "Přechod barev" },
    { "group.paper", "Papír" },
    { "group.margins", "Okraje" },
    { "group.columns", "Sloupce" },
    { "group.band", "Pás" },
    { "group.more", "Další vlastnosti" },

    // Properties, by the key of their template attribute or of the value the panel derives
    { "prop.name", "Název objektu" },
    { "prop.left", "Vlevo (X)" },
    { "prop.top", "Nahoře (Y)" },
    { "prop.width", "Šířka" },
    { "prop.height", "Výška" },
    { "prop.visible", "Viditelný" },
    { "prop.printable", "Tisknout" },
    { "prop.dataSet", "Datová sada" },
    { "prop.dataField", "Datové pole" },
    { "prop.style", "Styl šablony" },
    { "prop.frameLeft", "Čára vlevo" },
    { "prop.frameRight", "Čára vpravo" },
    { "prop.frameTop", "Čára nahoře" },
    { "prop.frameBottom", "Čára dole" },
    { "prop.frameWidth", "Tloušťka čáry" },
    { "prop.frameColor", "Barva čáry" },
    { "prop.frameStyle", "Styl čáry" },
    { "prop.fill", "Barva výplně" },
    { "prop.fontName", "Písmo" },
    { "prop.fontSize", "Velikost" },
    { "prop.bold", "Tučné" },
    { "prop.italic", "Kurzíva" },
    { "prop.underline", "Podtržené" },
    { "prop.strikeOut", "Přeškrtnuté" },
    { "prop.fontColor", "Barva písma" },
    { "prop.parentFont", "Písmo podle pásu" },
    { "prop.text", "Text" },
    { "prop.hAlign", "Zarovnání vodorovně" },
    { "prop.vAlign", "Zarovnání svisle" },
    { "prop.rotation", "Otočení" },
    { "prop.wordWrap", "Zalamovat řádky" },
    { "prop.shrinkToFit", "Zmenšit písmo, aby se vešel celý text" },
    { "prop.stretchMode", "Výška podle textu" },
    { "prop.bandStretched", "Roztáhnout podle textu" },
    { "prop.clipped", "Oříznout na rozměr" },
    { "prop.autoWidth", "Šířka podle textu" },
    { "prop.allowExpressions", "Vyhodnocovat výrazy [ ]" },
    { "prop.hideZeros", "Nulu netisknout" },
    { "prop.htmlTags", "Značky HTML v textu" },
    { "prop.gapX", "Odsazení vodorovně" },
    { "prop.gapY", "Odsazení svisle" },
    { "prop.lineSpacing", "Řádkování" },
    { "prop.charSpacing", "Mezery mezi znaky" },
    { "prop.displayFormat", "Formát" },
    { "prop.formatKind", "Druh formátu" },
    { "prop.format", "Formátovací řetězec" },
    { "prop.decimalSeparator", "Desetinný oddělovač" },
    { "prop.thousandSeparator", "Oddělovač tisíců" },
    { "prop.barType", "Typ kódu" },
    { "prop.expression", "Data (výraz)" },
    { "prop.sampleText", "Ukázková data" },
    { "prop.moduleWidth", "Šířka modulu" },
    { "prop.zoom", "Zvětšení" },
    { "prop.autoSize", "Šířka podle dat" },
    { "prop.barColor", "Barva čar" },
    { "prop.showText", "Text pod kódem" },
    { "prop.checkDigit", "Kontrolní číslice" },
    { "prop.hexText", "Pevný text" },
    { "prop.errorLevel", "Úroveň opravy chyb" },
    { "prop.pixelSize", "Body na modul" },
    { "prop.quietZone", "Klidová zóna" },
    { "prop.fileLink", "Soubor obrázku" },
    { "prop.stretched", "Roztáhnout na rozměr" },
    { "prop.keepAspectRatio", "Zachovat poměr stran" },
    { "prop.center", "Na střed" },
    { "prop.diagonal", "Šikmá čára" },
    { "prop.shape", "Tvar" },
    { "prop.curve", "Zaoblení rohů" },
    { "prop.beginColor", "Počáteční barva" },
    { "prop.endColor", "Koncová barva" },
    { "prop.gradientStyle", "Směr přechodu" },
    { "prop.startNewPage", "Začít novou stránkou" },
    { "prop.child", "Navazující pás" },
    { "prop.rowCount", "Počet řádků bez dat" },
    { "prop.columns", "Počet sloupců" },
    { "prop.columnWidth", "Šířka sloupce" },
    { "prop.columnGap", "Mezera mezi sloupci" },
    { "prop.filter", "Podmínka tisku řádku" },
    { "prop.paper", "Formát papíru" },
    { "prop.paperWidth", "Šířka papíru" },
    { "prop.paperHeight", "Výška papíru" },
    { "prop.paperSize", "Kód formátu papíru" },
    { "prop.orientation", "Orientace" },
    { "prop.leftMargin", "Levý okraj" },
    { "prop.rightMargin", "Pravý okraj" },
    { "prop.topMargin", "Horní okraj" },
    { "prop.bottomMargin", "Dolní okraj" },
    { "prop.columnPositions", "Polohy sloupců" },
    { "prop.titleBeforeHeader", "Titulek před záhlavím" },
    { "prop.color", "Barva pozadí (starší zápis)" },
    { "prop.fillColor", "Barva výplně" },
    { "prop.fontHeight", "Výška písma (body obrazovky)" },
    { "prop.fontStyle", "Řez písma (bity)" },
    { "prop.frameLines", "Čáry rámečku (bity)" },
    { "prop.script", "Skript" },
    { "prop.fmx", "Šablona pro FMX" },
    { "prop.dotMatrix", "Jehličková tiskárna" },

    // Units and values
    { "unit.mm", " mm" },
    { "unit.pt", " pt" },
    { "unit.degrees", "%1°" },
    { "value.yes", "Ano" },
    { "value.no", "Ne" },
    { "value.none", "(žádná)" },
    { "value.multiLine", "%1 …" },

    // Colours
    { "colour.transparent", "Průhledná" },
    { "colour.black", "Černá" },
    { "colour.white", "Bílá" },
    { "colour.gray", "Šedá" },
    { "colour.lightGray", "Světle šedá" },
    { "colour.red", "Červená" },
    { "colour.darkRed", "Tmavě červená" },
    { "colour.green", "Zelená" },
    { "colour.darkGreen", "Tmavě zelená" },
    { "colour.blue", "Modrá" },
    { "colour.darkBlue", "Tmavě modrá" },
    { "colour.yellow", "Žlutá" },
    { "colour.orange", "Oranžová" },
    { "colour.other", "Jiná barva…" },
    { "colour.custom", "Vlastní (%1)" },

    // Values of enumerations, by their name in templates
    { "enum.haLeft", "Vlevo" },
    { "enum.smDontStretch", "Pevná" },
    { "enum.smActualHeight", "Podle textu" },
    { "enum.smMaxHeight", "Podle textu a pásu" },
    { "enum.haRight", "Vpravo" },
    { "enum.haCenter", "Na střed" },
    { "enum.haBlock", "Do bloku" },
    { "enum.vaTop", "Nahoru" },
    { "enum.vaBottom", "Dolů" },
    { "enum.vaCenter", "Na střed" },
    { "enum.fkText", "Text" },
    { "enum.fkNumeric", "Číslo" },
    { "enum.fkDateTime", "Datum a čas" },
    { "enum.fkBoolean", "Ano/ne" },
    { "enum.fsSolid", "Plná" },
    { "enum.fsDash", "Čárkovaná" },
    { "enum.fsDot", "Tečkovaná" },
    { "enum.fsDashDot", "Čerchovaná" },
    { "enum.fsDashDotDot", "Dvojitě čerchovaná" },
    { "enum.fsDouble", "Dvojitá" },
    { "enum.poPortrait", "Na výšku" },
    { "enum.poLandscape", "Na šířku" },
    { "enum.skRectangle", "Obdélník" },
    { "enum.skRoundRectangle", "Zaoblený obdélník" },
    { "enum.skEllipse", "Elipsa" },
    { "enum.skTriangle", "Trojúhelník" },
    { "enum.skDiamond", "Kosočtverec" },
    { "enum.skDiagonal1", "Úhlopříčka \\" },
    { "enum.skDiagonal2", "Úhlopříčka /" },
    { "enum.gsHorizontal", "Vodorovně" },
    { "enum.gsVertical", "Svisle" },
    { "enum.gsElliptic", "Od středu v elipse" },
    { "enum.gsRectangle", "Od středu v obdélníku" },
    { "enum.gsVertCenter", "Svisle od středu" },
    { "enum.gsHorizCenter", "Vodorovně od středu" },
    { "enum.ecL", "L – obnoví 7 %" },
    { "enum.ecM", "M – obnoví 15 %" },
    { "enum.ecQ", "Q – obnoví 25 %" },
    { "enum.ecH", "H – obnoví 30 %" },

    // Bar-code types, by their name in templates
    { "barType.bcCodeEAN13", "EAN-13" },
    { "barType.bcCodeEAN8", "EAN-8" },
    { "barType.bcCodeUPC_A", "UPC-A" },
    { "barType.bcCodeUPC_E0", "UPC-E0" },
    { "barType.bcCodeUPC_E1", "UPC-E1" },
    { "barType.bcCodeUPC_Supp2", "Doplněk EAN/UPC, 2 číslice" },
    { "barType.bcCodeUPC_Supp5", "Doplněk EAN/UPC, 5 číslic" },
    { "barType.bcCode128", "Code 128 (sada podle dat)" },
    { "barType.bcCode128A", "Code 128 A" },
    { "barType.bcCode128B", "Code 128 B" },
    { "barType.bcCode128C", "Code 128 C" },
    { "barType.bcCodeEAN128A", "GS1-128 (EAN-128) A" },
    { "barType.bcCodeEAN128B", "GS1-128 (EAN-128) B" },
    { "barType.bcCodeEAN128C", "GS1-128 (EAN-128) C" },
    { "barType.bcCode39", "Code 39" },
    { "barType.bcCode39Extended", "Code 39 rozšířený" },
    { "barType.bcCode93", "Code 93" },
    { "barType.bcCode93Extended", "Code 93 rozšířený" },
    { "barType.bcCode_2_5_interleaved", "2 z 5 prokládaný (ITF)" },
    { "barType.bcCode_2_5_industrial", "2 z 5 průmyslový" },
    { "barType.bcCode_2_5_matrix", "2 z 5 maticový" },
    { "barType.bcCodeCodabar", "Codabar" },
    { "barType.bcCodeMSI", "MSI Plessey" },
    { "barType.bcCodePostNet", "PostNet" },
    { "barType.bcCodeQR", "QR kód" },
    { "barType.bcCodeDataMatrix", "Data Matrix" },
    { "barType.bcCodePDF417", "PDF417" },
    { "barType.bcCodeAztec", "Aztec" },

    // Display formats a shop uses
    { "format.text", "Bez formátu" },
    { "format.number", "Číslo 1 234,50" },
    { "format.integer", "Celé číslo 1 234" },
    { "format.price", "Cena 1 234,50 Kč" },
    { "format.date", "Datum 31.12.2025" },
    { "format.dateTime", "Datum a čas 31.12.2025 14:30" },
    { "format.time", "Čas 14:30" },
    { "format.custom", "Vlastní (%1)" },

    // Paper
    { "paper.a3", "A3 (297 × 420 mm)" },
    { "paper.a4", "A4 (210 × 297 mm)" },
    { "paper.a5", "A5 (148 × 210 mm)" },
    { "paper.a6", "A6 (105 × 148 mm)" },
    { "paper.letter", "Letter (216 × 279 mm)" },
    { "paper.legal", "Legal (216 × 356 mm)" },
    { "paper.custom", "Vlastní rozměr" },

    // Check digit of EAN and UPC codes
    { "checkDigit.auto", "Podle délky dat" },
    { "checkDigit.compute", "Dopočítat" },
    { "checkDigit.given", "Je součástí dat" },

    // The data panel
    { "data.listGroup", "Položky seznamu" },
    { "data.systemGroup", "Systémové hodnoty" },
    { "data.hint", "Přetáhněte pole na pás (vznikne text) nebo na čárový kód (stane se jeho daty)." },
    { "data.field.id", "Pořadové číslo položky" },
    { "data.field.kod", "Kód zboží" },
    { "data.field.kods", "Kód pro čárový kód (s oddělovači)" },
    { "data.field.nazev", "Název zboží" },
    { "data.field.cena", "Cena (tiskne se jako cena v Kč)" },
    { "data.field.text1", "Volný text 1" },
    { "data.field.text2", "Volný text 2" },
    { "data.field.text3", "Volný text 3" },
    { "data.field.text4", "Volný text 4" },
    { "data.field.text5", "Volný text 5" },
    { "data.system.page", "Číslo stránky" },
    { "data.system.totalPages", "Počet stránek" },
    { "data.system.line", "Pořadí štítku v pásu" },
    { "data.system.date", "Datum tisku" },
    { "data.system.time", "Čas tisku" },

    // The expression editor
    { "expr.titleText", "Upravit text" },
    { "expr.titleExpression", "Upravit výraz" },
    { "expr.fields", "Pole a hodnoty" },
    { "expr.functions", "Funkce" },
    { "expr.variables", "Proměnné šablony" },
    { "expr.insert", "Vložit" },
    { "expr.check", "Zkontrolovat" },
    { "expr.hintText", "Text se tiskne, jak je napsán; výrazy v hranatých závorkách se nahradí hodnotou, např. Cena: [frxDBDataset1.\"cena\"] Kč." },
    { "expr.hintExpression", "Výraz, jehož hodnota se vytiskne, např. <frxDBDataset1.\"kod\"> nebo Trim(<frxDBDataset1.\"nazev\">)." },
    { "expr.good", "Výraz je v pořádku." },
    { "expr.error", "Chyba ve výrazu „%1“: %2." },
    { "expr.unclosed", "Hranatá závorka „[“ na %1. znaku není uzavřena." },
    { "fn.IIF", "IIF(podmínka, když platí, když neplatí) – jedna ze dvou hodnot" },
    { "fn.Copy", "Copy(text, od, počet) – část textu" },
    { "fn.Trim", "Trim(text) – bez mezer na začátku a na konci" },
    { "fn.UpperCase", "UpperCase(text) – velkými písmeny" },
    { "fn.LowerCase", "LowerCase(text) – malými písmeny" },
    { "fn.Length", "Length(text) – počet znaků" },
    { "fn.Pos", "Pos(hledaný, text) – kde v textu začíná hledaný text (0: nikde)" },
    { "fn.FormatFloat", "FormatFloat(vzor, číslo) – číslo podle vzoru, např. '#,##0.00'" },
    { "fn.Format", "Format(vzor, hodnota) – hodnota podle vzoru, např. '%2.2n'" },
    { "fn.FormatDateTime", "FormatDateTime(vzor, datum) – datum podle vzoru, např. 'dd.mm.yyyy'" },
    { "fn.DateToStr", "DateToStr(datum) – datum jako text" },
    { "fn.IntToStr", "IntToStr(číslo) – celé číslo jako text" },
    { "fn.FloatToStr", "FloatToStr(číslo) – číslo jako text" },
    { "fn.StrToFloat", "StrToFloat(text) – text jako číslo" },
    { "fn.StrToInt", "StrToInt(text) – text jako celé číslo" },
    { "fn.Round", "Round(číslo) – zaokrouhlit na celé číslo" },
    { "fn.Trunc", "Trunc(číslo) – celá část čísla" },
    { "fn.Abs", "Abs(číslo) – absolutní hodnota" },
    { "fn.EncodeDate", "EncodeDate(rok, měsíc, den) – datum" },
    { "fn.Date", "Date – dnešní datum" },
    { "fn.Time", "Time – čas" },
    { "fn.Now", "Now – datum a čas" },

    // The script tab
    { "script.note", "Skript šablony se uchová a uloží. Při tisku program spouští jen obsluhy OnBeforePrint, a v nich jen změny viditelnosti, textů a barev objektů; na ostatní příkazy upozorní a vynechá je." },
};
// clang-format on

QHash<QString, QString> buildTable()
{
    // Every key and value becomes a QString here, once, so that each later lookup compares
    // QStrings and converts nothing.
    QHash<QString, QString> table;
    // The entry count is known at compile time, so reserving it up front spares the loop every
    // rehash.
    table.reserve(std::size(czech));
    // Entries go in array order. A name that appears twice is only reported, not rejected, and
    // QHash::insert then overwrites it. Of two entries "step.move", the later one in the array is
    // the one shown.
    for (const Entry &e : czech) {
        // The check runs before the insert, so it sees only the earlier entries. It therefore
        // fires once for each repeated occurrence of a name, not for its first one.
        if (table.contains(QLatin1String(e.name)))
            qWarning("designerText: \"%s\" is in the table twice", e.name);
        // Keys are read as Latin-1 and texts as UTF-8. designerText(const char *) builds its key
        // the same way, so a name written as a literal finds its entry byte for byte.
        table.insert(QString::fromLatin1(e.name), QString::fromUtf8(e.text));
    }
    return table;
}

// Holds the texts that replace built-in ones; setReplacements writes it and designerText reads it.
// A function-local static is built on first use, so a call made during another file's static
// start-up still finds an empty hash rather than an unconstructed one. While it is empty, every
// lookup falls through to the report texts and the Czech table.
QHash<QString, QString> &replacements()
{
    static QHash<QString, QString> texts;
    return texts;
}

} // namespace

// Builds the table on the first call and keeps it for the life of the program. C++ guarantees that
// initialisation runs once even if two threads call this at the same time. Every later call
// returns the same hash, so callers may keep the reference.
const QHash<QString, QString> &DesignerTexts::builtIn()
{
    static const QHash<QString, QString> table = buildTable();
    return table;
}

namespace {
// Raised by every call to setReplacements, including one that passes an identical or an empty
// hash. The generation therefore moves on whenever replacements are set, whether or not any text
// really changed.
int replacementCount = 0;
}

// The hash is replaced as a whole, not merged, so a name left out of the new hash goes back to the
// report text or the Czech one. The counter is raised after the assignment, so a caller that sees
// the new generation also sees the new texts.
void DesignerTexts::setReplacements(const QHash<QString, QString> &texts)
{
    replacements() = texts;
    ++replacementCount;
}

// Both counters only grow, so the sum changes whenever either one does. For example, 2 calls to
// setReplacements and 3 loads of report texts give 5, and one more load gives 6. A caller compares
// the stored number with the current one and rebuilds its labels when they differ.
int DesignerTexts::generation()
{
    return replacementCount + ReportTexts::generation();
}

// Only prefixes the name: "menu.file" becomes "designer.menu.file", the key under which the report
// texts of a language carry the designer's entries.
QString DesignerTexts::reportTextName(const QString &name)
{
    return QStringLiteral("designer.") + name;
}

// A text counts as the property panel's when its name starts with one of these prefixes.
// "prop.left" and "colour.red" match; "menu.file" and "step.move" do not. The prefixes include
// their dot, so "prop." does not match "properties.x", which is listed separately.
bool DesignerTexts::isInspectorText(const QString &name)
{
    // A function-local static, so the prefix list is built on the first call only and shared by
    // all later ones.
    static const QStringList panel = { "properties.", "group.", "prop.", "unit.", "value.",
        "colour.", "enum.", "barType.", "format.", "paper.", "checkDigit." };
    // Only the start of the name is compared. A name that matches none of the prefixes, including
    // an empty name, gives false.
    return std::any_of(panel.cbegin(), panel.cend(),
        [&](const QString &prefix) { return name.startsWith(prefix); });
}

// Resolves a name in three steps and returns at the first hit. The order decides which source wins
// when more than one has the name.
QString designerText(const char *name)
{
    // The key is built from Latin-1 bytes, the same way buildTable built the keys. Literal names
    // written in ASCII therefore find their entries.
    const QString key = QString::fromLatin1(name);
    // Replacements are checked first and returned as they stand. They are not compared for place
    // markers, and they are returned even for a name the Czech table lacks, without any warning.
    const auto replaced = replacements().constFind(key);
    if (replaced != replacements().constEnd())
        return *replaced;
    // The Czech table decides whether a name exists at all. A report text or replacement alone
    // cannot make an unknown name valid from here on.
    const auto found = DesignerTexts::builtIn().constFind(key);
    if (found == DesignerTexts::builtIn().constEnd()) {
        // A misspelt name such as "menu.fiel" is reported and returned as its own text. The label
        // then shows "menu.fiel" instead of staying empty, which makes the mistake visible on
        // screen.
        qWarning("designerText: no text named \"%s\"", name);
        return key;
    }
    // Looked up under the prefixed name, so the report texts can carry designer entries beside
    // their own without a clash.
    const QString loaded = ReportTexts::text(DesignerTexts::reportTextName(key));
    // An empty result is treated as absent, so a language file cannot blank a label. A loaded text
    // is used only when samePlaceholders accepts it against the Czech text. If a translation of
    // "Lupa %1 %" drops its %1, the later arg() call would have nowhere to put the zoom, so the
    // Czech text is kept instead.
    if (!loaded.isEmpty() && samePlaceholders(*found, loaded))
        return loaded;
    return *found;
}

// For names made at run time. Only the Czech table is checked, so a name known only to the
// replacements or the report texts still gets the fallback. "barType.bcCodeQR" gives its text,
// while a type the table lacks gives the fallback with no warning. Every built-in key was made
// from Latin-1, so any name that passes the check survives toLatin1 unchanged.
QString designerText(const QString &name, const QString &fallback)
{
    if (!DesignerTexts::builtIn().contains(name))
        return fallback;
    return designerText(name.toLatin1().constData());
}

// The text is resolved first, with replacements and report texts taken into account, and only then
// split into its forms. A language file therefore supplies its own plural forms, and countedText
// picks one of them for the count.
QString designerText(const char *name, int count)
{
    return countedText(designerText(name), count);
}
