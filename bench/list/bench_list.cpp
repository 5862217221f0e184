// Times what a user waits for with a big list: opening the window over 100,000 rows, adding an
// item 999 times, sorting by a title click and clearing the list.
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <cstdio>

namespace {

// Writes the rows through a store of its own before the window exists, so the start-up time covers
// loading them, not generating them. For 100,000 rows the multipliers 7919 and 104729 share no
// factor with the row count, so codes and name numbers are each a shuffled permutation: row 1 gets
// code 107919. The sort therefore has real work to do.
void fill(const QString &folder, int rows)
{
    ListStore store(QStringLiteral("fill"));
    store.openProgramDatabase(folder);
    store.batch([&] {
        for (int i = 0; i < rows; ++i) {
            Item item;
            item.kod = QString::number(100000 + (i * 7919) % rows);
            item.kods = QLatin1Char('*') + item.kod + QLatin1Char('*');
            item.nazev = QStringLiteral("Zboží číslo %1").arg((i * 104729) % rows);
            item.cena = (i % 1000) + 0.5;
            item.text1 = QStringLiteral("ks");
            store.insertItem(item);
        }
    });
}

// Only prints; unlike the clearing check, a missed target does not change the exit status.
void report(const char *what, qint64 ms, qint64 limit)
{
    std::printf("%-44s %6lld ms   (target < %lld ms)%s\n", what, static_cast<long long>(ms),
        static_cast<long long>(limit), ms < limit ? "" : "   OVER TARGET");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The first argument sets the row count; without it, 100,000.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    ProgramFolder folder;
    fill(folder.path(), rows);

    Lexicon lexicon;
    ScriptedDialogs dialogs;
    QElapsedTimer timer;
    // The timer starts before the window is built, so start-up includes FormCreate and the first
    // layout and paint.
    timer.start();
    MainWindow form(folder.path(), {}, dialogs, lexicon);
    if (!form.FormCreate())
        return 1;
    form.show();
    QApplication::processEvents();
    report(qPrintable(QStringLiteral("start-up to window shown, %1 rows").arg(rows)),
        timer.elapsed(), 1000);

    form.findChild<QLineEdit *>(QStringLiteral("nazevle"))->setText(QStringLiteral("Nové zboží"));
    // The clearing step counts rows + 999, so this count is expected to add 999 rows.
    form.findChild<QSpinBox *>(QStringLiteral("pocetspin"))->setValue(999);
    timer.restart();
    form.findChild<QPushButton *>(QStringLiteral("pridatb"))->click();
    QApplication::processEvents();
    report("adding an item with count 999", timer.elapsed(), 300);

    QHeaderView *header
        = form.findChild<QTableView *>(QStringLiteral("DBGrid1"))->horizontalHeader();
    timer.restart();
    // The signal a title click emits, sent directly, sorting by the name column.
    emit header->sectionClicked(ItemField::Nazev);
    QApplication::processEvents();
    report(qPrintable(
               QStringLiteral("sorting %1 rows by a title click").arg(form.listView().rowCount())),
        timer.elapsed(), 500);

    // Queued before the click, so that the clear button's confirmation question is answered yes.
    dialogs.questionAnswers.enqueue(true);
    timer.restart();
    form.findChild<QPushButton *>(QStringLiteral("vymazatb"))->click();
    QApplication::processEvents();
    report(qPrintable(QStringLiteral("clearing %1 rows").arg(rows + 999)), timer.elapsed(), 500);
    // The exit status only checks that clearing emptied the list.
    return form.listView().rowCount() == 0 ? 0 : 1;
}
