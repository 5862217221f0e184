// The report engine's built-in texts in Czech and English. The context and the Czech text are
// what the engine's code passes to its translation call; the name is what language files use.
#include "reporttexts.h"

namespace {

// Names and contexts are read as Latin-1. The texts carry Czech letters, dashes and typographic
// quotes, so they are read as UTF-8.
ReportTexts::Entry entry(
    const char *name, const char *context, const char *czech, const char *english)
{
    return { QString::fromLatin1(name), QString::fromLatin1(context), QString::fromUtf8(czech),
        QString::fromUtf8(english) };
}

// Each entry's position is its index in the name and source tables of reporttexts.cpp. Those
// tables are built from this list on first use, so the order matters only where two entries share
// a key.
QList<ReportTexts::Entry> makeEntries()
{
    // A context must match, character for character, what the engine's code passes to its
    // translation call. The source key is the context, a newline and the Czech text, so a
    // different context leaves that call showing its Czech source.
    const char *const preview = "PreviewWindow";
    const char *const setup = "PageSetupDialog";
    const char *const outline = "OutlineModel";
    const char *const prepared = "PreparedFile";
    const char *const fr3 = "Fr3Document";
    const char *const expression = "Expression";
    // Two pairs of entries share context and Czech text: preview.openPrepared and preview.open,
    // and preview.savePrepared and preview.save. The source index keeps the later entry of each
    // pair, so the engine's translation call for that text follows preview.open and preview.save;
    // both names can still be read by name. For pageSetup.paperSize, a loaded text may swap %1 and
    // %2 but must keep both.
    return {
        // The preview window.
        entry("preview.title", preview, "Náhled", "Preview"),
        entry("preview.titleWithFile", preview, "Náhled – %1", "Preview – %1"),
        entry("preview.print", preview, "Tisk", "Print"),
        entry("preview.export", preview, "Export", "Export"),
        entry("preview.quickExport", preview, "Rychlý export", "Quick export"),
        entry("preview.quickExport.hint", preview,
            "Zopakuje poslední export (napoprvé PDF) a zeptá se jen na soubor",
            "Repeats the last export (PDF the first time) and asks only for the file"),
        entry("preview.zoom.pageWidth", preview, "Šířka stránky", "Page width"),
        entry("preview.zoom.wholePage", preview, "Celá stránka", "Whole page"),
        entry("preview.find", preview, "Hledat", "Find"),
        entry("preview.outline", preview, "Osnova", "Outline"),
        entry("preview.pageSetup", preview, "Vzhled stránky", "Page setup"),
        entry("preview.firstPage", preview, "První stránka", "First page"),
        entry("preview.previousPage", preview, "Předchozí stránka", "Previous page"),
        entry("preview.nextPage", preview, "Další stránka", "Next page"),
        entry("preview.lastPage", preview, "Poslední stránka", "Last page"),
        entry("preview.pageTotal", preview, "z %1", "of %1"),
        entry("preview.fullScreen", preview, "Celá obrazovka", "Full screen"),
        entry("preview.close", preview, "Zavřít", "Close"),
        entry("preview.findLabel", preview, "Hledat:", "Find:"),
        entry("preview.findNext", preview, "Najít další", "Find next"),
        entry("preview.findPrevious", preview, "Najít předchozí", "Find previous"),
        entry("preview.findClose", preview, "Zavřít hledání", "Close search"),
        entry("preview.notFound", preview, "Text „%1“ nebyl nalezen.",
            "The text “%1” was not found."),
        entry("preview.defaultFileName", preview, "stitky", "labels"),
        entry("preview.savePrepared", preview, "Uložit připravené štítky", "Save prepared labels"),
        entry("preview.openPrepared", preview, "Otevřít připravené štítky", "Open prepared labels"),
        entry("preview.preparedFilter", preview, "Připravené štítky (*.lpr)",
            "Prepared labels (*.lpr)"),

        // The page setup dialog and the outline of the preview.
        entry("pageSetup.title", setup, "Vzhled stránky", "Page setup"),
        entry("pageSetup.noPage", setup, "žádná stránka", "no page"),
        entry("pageSetup.paperSize", setup, "%1 × %2 mm", "%1 × %2 mm"),
        entry("pageSetup.paper", setup, "Papír (podle šablony):", "Paper (from the template):"),
        entry("pageSetup.offsetRight", setup, "Posun tisku vpravo:", "Shift print to the right:"),
        entry("pageSetup.offsetDown", setup, "Posun tisku dolů:", "Shift print down:"),
        entry("pageSetup.cancel", setup, "Zrušit", "Cancel"),
        entry("outline.page", outline, "Strana %1", "Page %1"),
        entry("outline.oneLabel", outline, "%1: štítek %2", "%1: label %2"),
        entry("outline.labels", outline, "%1: štítky %2–%3", "%1: labels %2–%3"),

        // The export commands and their dialogs.
        entry("export.pdf.menu", preview, "Dokument PDF…", "PDF document…"),
        entry("export.png.menu", preview, "Obrázky PNG…", "PNG images…"),
        entry("export.pdf.title", preview, "Export do PDF", "Export to PDF"),
        entry("export.pdf.filter", preview, "Dokument PDF (*.pdf)", "PDF document (*.pdf)"),
        entry("export.png.title", preview, "Export do obrázků PNG", "Export to PNG images"),
        entry("export.png.resolution", preview, "Rozlišení v bodech na palec (72 až 1200):",
            "Resolution in dots per inch (72 to 1200):"),
        entry("export.png.badResolution", preview,
            "Rozlišení musí být celé číslo od 72 do 1200, ne „%1“.",
            "The resolution must be a whole number from 72 to 1200, not “%1”."),
        entry("export.png.filter", preview, "Obrázky PNG (*.png)", "PNG images (*.png)"),

        // Files of prepared labels.
        entry("prepared.notOurFile", prepared, "Soubor %1 není soubor připravených štítků.",
            "The file %1 is not a file of prepared labels."),
        entry("prepared.cannotWrite", prepared, "Soubor %1 nelze zapsat: %2",
            "The file %1 cannot be written: %2"),
        entry("prepared.cannotOpen", prepared, "Soubor %1 nelze otevřít: %2",
            "The file %1 cannot be opened: %2"),

        // Reading a template.
        entry("template.cannotLoad", fr3, "Šablonu %1 nelze načíst: %2",
            "The template %1 cannot be loaded: %2"),
        entry("template.empty", fr3, "soubor je prázdný.", "the file is empty."),
        entry("template.encrypted", fr3, "šablona je zašifrovaná heslem.",
            "the template is protected by a password."),
        entry("template.compressed", fr3, "šablona je komprimovaná, takovou program neumí číst.",
            "the template is compressed, which the program cannot read."),
        entry("template.iniFile", fr3,
            "soubor není šablona sestavy (vypadá jako soubor nastavení INI).",
            "the file is not a report template (it looks like an INI settings file)."),
        entry("template.notTemplate", fr3, "soubor není šablona sestavy.",
            "the file is not a report template."),
        entry("template.xmlError", fr3, "chyba XML na řádku %1: %2", "XML error on line %1: %2"),
        entry("template.incomplete", fr3, "soubor není úplný.", "the file is incomplete."),
        entry("template.inherited", fr3, "zděděné šablony (ParentReport) program nepodporuje.",
            "the program does not support inherited templates (ParentReport)."),
        entry("template.wrongRoot", fr3, "soubor není šablona sestavy (kořenový prvek %1).",
            "the file is not a report template (root element %1)."),

        entry("preview.open", preview, "Otevřít připravené štítky", "Open prepared labels"),
        entry("preview.save", preview, "Uložit připravené štítky", "Save prepared labels"),
        entry("preview.find.hint", preview, "Hledat text (Ctrl+F)", "Find text (Ctrl+F)"),
        entry("preview.outline.hint", preview, "Osnova: seznam stránek se štítky",
            "Outline: the list of pages with labels"),
        entry("preview.warnings.hide", preview, "Skrýt", "Hide"),
        entry("preview.warnings.title", preview,
            "Štítky nemusí vypadat přesně podle šablony (upozornění: %1):",
            "The labels may not look exactly as the template says (warnings: %1):"),
        entry("template.tooLarge", fr3, "soubor je větší než %1 MB.",
            "the file is larger than %1 MB."),
        entry("template.tooDeep", fr3, "prvky jsou vnořené hlouběji než %1 úrovní.",
            "the elements are nested deeper than %1 levels."),
        // Expressions in templates.
        entry("expression.unexpectedCharacter", expression, "nečekaný znak „%1“",
            "unexpected character “%1”"),
        entry("expression.badNumber", expression, "chybné číslo „%1“", "invalid number “%1”"),
        entry("expression.unterminatedString", expression, "neukončený řetězec",
            "unterminated string"),
        entry("expression.unterminatedField", expression, "neukončený název pole",
            "unterminated field name"),
        entry("expression.notNumber", expression, "„%1“ není číslo", "“%1” is not a number"),
        entry("expression.trailingText", expression, "nečekaný zbytek výrazu",
            "unexpected text after the expression"),
        entry("expression.divisionByZero", expression, "dělení nulou", "division by zero"),
        entry("expression.missingValue", expression, "chybí hodnota", "a value is missing"),
        entry("expression.missing", expression, "chybí „%1“", "“%1” is missing"),
        entry("expression.noDataSet", expression, "datová sada „%1“ neexistuje",
            "the data set “%1” does not exist"),
        entry("expression.noField", expression, "pole „%1“ v datové sadě „%2“ neexistuje",
            "the field “%1” does not exist in the data set “%2”"),
        entry("expression.selfReference", expression, "proměnná „%1“ odkazuje sama na sebe",
            "the variable “%1” refers to itself"),
        entry("expression.unknownName", expression, "neznámý název „%1“", "unknown name “%1”"),
        entry("expression.argumentCount", expression, "funkce %1 má špatný počet parametrů",
            "the function %1 has a wrong number of parameters"),
        entry("expression.invalidDate", expression, "neplatné datum", "invalid date"),
        entry("expression.unknownFunction", expression, "neznámá funkce %1", "unknown function %1"),
        entry("expression.notDate", expression, "„%1“ není datum", "“%1” is not a date"),
        entry("expression.empty", expression, "prázdný výraz", "empty expression"),
        entry("expression.tooDeep", expression,
            "výraz je vnořený příliš hluboko (nejvýše %1 úrovní)",
            "the expression is nested too deeply (at most %1 levels)"),
        // Template scripts.
        entry("script.stopped", "ScriptRunner", "skript byl zastaven po %1 krocích",
            "the script was stopped after %1 steps"),
        entry("script.textTooLong", "ScriptRunner", "text je delší než %1 znaků",
            "the text is longer than %1 characters"),
        entry("script.skipped", "TemplateScript",
            "Skript šablony %1, řádek %2: „%3“ program neprovádí.",
            "Script of the template %1, line %2: the program does not run “%3”."),
        entry("script.failed", "TemplateScript", "Skript šablony %1, řádek %2: %3.",
            "Script of the template %1, line %2: %3."),
        entry("script.objectNotHere", "ObjectScriptHost", "objekt „%1“ se zde netiskne",
            "the object “%1” is not printed here"),
        entry("script.noSuchObject", "ObjectScriptHost", "objekt „%1“ v šabloně není",
            "there is no object “%1” in the template"),
        entry("script.bandNotSettable", "ObjectScriptHost", "pás „%1“ skript nemění",
            "a script does not change the band “%1”"),
        entry("script.propertyNotSettable", "ObjectScriptHost", "vlastnost „%1“ nelze nastavit",
            "the property “%1” cannot be set"),
        entry("script.tooManyChanges", "PlacementScript",
            "Skript šablony mění příliš mnoho objektů (více než %1).",
            "The template's script changes too many objects (more than %1)."),
    };
}

} // namespace

// Built on the first call and kept until exit. The index tables in reporttexts.cpp store positions
// in this list.
const QList<ReportTexts::Entry> &ReportTexts::entries()
{
    static const QList<Entry> table = makeEntries();
    return table;
}
