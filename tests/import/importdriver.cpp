// Runs one import without a window, as "lemmik --import FILE [--replace]" does, so tests can
// kill it part-way or run two at once:
//   importdriver PROGRAM_FOLDER FILE [--replace] [--pause-at ROWS]
// Prints "progress DONE TOTAL" while it writes and "imported N" at the end. With --pause-at it
// stops for good once ROWS rows are written (inside the import's transaction) and says
// "paused", so a test can kill it at a known point.
#include "headlessdialogs.h"
#include "lexicon.h"
#include "listimporter.h"
#include "listmodel.h"
#include "liststore.h"
#include "storeerror.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const QString folder = args.at(0);
    const bool replace = args.contains(QStringLiteral("--replace"));
    const qsizetype pauseFlag = args.indexOf(QStringLiteral("--pause-at"));
    const int pauseAt = pauseFlag > 0 ? args.value(pauseFlag + 1).toInt() : -1;

    ListStore store(QStringLiteral("importdriver"));
    try {
        store.openProgramDatabase(folder);
    } catch (const StoreError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 4;
    }
    ListModel view(store);
    view.reopen();
    Lexicon lexicon;
    HeadlessDialogs unused(replace);
    ListImporter importer(store, view, unused, lexicon, folder, {});
    importer.setProgressCallback([&](int done, int total) {
        std::printf("progress %d %d\n", done, total);
        std::fflush(stdout);
        if (pauseAt >= 0 && done >= pauseAt && done < total) {
            std::printf("paused\n");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(60);
        }
    });
    const HeadlessImportResult result = importer.importFileHeadless(args.at(1), replace);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return 5;
    }
    std::printf("imported %d\n", result.inserted);
    return 0;
}
