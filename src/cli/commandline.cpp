#include "commandline.h"

#include "commandlineoptions.h"

#include "barcodeproblems.h"
#include "exportformats.h"
#include "headlessdialogs.h"
#include "imageexport.h"
#include "inifile.h"
#include "labelhistory.h"
#include "labelplaces.h"
#include "lexicon.h"
#include "listcoverage.h"
#include "listchoice.h"
#include "listimporter.h"
#include "listmodel.h"
#include "listmodeldatasource.h"
#include "liststore.h"
#include "mailsender.h"
#include "mailsettings.h"
#include "pageexport.h"
#include "passwordcipher.h"
#include "pdfexport.h"
#include "platform.h"
#include "preparer.h"
#include "reportsettingsstore.h"
#include "templateerror.h"
#include "templatefields.h"
#include "templatereader.h"
#include "usererror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {

enum ExitCode {
    Done = 0,
    BadArguments = 1,
    TemplateFailed = 2,
    ListFailed = 3,
    WriteFailed = 4,
    ImportFailed = 5,
    NothingToExport = 6,
    MailFailed = 7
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
        "[--start-at N] [--changed]\n"
        "         [--mail ADRESA [--smtp smtp://SERVER:PORT] [--from ADRESA]]\n"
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
        "  --template ŠABLONA      šablona .fr3; relativní cesta, která v pracovní složce není, se\n"
        "                          hledá v programové složce (reports/x.fr3) a pak v její "
        "složce reports/\n"
        "  --program-folder SLOŽKA programová složka s databází lemmik.mdb (jinak složka "
        "programu)\n"
        "  --database postgresql://UŽIVATEL@SERVER:PORT/DATABÁZE\n"
        "                          seznam na databázovém serveru (jen pro tento běh); heslo "
        "z nastavení,\n"
        "                          PGPASSWORD nebo ~/.pgpass\n"
        "  --dpi N                 rozlišení obrázků PNG a JPEG (výchozí 300)\n"
        "  --start-at N            na první stránce archu začne štítkem N (prvních N − 1 míst "
        "zůstane prázdných)\n"
        "  --changed               jen položky, které jsou nové nebo se od posledního tisku "
        "změnily\n"
        "                          (cena, název nebo text, který šablona tiskne); položky bez "
        "kódu vždy\n"
        "  --import SOUBOR         nejdřív naimportuje soubor (seznam, export Money S3, VKT, "
        "velikostní\n"
        "                          tabulka) jako „načíst seznam“; položky se přidají na konec "
        "seznamu;\n"
        "                          relativní cesta, která v pracovní složce není, se hledá v "
        "programové složce\n"
        "  --replace               s --import: předchozí položky seznamu se nejdřív smažou\n"
        "  --mail ADRESA           zapsaný export pošle e-mailem (více adres oddělte čárkou) "
        "podle\n"
        "                          nastavení e-mailu uloženého v náhledu\n"
        "  --smtp URL              server SMTP pro tento běh: smtp://SERVER:PORT (STARTTLS, "
        "je-li\n"
        "                          v nastavení zabezpečení) nebo smtps://SERVER:PORT (TLS)\n"
        "  --from ADRESA           odesílatel pro tento běh (\"Jan Novák <jan@example.cz>\")\n"
        "  --help                  tento text\n"
        "\n"
        "Upozornění k šabloně (části, které se netisknou) se vypíší na chybový výstup.\n"
        "\n"
        "Návratový kód: 0 hotovo, 1 chybné parametry, 2 chyba šablony, 3 chyba seznamu, 4 "
        "chyba zápisu, 5 chyba importu, 6 sestava nemá žádnou stránku nebo se nic nezměnilo (nic nezapsáno), 7 e-mail "
        "nelze odeslat\n"
        "(export zůstane zapsaný).");
}

// A relative path as the user means it: from the working folder when it is there, else from the
// program folder (--template reports/x.fr3, --import export.txt).
QString inProgramFolder(const QString &path, const QString &programFolder)
{
    if (QFileInfo::exists(path) || !QFileInfo(path).isRelative())
        return path;
    const QString inFolder = QDir(programFolder).filePath(path);
    return QFileInfo::exists(inFolder) ? inFolder : path;
}

// A template is also looked for in the program folder's reports/.
QString findTemplate(const QString &name, const QString &programFolder)
{
    const QString found = inProgramFolder(name, programFolder);
    if (QFileInfo::exists(found) || !QFileInfo(name).isRelative())
        return found;
    const QString inReports = QDir(programFolder + QStringLiteral("reports")).filePath(name);
    return QFileInfo::exists(inReports) ? inReports : name;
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

// What was written is kept as the labels' history, so that the next --changed leaves it out.
// The export stands written either way. A history that cannot be kept (a program folder the user
// may not write to) is a note for a plain export, and exit code 3 for --changed, whose next run
// would print the same labels again.
int recordPrinted(ListStore &store, const ListModel &view, const Report &report, bool changedOnly)
{
    QVector<int> ids;
    ids.reserve(view.rowCount());
    for (int row = 0; row < view.rowCount(); ++row)
        ids.append(view.idAt(row));
    try {
        LabelHistory(store).record(
            ids, QFileInfo(report.fileName).fileName(), QDateTime::currentDateTime());
    } catch (const StoreError &e) {
        const QString text
            = tr("Štítky jsou zapsané, ale historii tisku nelze uložit: %1").arg(e.text());
        if (changedOnly)
            return failWith(ListFailed, text);
        printLine(stderr, tr("lemmik: upozornění: %1").arg(text));
    }
    return Done;
}

// Mails the written export with the e-mail entries that the preview's mail dialog remembered;
// --smtp and --from take the place of the remembered server and sender for this run. A plain
// smtp:// keeps the encryption the entries ask for (STARTTLS), so that a remembered login never
// goes out in clear text because of a changed server address.
Outcome mailExport(
    const CommandLineOptions &o, ExportFormats::Format format, const QStringList &files)
{
    const ReportSettingsStore store(o.programFolder);
    MailSettings settings
        = MailSettings::fromMap(store.group(ReportSettingsStore::mailGroup()), PasswordCipher());
    settings.to = o.mailTo;
    settings.format = format;
    if (!o.mailFrom.isEmpty())
        settings.from = o.mailFrom;
    if (const std::optional<SmtpUrl> url = parseSmtpUrl(o.smtpUrl)) {
        settings.server = url->host;
        settings.port = url->port;
        if (url->tls)
            settings.security = MailSettings::Security::Tls;
        else if (settings.security != MailSettings::Security::None)
            settings.security = MailSettings::Security::StartTls;
    }
    if (settings.recipients().isEmpty())
        return Outcome::failed(tr("e-mail nelze odeslat: --mail nenese žádnou adresu"));
    if (settings.from.trimmed().isEmpty())
        return Outcome::failed(tr("e-mail nelze odeslat: chybí adresa odesílatele (--from ADRESA "
                                  "nebo nastavení e-mailu v náhledu)"));
    if (settings.server.trimmed().isEmpty())
        return Outcome::failed(tr("e-mail nelze odeslat: chybí server SMTP (--smtp "
                                  "smtp://SERVER:PORT nebo nastavení e-mailu v náhledu)"));
    return MailSender::send(settings, files);
}

// Done when no e-mail was asked for or it went out; exit code 7 with the reason otherwise.
int mailIfAsked(const CommandLineOptions &o, ExportFormats::Format format, const QStringList &files)
{
    if (o.mailTo.isEmpty())
        return Done;
    const Outcome sent = mailExport(o, format, files);
    return sent.ok() ? Done : failWith(MailFailed, sent.reason());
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
            = importFile(store, view, programFolder, inProgramFolder(importPath, programFolder),
                replace);
        if (!imported.ok)
            return failWith(ImportFailed, imported.error);
        if (exportPath.isEmpty()) {
            printLine(stdout, tr("importováno položek: %1").arg(imported.inserted));
            return Done;
        }
    }
    // One state of the list for the whole export, however other PCs change a server list.
    std::optional<ListStore::ReadSnapshot> snapshot(std::in_place, store);
    try {
        if (o.changedOnly)
            view.setChangedOnly(true, TemplateFields::usedTexts(report));
        else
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
        if (o.changedOnly && data.rowCount() == 0)
            return failWith(NothingToExport,
                tr("Od posledního tisku se nic nezměnilo, není co exportovat. Žádný soubor "
                   "nebyl zapsán."));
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
    // A template that would print nothing at all from the list writes nothing, and says why.
    if (ListCoverage::printsNothing(report, data)) {
        const QStringList why = ListCoverage::notes(report, data, PreparedReport {});
        for (const QString &note : why)
            printLine(stderr, tr("lemmik: upozornění: %1").arg(note));
        return failWith(NothingToExport,
            tr("Ze seznamu (řádků: %1) se nevytiskne nic: %2 Žádný soubor nebyl zapsán.")
                .arg(data.rowCount())
                .arg(why.join(u' ')));
    }
    // After the export the history is written, outside the snapshot that reads the list.
    const auto recordAndMail = [&](const QStringList &files) {
        snapshot.reset();
        const int recorded = recordPrinted(store, view, report, o.changedOnly);
        return recorded == Done ? mailIfAsked(o, format, files) : recorded;
    };
    if (format == ExportFormats::Format::Pdf) {
        const int exported = exportPdf(report, data, exportPath, o.startAt - 1);
        return exported == Done ? recordAndMail({ exportPath }) : exported;
    }
    PreparedReport prepared;
    try {
        prepared = Preparer::prepare(report, data, QDateTime::currentDateTime(), o.startAt - 1);
    } catch (const TemplateError &e) {
        return failWith(TemplateFailed, e.message());
    } catch (const UserError &e) {
        return failWith(ListFailed, e.text());
    }
    printWarnings(prepared);
    if (prepared.pageCount() == 0) {
        const QStringList why = ListCoverage::notes(report, data, prepared);
        if (data.rowCount() > 0 && !why.isEmpty())
            return failWith(NothingToExport,
                tr("Ze seznamu (řádků: %1) se nevytiskne nic: %2 Žádný soubor nebyl zapsán.")
                    .arg(data.rowCount())
                    .arg(why.join(u' ')));
        return failWith(NothingToExport, PageExport::noPagesText());
    }
    printBarcodeNotes(BarcodeProblems::find(prepared));
    QStringList written;
    try {
        // Every format with its default options; --dpi sets the resolution of pictures.
        if (format == ExportFormats::Format::Png)
            written = ImageExport::writePng(prepared, exportPath, dpi);
        else if (format == ExportFormats::Format::Jpeg)
            written = ImageExport::writeJpeg(prepared, exportPath, { dpi, 100 });
        else
            written = ExportFormats::writeFiles(format, prepared, exportPath);
    } catch (const TemplateError &e) {
        return failWith(WriteFailed, e.message());
    } catch (const UserError &e) {
        return failWith(ListFailed, e.text());
    }
    return recordAndMail(written);
}
