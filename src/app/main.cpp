#include "datamodule.h"
#include "fontresolver.h"
#include "mainwindow.h"
#include "qtdialogs.h"
#include "versionmark.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <cstdio>

#include "commandline.h"
#include "inifile.h"
#include "languagesetting.h"
#include "listchoice.h"
#include "listmodel.h"
#include "listmodeldatasource.h"
#include "liststore.h"
#include "passwordcipher.h"
#include "platform.h"
#include "qttranslations.h"
#include "reporttexts.h"
#include "reporttranslator.h"
#include "settings.h"
#include "templatedesigner.h"
#include "usererror.h"

#include <QFileInfo>
#include <memory>
#include <optional>

namespace {

QString programFolderOf(const QString &applicationDir)
{
    QString folder = QDir::fromNativeSeparators(applicationDir);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// True when a window can be shown; on X11 and Wayland systems that needs a display.
bool displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// The command line answers with one line; Qt's note about a missing runtime folder is noise there.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg
        || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    platform::writeLine(stderr, message);
}

// lemmik --design FILE.fr3 [--program-folder DIR]: the designer on that file, without the
// main window.
struct DesignArguments
{
    QString templatePath;
    QString programFolder;
};

std::optional<DesignArguments> designArguments(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--design"));
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    DesignArguments design;
    design.templatePath = QFileInfo(arguments.at(at + 1)).absoluteFilePath();
    const qsizetype folder = arguments.indexOf(QStringLiteral("--program-folder"));
    if (folder >= 0 && folder + 1 < arguments.size())
        design.programFolder = programFolderOf(arguments.at(folder + 1));
    return design;
}

// The list of that program folder feeds the designer's sample values and its preview; a folder
// without a readable list gives a designer without sample values. The designer speaks the
// language stored in that folder's settings, chosen as the main window would choose it.
int runDesigner(const DesignArguments &design, Dialogs &dialogs)
{
    DataModule dm(design.programFolder);
    IniFile ini;
    ini.load(settings::iniPath(design.programFolder));
    LanguageSetting(dm.LangManEngine1)
        .startUp(settings::readLanguage(ini),
            QLocale::languageToCode(QLocale::system().language(), QLocale::ISO639Part1));
    const QString code = dm.LangManEngine1.currentLanguageISO();
    ReportTexts::nastavreportlng(design.programFolder, code);
    QtTranslations qtTexts;
    qtTexts.switchTo(code);
    const Lexicon &lexicon = dm.lexicon;

    ListStore store(QStringLiteral("lemmik-designer"));
    std::unique_ptr<ListModel> list;
    std::unique_ptr<ListModelDataSource> rows;
    try {
        // The list of the settings: on the server when one is chosen there.
        openChosenList(store, design.programFolder,
            ListChoice::choose(ini, QString(),
                [](const QString &sealed) { return PasswordCipher().open(sealed); }));
        list = std::make_unique<ListModel>(store);
        list->reopen();
        rows = std::make_unique<ListModelDataSource>(*list);
    } catch (const UserError &) {
        rows.reset();
    }
    return designTemplate(
               design.templatePath, design.programFolder, rows.get(), dialogs, lexicon, nullptr)
        ? 0
        : 2;
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = platform::commandLineArguments(argc, argv);

    const std::optional<DesignArguments> design = designArguments(arguments);
    if (!design && isCommandLine(arguments)) {
        // The command line works without a window, also where no display exists.
        if (!displayAvailable())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        platform::attachConsole();
        qInstallMessageHandler(quietMessages);
        QGuiApplication app(argc, argv);
        const QString executableFolder = programFolderOf(QCoreApplication::applicationDirPath());
        FontResolver::addProgramFonts(executableFolder + QStringLiteral("fonts"));
        return runCommandLine(arguments, executableFolder);
    }

    if (!displayAvailable()) {
        std::fprintf(stderr,
            "lemmik: nenalezen žádný displej (DISPLAY není nastaveno); spusťte program "
            "v grafickém prostředí, nebo přes xvfb-run.\n");
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lemmik"));
    // The preview's and the export dialogs' texts come from the report texts of the language.
    ReportTranslator reportTexts;
    QApplication::installTranslator(&reportTexts);
    // Keeps the version mark in the executable, where fileversiontext finds it.
    Q_UNUSED(versionmark::programMark());

    FontResolver::addProgramFonts(
        programFolderOf(QCoreApplication::applicationDirPath()) + QStringLiteral("fonts"));

    QtDialogs dialogs;
    if (design) {
        DesignArguments located = *design;
        if (located.programFolder.isEmpty())
            located.programFolder = programFolderOf(QCoreApplication::applicationDirPath());
        return runDesigner(located, dialogs);
    }
    const QString programFolder = programFolderOf(QCoreApplication::applicationDirPath());
    DataModule dm(programFolder);
    // --database URI chooses the list on a server for this run; the rest stays the file to
    // import.
    QStringList windowArguments = arguments;
    QString database;
    const qsizetype databaseAt = windowArguments.indexOf(QStringLiteral("--database"));
    if (databaseAt >= 0 && databaseAt + 1 < windowArguments.size()) {
        database = windowArguments.at(databaseAt + 1);
        windowArguments.remove(databaseAt, 2);
    }
    MainWindow form(programFolder, windowArguments, dialogs, dm.LangManEngine1, dm.lexicon);
    form.setDatabaseArgument(database);
    dialogs.setParentWindow(&form);
    if (!form.FormCreate())
        return form.exitStatus();
    form.show();
    return app.exec();
}
