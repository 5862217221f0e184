#include "commandline.h"

#include "commandlineoptions.h"

#include "barcodeproblems.h"
#include "exportformats.h"
#include "headlessdialogs.h"
#include "imageexport.h"
#include "inifile.h"
#include "labelplaces.h"
#include "lexicon.h"
#include "listchoice.h"
#include "listimporter.h"
#include "listmodel.h"
#include "listmodeldatasource.h"
#include "liststore.h"
#include "pageexport.h"
#include "passwordcipher.h"
#include "pdfexport.h"
#include "platform.h"
#include "preparer.h"
#include "templateerror.h"
#include "templatereader.h"
#include "usererror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

enum ExitCode {
    Done = 0,
    BadArguments = 1,
    TemplateFailed = 2,
    ListFailed = 3,
    WriteFailed = 4,
    ImportFailed = 5,
    NothingToExport = 6
};

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

void printLine(FILE *stream, const QString &text)
{
    platform::writeLine(stream, text);
}

int failWith(int code, const QString &message)
{
    QString line = message;
    line.replace(u'\n', u' ');
    printLine(stderr, QStringLiteral("lemmik: ") + line);
    return code;
}

QString helpText()
{
    return tr(
        "Použití:\n"
        "  lemmik --export VÝSTUP --template ŠABLONA.fr3 [--program-folder SLOŽKA] [--dpi N] "
        "[--start-at N]\n"
        "  lemmik --import SOUBOR [--replace] [--export … --template …]\n"
        "  lemmik --help\n"
        "\n"
        "Vytiskne seznam štítků z databáze lemmik.mdb v programové složce podle šablony do "
        "souboru\n"
        "bez okna: PDF, obrázky PNG nebo JPEG (jeden soubor na stránku: VÝSTUP-1.png, "
        "VÝSTUP-2.png, …),\n"
        "stránka HTML, CSV, sešit Excel 2007 (XLSX), tabulka Excel XML nebo dokument Word 2007 "
        "(DOCX).\n"
        "\n"
        "  --export SOUBOR         výstupní soubor; formát určuje přípona: .pdf, .png, .jpg, "
        ".html,\n"
        "                          .csv, .xlsx, .xml nebo .docx\n"
        "  --template ŠABLONA      šablona .fr3; jméno bez složky se hledá také v reports/ "
        "programové složky\n"
        "  --program-folder SLOŽKA programová složka s databází lemmik.mdb (jinak složka "
        "programu)\n"
        "  --database postgresql://UŽIVATEL@SERVER:PORT/DATABÁZE\n"
        "                          seznam na databázovém serveru (jen pro tento běh); heslo "
        "z nastavení,\n"
        "                          PGPASSWORD nebo ~/.pgpass\n"
        "  --dpi N                 rozlišení obrázků PNG a JPEG (výchozí 300)\n"
        "  --start-at N            na první stránce archu začne štítkem N (prvních N − 1 míst "
        "zůstane prázdných)\n"
        "  --import SOUBOR         nejdřív naimportuje soubor (seznam, export Money S3, VKT, "
        "velikostní\n"
        "                          tabulka) jako „načíst seznam“; položky se přidají na konec "
        "seznamu\n"
        "  --replace               s --import: předchozí položky seznamu se nejdřív smažou\n"
        "  --help                  tento text\n"
        "\n"
        "Upozornění k šabloně (části, které se netisknou) se vypíší na chybový výstup.\n"
        "\n"
        "Návratový kód: 0 hotovo, 1 chybné parametry, 2 chyba šablony, 3 chyba seznamu, 4 "
        "chyba zápisu, 5 chyba importu, 6 sestava nemá žádnou stránku (nic nezapsáno).");
}

QString findTemplate(const QString &name, const QString &programFolder)
{
    if (QFileInfo::exists(name))
        return name;
    const QString inReports = QDir(programFolder + QStringLiteral("reports")).filePath(name);
    if (QFileInfo(name).isRelative() && QFileInfo::exists(inReports))
        return inReports;
    return name;
}

// The settings of lemmik.ini that an import follows, as the window would hold them.
ImportOptions importOptionsOf(const QString &programFolder)
{
    IniFile ini;
    ini.load(programFolder + QStringLiteral("lemmik.ini"));
    return readImportOptions(ini);
}

HeadlessImportResult importFile(ListStore &store, ListModel &view, const QString &programFolder,
    const QString &path, bool replace)
{
    HeadlessDialogs unused(replace); // the headless import answers its questions itself
    const Lexicon lexicon;
    const ImportOptions options = importOptionsOf(programFolder);
    ListImporter importer(
        store, view, unused, lexicon, programFolder, [options] { return options; });
    return importer.importFileHeadless(QFileInfo(path).absoluteFilePath(), replace);
}

void printWarnings(const PreparedReport &prepared)
{
    for (const QString &warning : PageExport::warnings(prepared))
        printLine(stderr, tr("lemmik: upozornění: %1").arg(warning));
}

// Labels whose bar code cannot be made are written all the same, each item told once.
void printBarcodeNotes(const std::vector<BarcodeProblem> &problems)
{
    for (const QString &note : BarcodeProblems::notes(problems))
        printLine(stderr, tr("lemmik: upozornění: %1").arg(note));
}

// A PDF is written while its pages are laid out, so that a list of any length takes little
// memory; what the layout had to give up is told once the pages are known.
int exportPdf(const Report &report, const DataSource &data, const QString &path, int emptyPlaces)
{
    PreparedReport prepared;
    BarcodeProblems::PageByPage barcodes;
    try {
        prepared = PdfExport::writeAsLaidOut(report, data, path, QDateTime::currentDateTime(),
            emptyPlaces,
            [&](const PreparedReport &laidOut, int page) { barcodes.check(laidOut, page); });
    } catch (const PdfExport::WriteError &e) {
        return failWith(WriteFailed, e.message());
    } catch (const TemplateError &e) {
        return failWith(TemplateFailed, e.message());
    } catch (const UserError &e) {
        return failWith(ListFailed, e.text());
    }
    printWarnings(prepared);
    if (prepared.pageCount() == 0)
        return failWith(NothingToExport, PageExport::noPagesText());
    printBarcodeNotes(barcodes.problems());
    return Done;
}

} // namespace

int runCommandLine(const QStringList &arguments, const QString &defaultProgramFolder)
{
    const ParsedArguments parsed = parseArguments(arguments, defaultProgramFolder);
    if (!parsed.ok())
        return failWith(BadArguments, parsed.error);
    if (parsed.options.help) {
        printLine(stdout, helpText());
        return Done;
    }
    const CommandLineOptions &o = parsed.options;
    const QString &exportPath = o.exportPath;
    const QString &templatePath = o.templatePath;
    const QString &importPath = o.importPath;
    const QString &programFolder = o.programFolder;
    const bool replace = o.replace;
    const int dpi = o.dpi;
    const QString suffix = QFileInfo(exportPath).suffix().toLower();

    // The template is read before anything changes the list, so a bad one changes nothing.
    Report report;
    if (!exportPath.isEmpty()) {
        try {
            report = TemplateReader::load(findTemplate(templatePath, programFolder));
        } catch (const TemplateError &e) {
            return failWith(TemplateFailed, e.message());
        }
    }

    ListStore store(QStringLiteral("lemmik-commandline"));
    try {
        IniFile ini;
        ini.load(programFolder + QStringLiteral("lemmik.ini"));
        const ListChoice choice = ListChoice::choose(ini, o.database,
            [](const QString &sealed) { return PasswordCipher().open(sealed); });
        if (!choice.error.isEmpty())
            return failWith(BadArguments, choice.error);
        openChosenList(store, programFolder, choice);
    } catch (const StoreError &e) {
        return failWith(ListFailed, e.text());
    }
    ListModel view(store);
    try {
        view.reopen();
    } catch (const StoreError &e) {
        return failWith(ListFailed, e.text());
    }

    if (!importPath.isEmpty()) {
        const HeadlessImportResult imported
            = importFile(store, view, programFolder, importPath, replace);
        if (!imported.ok)
            return failWith(ImportFailed, imported.error);
        if (exportPath.isEmpty()) {
            printLine(stdout, tr("importováno položek: %1").arg(imported.inserted));
            return Done;
        }
    }
    // One state of the list for the whole export, however other PCs change a server list.
    const ListStore::ReadSnapshot snapshot(store);
    try {
        view.reopen();
    } catch (const StoreError &e) {
        return failWith(ListFailed, e.text());
    }
    const ListModelDataSource data(view);

    try {
        // A label place beyond the sheet would only print blank pages before the labels.
        if (o.startAt > 1) {
            const int places = LabelPlaces::perSheet(report);
            if (places > 0 && o.startAt > places)
                return failWith(BadArguments,
                    tr("--start-at %1: na arch šablony %2 se vejde štítků: %3, lze začít od "
                       "štítku 1 až %3.")
                        .arg(o.startAt)
                        .arg(QFileInfo(report.fileName).fileName())
                        .arg(places));
        }
        // An empty list gives labels of nothing: no blank sheet is written.
        if (data.rowCount() == 0 && LabelPlaces::readsList(report))
            return failWith(NothingToExport,
                tr("Seznam štítků je prázdný, není co exportovat. Žádný soubor nebyl zapsán."));
    } catch (const TemplateError &e) {
        return failWith(TemplateFailed, e.message());
    } catch (const UserError &e) {
        return failWith(ListFailed, e.text());
    }
    const ExportFormats::Format format = *ExportFormats::byExtension(suffix);
    if (format == ExportFormats::Format::Pdf)
        return exportPdf(report, data, exportPath, o.startAt - 1);
    PreparedReport prepared;
    try {
        prepared = Preparer::prepare(report, data, QDateTime::currentDateTime(), o.startAt - 1);
    } catch (const TemplateError &e) {
        return failWith(TemplateFailed, e.message());
    } catch (const UserError &e) {
        return failWith(ListFailed, e.text());
    }
    printWarnings(prepared);
    if (prepared.pageCount() == 0)
        return failWith(NothingToExport, PageExport::noPagesText());
    printBarcodeNotes(BarcodeProblems::find(prepared));
    try {
        // Every format with its default options; --dpi sets the resolution of pictures.
        if (format == ExportFormats::Format::Png)
            ImageExport::writePng(prepared, exportPath, dpi);
        else if (format == ExportFormats::Format::Jpeg)
            ImageExport::writeJpeg(prepared, exportPath, { dpi, 100 });
        else
            ExportFormats::write(format, prepared, exportPath);
    } catch (const TemplateError &e) {
        return failWith(WriteFailed, e.message());
    } catch (const UserError &e) {
        return failWith(ListFailed, e.text());
    }
    return Done;
}
