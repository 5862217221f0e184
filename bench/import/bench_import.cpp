// Times the imports on large files in a fresh program folder:
//   1. a Money S3 goods-receipt export of 100,000 item lines (count dialog off, one copy a line),
//      read with the shipped configuration file, which names its columns;
//   2. writing the resulting 100,000 items to a list file;
//   3. reading that list file back into the emptied list.
// Prints the times and whether each meets its target; exits with 1 when one does not.

#include "dialogs.h"
#include "headlessdialogs.h"
#include "lexicon.h"
#include "listfile.h"
#include "listimporter.h"
#include "listmodel.h"
#include "liststore.h"
#include "moneyexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int itemCount = 100000;

bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool report(const char *what, qint64 ms, qint64 limitMs)
{
    const bool ok = ms < limitMs;
    std::printf("%-58s %6lld ms  (target < %lld ms) %s\n", what, static_cast<long long>(ms),
        static_cast<long long>(limitMs), ok ? "ok" : "TOO SLOW");
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_import DATA_FOLDER\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    if (!copyFile(QDir(data).filePath(QStringLiteral("moneys3_prijem")),
            folder + QStringLiteral("moneys3_prijem"))) {
        std::fprintf(stderr, "moneys3_prijem not found in %s\n", argv[1]);
        return 2;
    }

    ListStore store(QStringLiteral("bench"));
    store.openProgramDatabase(folder);
    ListModel view(store);
    view.reopen();
    HeadlessDialogs dialogs(true);
    Lexicon lexicon;
    ImportOptions options;
    options.dialogmoneychb = false;
    options.poctyprijemchb = false; // one copy a line
    ListImporter importer(store, view, dialogs, lexicon, folder, [&] { return options; });

    const QString exportPath = folder + QStringLiteral("prijemka.txt");
    {
        QFile file(exportPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(BenchFiles::moneyExport(itemCount)) < 0)
            return 2;
    }
    bool ok = true;
    QElapsedTimer timer;

    timer.start();
    HeadlessImportResult result = importer.importFileHeadless(exportPath, true);
    ok &= report("Money S3 export, 100,000 item lines, import", timer.elapsed(), 3000);
    if (!result.ok || store.countRows() != itemCount) {
        std::fprintf(stderr, "Money S3 import gave %d rows: %s\n", store.countRows(),
            qPrintable(result.error));
        return 1;
    }

    const QString listPath = folder + QStringLiteral("seznam.txt");
    timer.start();
    const QString error = writeListFile(store, listPath);
    ok &= report("list file, 100,000 items, write", timer.elapsed(), 1000);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    store.clearAll();
    view.reopen();
    timer.start();
    result = importer.importFileHeadless(listPath, true);
    ok &= report("list file, 100,000 records, import", timer.elapsed(), 3000);
    if (!result.ok || store.countRows() != itemCount) {
        std::fprintf(stderr, "list file import gave %d rows: %s\n", store.countRows(),
            qPrintable(result.error));
        return 1;
    }
    return ok ? 0 : 1;
}
