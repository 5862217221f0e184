// Times a change of language as the user sees it, on the real main window: from the choice in
// the language list until the window has taken every new text, the handler has loaded the
// report engine's texts, and the window has laid itself out and painted again.
#include "languageengine.h"
#include "lexicon.h"
#include "mainwindow.h"
#include "qtdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The offscreen platform remarks on every title change; the figures are what counts here.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// A program folder with the shipped language files of dataFolder.
bool copyLanguages(const QString &dataFolder, const QString &programFolder)
{
    QDirIterator it(dataFolder + QStringLiteral("lngs"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = programFolder + from.sliced(dataFolder.size());
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_i18n DATA-FOLDER [SWITCHES]\n");
        return 2;
    }
    const int switches = argc > 2 ? std::max(1, atoi(argv[2])) : 50;
    QString dataFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    QTemporaryDir folder;
    const QString programFolder = folder.path() + u'/';
    if (!folder.isValid() || !copyLanguages(dataFolder, programFolder)) {
        std::fprintf(stderr, "bench_i18n: cannot copy the language files of %s\n", argv[1]);
        return 1;
    }

    LanguageEngine engine(programFolder);
    const Lexicon lexicon(&engine);
    QtDialogs dialogs;
    MainWindow form(programFolder, {}, dialogs, engine, lexicon);
    form.setSystemLanguage(QStringLiteral("cs"));
    if (!form.FormCreate())
        return 1;
    form.show();
    QApplication::processEvents();
    const int widgets = int(form.findChildren<QWidget *>().size());

    auto *combo = form.findChild<QComboBox *>(QStringLiteral("LangCombo1"));
    if (!combo || combo->count() < 2) {
        std::fprintf(stderr, "bench_i18n: no language files in %s\n", argv[1]);
        return 1;
    }
    QList<double> times;
    double switchOnly = 0;
    for (int i = 1; i <= switches; ++i) {
        const int index = i % combo->count();
        QElapsedTimer timer;
        timer.start();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        switchOnly += timer.nsecsElapsed() / 1e6;
        QApplication::processEvents(); // the new layout and the repaint
        times.append(timer.nsecsElapsed() / 1e6);
    }
    // The figures mean nothing if the texts did not change.
    const auto *button = form.findChild<QPushButton *>(QStringLiteral("pridatb"));
    if (!button || button->text() != engine.text(QStringLiteral("pridatb.text"))
        || engine.currentLanguage() != combo->itemText(switches % combo->count())) {
        std::fprintf(stderr, "bench_i18n: the window did not take the language's texts\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    const double slowest = times.last();
    std::printf("%-62s %8.2f ms\n",
        qPrintable(
            QStringLiteral("main window language switch, %1 widgets, texts set").arg(widgets)),
        switchOnly / times.size());
    std::printf("%-62s %8.2f ms   (target < 100 ms)\n",
        qPrintable(QStringLiteral("main window language switch, %1 widgets, average").arg(widgets)),
        sum / times.size());
    std::printf("%-62s %8.2f ms   (target < 100 ms)%s\n",
        qPrintable(QStringLiteral("main window language switch, %1 widgets, slowest").arg(widgets)),
        slowest, slowest < 100 ? "" : "   OVER TARGET");
    return 0;
}
