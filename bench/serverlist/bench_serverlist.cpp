// The list on a PostgreSQL server, on a cluster of the benchmark's own:
//   1. a list file of 100,000 items imported into the list on the server ("načíst seznam",
//      replacing), against psql's \copy of the same rows into the same table: the CPU time of
//      client and server together (user + system), the cheapest of three runs each, as a ratio;
//   2. opening the list of 100,000 rows on the server as the window does (connect, read the
//      ids, read the rows the grid shows first), in wall time.
// Prints the figures and whether each meets its target; exits with 1 when one does not.

#include "headlessdialogs.h"
#include "lexicon.h"
#include "listfile.h"
#include "listimporter.h"
#include "listmodel.h"
#include "liststore.h"
#include "testserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int itemCount = 100000;
constexpr int runs = 3;

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double cpuOf(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU of the whole cluster: the postmaster with every finished child it reaped, and the children
// still running. A backend ends when its connection closes, so its time is then counted.
double clusterCpu(const QString &database)
{
    Q_UNUSED(database);
    TestServer &server = TestServer::instance();
    const double ticks = double(sysconf(_SC_CLK_TCK));
    double total = 0;
    const QDir proc(QStringLiteral("/proc"));
    QString postmaster;
    QFile pidFile(server.dataFolder() + QStringLiteral("/postmaster.pid"));
    if (pidFile.open(QIODevice::ReadOnly))
        postmaster = QString::fromLatin1(pidFile.readLine()).trimmed();
    for (const QString &entry : proc.entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        const QStringList fields = line.mid(line.lastIndexOf(u')') + 2).split(u' ');
        // fields[0] is the state (field 3); ppid is field 4, utime 14, stime 15, cutime 16,
        // cstime 17.
        if (fields.size() < 15)
            continue;
        const bool isPostmaster = entry == postmaster;
        if (!isPostmaster && fields.at(1) != postmaster)
            continue;
        total += fields.at(11).toDouble() + fields.at(12).toDouble();
        if (isPostmaster)
            total += fields.at(13).toDouble() + fields.at(14).toDouble();
    }
    return total / ticks;
}

// The connection's backend ends a moment after the connection closes.
void settle()
{
    QThread::msleep(300);
}

QString copyLine(int id, const Item &item)
{
    const auto field = [](const QString &text) { return text.isNull() ? QStringLiteral("\\N") : text; };
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t%10\n")
        .arg(id)
        .arg(field(item.kod), field(item.kods), field(item.nazev),
            item.cena ? QString::number(*item.cena, 'f', 2) : QStringLiteral("\\N"),
            field(item.text1), field(item.text2), field(item.text3), field(item.text4))
        .arg(field(item.text5));
}

// Every run starts from an empty table (VACUUM cannot share psql's one transaction).
void emptyList(const ServerSettings &settings)
{
    TestServer &server = TestServer::instance();
    server.sql(settings.database, QStringLiteral("delete from seznam"));
    server.sql(settings.database, QStringLiteral("vacuum seznam"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    TestServer &server = TestServer::instance();
    const ServerSettings settings = server.createDatabase();

    // The same 100,000 rows as a list file and as psql's COPY text.
    const QString listPath = folder + QStringLiteral("seznam.txt");
    const QString copyPath = folder + QStringLiteral("seznam.copy");
    {
        ListStore local(QStringLiteral("local"));
        local.openProgramDatabase(folder);
        QFile copy(copyPath);
        if (!copy.open(QIODevice::WriteOnly))
            return 2;
        local.importTransaction(true, [&] {
            for (int i = 1; i <= itemCount; ++i) {
                Item item;
                item.kod = QStringLiteral("%1").arg(8590000000000LL + i);
                item.kods = QStringLiteral("*%1*").arg(item.kod);
                item.nazev = QStringLiteral("Zboží číslo %1, balení 1 kg").arg(i);
                item.cena = 10 + (i % 997) / 4.0;
                item.text1 = QStringLiteral("ks");
                item.text2 = QStringLiteral("sklad %1").arg(i % 12);
                local.insertItem(item);
                copy.write(copyLine(i, item).toUtf8());
            }
        });
        const QString error = writeListFile(local, listPath);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
    }
    QFile::copy(QDir(QString::fromLocal8Bit(argc > 1 ? argv[1] : ".")).filePath("moneys3_prijem"),
        folder + QStringLiteral("moneys3_prijem"));
    {
        ListStore make(QStringLiteral("make"));
        make.connectServer(settings); // the tables
    }
    // psql reads the file as the postgres user when run as root: make it readable.
    QFile::setPermissions(copyPath, QFile::permissions(copyPath) | QFile::ReadOther);
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther);

    double programBest = 1e9, psqlBest = 1e9;
    for (int run = 0; run < runs; ++run) {
        emptyList(settings);
        settle();
        {
            const double clusterBefore = clusterCpu(settings.database);
            const double before = cpuOf(RUSAGE_SELF);
            {
                ListStore store(QStringLiteral("bench"));
                store.connectServer(settings);
                ListModel view(store);
                HeadlessDialogs dialogs(true);
                Lexicon lexicon;
                ListImporter importer(store, view, dialogs, lexicon, folder,
                    [] { return ImportOptions(); });
                const HeadlessImportResult result = importer.importFileHeadless(listPath, true);
                if (!result.ok || store.countRows() != itemCount) {
                    std::fprintf(stderr, "the import gave %d rows: %s\n", store.countRows(),
                        qPrintable(result.error));
                    return 1;
                }
            }
            const double client = cpuOf(RUSAGE_SELF) - before;
            settle();
            programBest = std::min(programBest, client + clusterCpu(settings.database) - clusterBefore);
        }
        emptyList(settings);
        settle();
        {
            const double clusterBefore = clusterCpu(settings.database);
            const double before = cpuOf(RUSAGE_CHILDREN);
            QProcess psql;
            psql.start(QStringLiteral("psql"),
                { QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), settings.host,
                    QStringLiteral("-p"), QString::number(settings.port), QStringLiteral("-U"),
                    settings.user, QStringLiteral("-d"), settings.database, QStringLiteral("-c"),
                    QStringLiteral("\\copy seznam(id,kod,kods,nazev,cena,text1,text2,text3,text4,"
                                   "text5) from '%1'")
                        .arg(copyPath) });
            psql.waitForFinished(-1);
            if (psql.exitCode() != 0) {
                std::fprintf(stderr, "psql: %s\n", psql.readAllStandardError().constData());
                return 1;
            }
            const double client = cpuOf(RUSAGE_CHILDREN) - before;
            settle();
            psqlBest = std::min(psqlBest, client + clusterCpu(settings.database) - clusterBefore);
        }
    }
    const double ratio = programBest / psqlBest;
    const bool importOk = ratio <= 1.5;
    std::printf("%-58s %6.0f ms CPU\n", "server list, 100,000 rows, import (program + server)",
        programBest * 1000);
    std::printf("%-58s %6.0f ms CPU\n", "server list, 100,000 rows, psql \\copy (psql + server)",
        psqlBest * 1000);
    std::printf("%-58s %6.2f     (target <= 1.50) %s\n", "ratio", ratio,
        importOk ? "ok" : "TOO SLOW");

    // The import above left 100,000 rows on the server: open them as the window does.
    qint64 openBest = 1 << 30;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        ListStore store(QStringLiteral("open"));
        store.connectServer(settings);
        ListModel view(store);
        view.reopen();
        for (int row = 0; row < 40; ++row)
            view.data(view.index(row, ItemField::Nazev), Qt::DisplayRole);
        openBest = std::min(openBest, timer.elapsed());
        if (view.rowCount() != itemCount)
            return 1;
    }
    const bool openOk = openBest <= 1000;
    std::printf("%-58s %6lld ms  (target <= 1000 ms) %s\n",
        "server list, 100,000 rows, open and show the first rows", static_cast<long long>(openBest),
        openOk ? "ok" : "TOO SLOW");
    return importOk && openOk ? 0 : 1;
}
