#include "commandline.h"

#include "imageexport.h"
#include "liststore.h"
#include "listview.h"
#include "listviewdatasource.h"
#include "pdfexport.h"
#include "preparer.h"
#include "templateerror.h"
#include "templatereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

enum ExitCode { Done = 0, BadArguments = 1, TemplateFailed = 2, ListFailed = 3, WriteFailed = 4 };

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

const QStringList optionsWithValue = { "--export", "--template", "--program-folder", "--dpi" };
const QStringList flags = { "--help", "-h", "-?", "/?" };

void printLine(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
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
    return tr("Použití:\n"
              "  lemmik --export VÝSTUP.pdf|VÝSTUP.png --template ŠABLONA.fr3 [--program-folder "
              "SLOŽKA] [--dpi N]\n"
              "  lemmik --help\n"
              "\n"
              "Vytiskne seznam štítků z databáze lemmik.mdb v programové složce podle šablony do "
              "souboru\n"
              "PDF nebo do obrázků PNG (jeden soubor na stránku: VÝSTUP-1.png, VÝSTUP-2.png, …), "
              "bez okna.\n"
              "\n"
              "  --export SOUBOR         výstupní soubor; přípona .pdf nebo .png určuje formát\n"
              "  --template ŠABLONA      šablona .fr3; jméno bez složky se hledá také v reports/ "
              "programové složky\n"
              "  --program-folder SLOŽKA programová složka s databází lemmik.mdb (jinak složka "
              "programu)\n"
              "  --dpi N                 rozlišení obrázků PNG (výchozí 300)\n"
              "  --help                  tento text\n"
              "\n"
              "Návratový kód: 0 hotovo, 1 chybné parametry, 2 chyba šablony, 3 chyba seznamu, 4 "
              "chyba zápisu.");
}

QString withTrailingSlash(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    return f.endsWith(u'/') ? f : f + u'/';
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

} // namespace

bool isCommandLine(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const QString option = a.section(u'=', 0, 0);
        if (optionsWithValue.contains(option) || flags.contains(a))
            return true;
    }
    return false;
}

int runCommandLine(const QStringList &arguments, const QString &defaultProgramFolder)
{
    QString exportPath, templatePath, programFolder = defaultProgramFolder;
    int dpi = 300;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        if (flags.contains(option)) {
            printLine(stdout, helpText());
            return Done;
        }
        QString value;
        const qsizetype eq = option.indexOf(u'=');
        if (option.startsWith(QLatin1String("--")) && eq > 0) {
            value = option.mid(eq + 1);
            option = option.left(eq);
        } else if (optionsWithValue.contains(option)) {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--")))
                return failWith(
                    BadArguments, tr("chybí hodnota parametru %1 (lemmik --help)").arg(option));
            value = arguments[++i];
        }
        if (option == u"--export") {
            exportPath = value;
        } else if (option == u"--template") {
            templatePath = value;
        } else if (option == u"--program-folder") {
            programFolder = value;
        } else if (option == u"--dpi") {
            bool ok = false;
            dpi = value.toInt(&ok);
            if (!ok || dpi < 24 || dpi > 2400)
                return failWith(BadArguments,
                    tr("rozlišení --dpi musí být číslo od 24 do 2400, ne „%1“").arg(value));
        } else {
            return failWith(
                BadArguments, tr("neznámý parametr %1 (lemmik --help)").arg(arguments[i]));
        }
    }
    if (exportPath.isEmpty())
        return failWith(
            BadArguments, tr("chybí --export VÝSTUP.pdf nebo VÝSTUP.png (lemmik --help)"));
    if (templatePath.isEmpty())
        return failWith(BadArguments, tr("chybí --template ŠABLONA.fr3 (lemmik --help)"));
    const QString suffix = QFileInfo(exportPath).suffix().toLower();
    if (suffix != u"pdf" && suffix != u"png")
        return failWith(
            BadArguments, tr("výstup %1 musí mít příponu .pdf nebo .png").arg(exportPath));
    programFolder = withTrailingSlash(programFolder);
    if (!QFileInfo(programFolder).isDir())
        return failWith(BadArguments,
            tr("programová složka %1 neexistuje").arg(QDir::toNativeSeparators(programFolder)));

    Report report;
    try {
        report = TemplateReader::load(findTemplate(templatePath, programFolder));
    } catch (const TemplateError &e) {
        return failWith(TemplateFailed, e.message());
    }

    ListStore store(QStringLiteral("lemmik-commandline"));
    try {
        store.openProgramDatabase(programFolder);
    } catch (const StoreError &e) {
        return failWith(ListFailed, e.text());
    }
    ListView view(store);
    view.reopen();
    const ListViewDataSource data(view);

    PreparedReport prepared;
    try {
        prepared = Preparer::prepare(report, data);
    } catch (const TemplateError &e) {
        return failWith(TemplateFailed, e.message());
    }
    try {
        if (suffix == u"pdf")
            PdfExport::write(prepared, exportPath);
        else
            ImageExport::writePng(prepared, exportPath, dpi);
    } catch (const TemplateError &e) {
        return failWith(WriteFailed, e.message());
    }
    return Done;
}
