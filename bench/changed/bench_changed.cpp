// Times what a user waits for when the list shows only the items changed since the last print:
// 100,000 items, every one printed once, then 1,000 of them repriced. The filter is switched on
// in the window (over the list file) and on a list on a PostgreSQL server; each figure is the
// best of five, wall and CPU (user+system) of this process.
#include "labelhistory.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#if BENCH_SERVER
#include "testserver.h"
#endif

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <sys/resource.h>

#include <algorithm>
#include <numeric>
#include <cstdio>
#include <functional>

namespace {

// Adds user and system CPU time of the whole process, so the difference between two calls is the
// CPU spent in between by every thread, not only the calling one.
double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Turns a timeval into seconds, for example 2 s and 250000 µs into 2.25.
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing
{
    double wall = 0;
    double cpu = 0;
};

// The best of runs: each run does prepare (untimed), then work (timed).
Timing best(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    // Both fields start far above any real figure so that the first run's values replace them
    // through std::min.
    Timing result { 1e9, 1e9 };
    for (int i = 0; i < runs; ++i) {
        // The prepare step runs before the clocks are read, so resetting the filter never counts
        // towards the figure.
        prepare();
        QElapsedTimer timer;
        const double cpu = cpuSeconds();
        timer.start();
        work();
        // Wall and CPU are each minimised separately, so the two reported figures can come from
        // different runs.
        result.wall = std::min(result.wall, timer.nsecsElapsed() / 1e9);
        result.cpu = std::min(result.cpu, cpuSeconds() - cpu);
    }
    return result;
}

void report(const QString &what, Timing t, double limit)
{
    // Only the wall figure is compared with the limit; a wall time equal to the limit is already
    // marked as over target.
    std::printf("%-58s %7.3f s wall  %7.3f s CPU   (target < %.1f s wall)%s\n", qPrintable(what),
        t.wall, t.cpu, limit, t.wall < limit ? "" : "   OVER TARGET");
}

// Every item printed once, then every step-th item repriced.
void fillPrintAndChange(ListStore &store, int rows, int changed)
{
    // All inserts run inside the callback handed to importTransaction, so the whole fill is one
    // call on the store.
    store.importTransaction(true, [&] {
        for (int i = 0; i < rows; ++i) {
            Item item;
            // Codes count up from 100000, so with the default 100,000 rows they run from 100000 to
            // 199999 and no two are alike.
            item.kod = QString::number(100000 + i);
            item.nazev = QStringLiteral("Zboží číslo %1").arg(i);
            // Prices cycle through 0.5, 1.5, … 999.5.
            item.cena = (i % 1000) + 0.5;
            item.text1 = QStringLiteral("ks");
            store.insertItem(item);
        }
    });
    QVector<int> ids(rows);
    // Fills ids with 1, 2, … rows, the same id values that the update below selects from.
    std::iota(ids.begin(), ids.end(), 1);
    QElapsedTimer timer;
    const double cpu = cpuSeconds();
    timer.start();
    // Only recording the print is timed and reported, against a 10 s target; the fill above is
    // not.
    LabelHistory(store).record(ids, QStringLiteral("regal.fr3"), QDateTime::currentDateTime());
    report(QStringLiteral("recording a print of %1 labels%2")
               .arg(rows)
               .arg(store.isServer() ? QStringLiteral(" (server)") : QString()),
        { timer.nsecsElapsed() / 1e9, cpuSeconds() - cpu }, 10.0);
    QSqlQuery query(store.database());
    // Reprices every row whose id is a multiple of rows / changed, an integer division: 100000 /
    // 1000 gives ids 100, 200, … 100000, exactly 1,000 rows, but 1000 / 300 gives step 3 and 333
    // rows, which then fails the row check in main.
    query.prepare(QStringLiteral("update seznam set cena=cena+1 where id % ? = 0"));
    query.addBindValue(rows / changed);
    query.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A count that is not a number reads as 0 through toInt.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int changed = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000;

    {
        ProgramFolder folder;
        {
            // The store lives in its own scope, so it is destroyed before the window below opens
            // the same program folder.
            ListStore store(QStringLiteral("fill"));
            store.openProgramDatabase(folder.path());
            fillPrintAndChange(store, rows, changed);
        }
        Lexicon lexicon;
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        if (!form.FormCreate())
            return 1;
        form.show();
        // Lets the shown window handle its pending events before the first timed toggle.
        QApplication::processEvents();
        auto *filter = form.findChild<QCheckBox *>(QStringLiteral("zmenenechb"));
        const Timing t = best(
            5,
            [&] {
                // Unchecking the filter is untimed, so every timed run starts from the full list.
                filter->setChecked(false);
                QApplication::processEvents();
            },
            [&] {
                filter->setChecked(true);
                // Processing events inside the timed part counts the work the toggle triggers, not
                // just setting the check mark.
                QApplication::processEvents();
            });
        // The last run leaves the filter on, so the view must then show exactly the repriced rows.
        if (form.listView().rowCount() != changed) {
            std::printf("the filter shows %d rows, not %d\n", form.listView().rowCount(), changed);
            return 1;
        }
        report(QStringLiteral("window: only changed, %1 of %2 items").arg(changed).arg(rows), t,
            0.2);
    }

#if BENCH_SERVER
    {
        ListStore store(QStringLiteral("server"));
        store.connectServer(TestServer::instance().createDatabase());
        fillPrintAndChange(store, rows, changed);
        ListModel view(store);
        // The same best-of-five runs straight on a ListModel without a window; the CPU figure
        // covers only this process, so work done by the server is not in it.
        const Timing t = best(
            5, [&] { view.setChangedOnly(false); }, [&] { view.setChangedOnly(true); });
        if (view.rowCount() != changed) {
            std::printf("the server filter shows %d rows, not %d\n", view.rowCount(), changed);
            return 1;
        }
        report(QStringLiteral("server list: only changed, %1 of %2 items (client CPU)")
                   .arg(changed)
                   .arg(rows),
            t, 0.2);
    }
#endif
    return 0;
}
