/*
 * Turns the program's arguments into CommandLineOptions or a single error line. isCommandLine only
 * decides whether the headless run is wanted. parseArguments reads every argument first and checks
 * the options that belong together afterwards, so their order on the line does not matter, and it
 * ends by checking the program folder. parseSmtpUrl checks --smtp here and also yields the
 * server's host, port and TLS choice.
 */
#include "commandlineoptions.h"

#include "exportformats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

// Each takes its value either as the next argument or joined by "=", so "--dpi 600" and
// "--dpi=600" read alike.
const QStringList optionsWithValue = { "--export", "--template", "--program-folder", "--dpi",
    "--import", "--start-at", "--mail", "--smtp", "--from" };
// Options that work with the window too, so they alone do not ask for the command line.
const QStringList sharedOptionsWithValue = { "--database" };
const QStringList flags = { "--help", "-h", "-?", "/?" };
const QString replaceFlag = QStringLiteral("--replace");
const QString changedFlag = QStringLiteral("--changed");

// "C:\lemmik" becomes "C:/lemmik/", while a folder already ending in "/" is left as it is.
QString withTrailingSlash(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    return f.endsWith(u'/') ? f : f + u'/';
}

} // namespace

bool isCommandLine(const QStringList &arguments)
{
    for (const QString &a : arguments) {
        // For the value options only the text before "=" is compared, so "--export=out.pdf"
        // counts. --database is not checked here, so a run given only that option keeps the
        // window.
        const QString option = a.section(u'=', 0, 0);
        if (optionsWithValue.contains(option) || flags.contains(a) || a == replaceFlag
            || a == changedFlag)
            return true;
    }
    return false;
}

ParsedArguments parseArguments(const QStringList &arguments, const QString &defaultProgramFolder)
{
    ParsedArguments parsed;
    CommandLineOptions &o = parsed.options;
    o.programFolder = defaultProgramFolder;
    // The options read up to the failure are returned together with the error.
    const auto fail = [&parsed](const QString &error) {
        parsed.error = error;
        return parsed;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        // Help ends the reading at once, so later arguments, even wrong ones, are not checked.
        if (flags.contains(option)) {
            o.help = true;
            return parsed;
        }
        if (option == replaceFlag) {
            o.replace = true;
            continue;
        }
        if (option == changedFlag) {
            o.changedOnly = true;
            continue;
        }
        QString value;
        const qsizetype eq = option.indexOf(u'=');
        // "--replace=1" reaches this split and then the unknown-option error, because the flags
        // above match only whole arguments.
        if (option.startsWith(QLatin1String("--")) && eq > 0) {
            value = option.mid(eq + 1);
            option = option.left(eq);
        } else if (optionsWithValue.contains(option) || sharedOptionsWithValue.contains(option)) {
            // A following argument that starts with "--" is taken as the next option, so the value
            // counts as missing. "-5" would still be taken as a value.
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--")))
                return fail(tr("chybí hodnota parametru %1 (lemmik --help)").arg(option));
            value = arguments[++i];
        }
        // An option given twice keeps its later value.
        if (option == u"--export") {
            o.exportPath = value;
        } else if (option == u"--template") {
            o.templatePath = value;
        } else if (option == u"--import") {
            o.importPath = value;
        } else if (option == u"--database") {
            o.database = value;
        } else if (option == u"--program-folder") {
            o.programFolder = value;
        } else if (option == u"--dpi") {
            bool ok = false;
            o.dpi = value.toInt(&ok);
            // "--dpi=" and "--dpi 300dpi" fail toInt; 23 and 2401 fail the range.
            if (!ok || o.dpi < 24 || o.dpi > 2400)
                return fail(tr("rozlišení --dpi musí být číslo od 24 do 2400, ne „%1“").arg(value));
        } else if (option == u"--start-at") {
            bool ok = false;
            o.startAt = value.toInt(&ok);
            if (!ok || o.startAt < 1 || o.startAt > maxStartAt)
                return fail(tr("--start-at musí být číslo štítku od 1 do %1, ne „%2“")
                                .arg(maxStartAt)
                                .arg(value));
        } else if (option == u"--mail") {
            o.mailTo = value;
        } else if (option == u"--smtp") {
            o.smtpUrl = value;
        } else if (option == u"--from") {
            o.mailFrom = value;
        } else {
            // A bare word that no option consumed, such as a file name on its own, also ends here.
            return fail(tr("neznámý parametr %1 (lemmik --help)").arg(arguments[i]));
        }
    }
    if (o.replace && o.importPath.isEmpty())
        return fail(tr("--replace patří k --import SOUBOR (lemmik --help)"));
    if (o.changedOnly && o.exportPath.isEmpty())
        return fail(tr("--changed patří k --export SOUBOR (lemmik --help)"));
    if (!o.mailTo.isEmpty() && o.exportPath.isEmpty())
        return fail(tr("--mail ADRESA posílá export: patří k --export VÝSTUP (lemmik --help)"));
    if ((!o.smtpUrl.isEmpty() || !o.mailFrom.isEmpty()) && o.mailTo.isEmpty())
        return fail(tr("--smtp a --from patří k --mail ADRESA (lemmik --help)"));
    if (!o.smtpUrl.isEmpty() && !parseSmtpUrl(o.smtpUrl))
        return fail(tr("--smtp musí mít tvar smtp://SERVER:PORT nebo smtps://SERVER:PORT, ne „%1“")
                        .arg(o.smtpUrl));
    // An import needs no export, but one of the two must be given.
    if (o.exportPath.isEmpty() && o.importPath.isEmpty())
        return fail(tr("chybí --export VÝSTUP (lemmik --help)"));
    if (!o.exportPath.isEmpty() && o.templatePath.isEmpty())
        return fail(tr("chybí --template ŠABLONA.fr3 (lemmik --help)"));
    // The suffix is lowered, so "OUT.PDF" matches "pdf". Without an export path the check below is
    // skipped.
    const QString suffix = QFileInfo(o.exportPath).suffix().toLower();
    if (!o.exportPath.isEmpty() && !ExportFormats::byExtension(suffix))
        return fail(tr("výstup %1 musí mít příponu .pdf, .png, .jpg, .html, .csv, .xlsx, .xml nebo "
                       ".docx")
                        .arg(o.exportPath));
    o.programFolder = withTrailingSlash(o.programFolder);
    if (!QFileInfo(o.programFolder).isDir())
        return fail(
            tr("programová složka %1 neexistuje").arg(QDir::toNativeSeparators(o.programFolder)));
    return parsed;
}

std::optional<SmtpUrl> parseSmtpUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != u"smtp" && scheme != u"smtps") || parsed.host().isEmpty()
        || !parsed.userInfo().isEmpty() || (!parsed.path().isEmpty() && parsed.path() != u"/")
        || parsed.hasQuery() || parsed.hasFragment())
        return std::nullopt;
    const bool tls = scheme == u"smtps";
    return SmtpUrl { parsed.host(), parsed.port(tls ? 465 : 25), tls };
}
