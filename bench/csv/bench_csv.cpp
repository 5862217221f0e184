// Drives the CSV import dialog offscreen over a generated file and reports how long the
// preview takes to open and the import to finish. Exits with 1 when a target is missed.
// Usage: lemmik_bench_csv [picture.png]  (saves a picture of the dialog before the import)

#include "csvimportdialog.h"
#include "dialogs.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int rowCount = 100000;
constexpr qint64 previewTargetMs = 1000;
constexpr qint64 importTargetMs = 3000;

// Answers Yes to the question whether to clear the list; any message is a failure of the run.
class YesDialogs : public Dialogs
{
public:
    QStringList messages;
    void message(const QString &, const QString &text, Icon) override { messages << text; }
    bool question(const QString &, const QString &, Icon, bool) override { return true; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
};

// Counts how often a widget is painted.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QString writeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QTextStream out(&file);
    out << "kod;nazev;cena;text1;text2;text3;text4;text5\n";
    for (int i = 0; i < rowCount; ++i) {
        out << "K" << i << ";Zboží číslo " << i << " v balení po kusech;" << (i % 1000) << '.'
            << (i % 100) << ";text " << i
            << ";\"obsahuje; oddělovač\";\"řekl \"\"ano\"\"\";;poznámka\n";
    }
    return path;
}

void report(const char *what, qint64 ms, qint64 targetMs)
{
    std::printf("%-44s %6lld ms  (target < %lld ms)%s\n", what, static_cast<long long>(ms),
        static_cast<long long>(targetMs), ms < targetMs ? "" : "  MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString csv = writeFile(folder.filePath(QStringLiteral("zbozi.csv")));
    if (csv.isEmpty()) {
        std::fprintf(stderr, "cannot write the test file\n");
        return 2;
    }
    std::printf(
        "CSV file: %d rows, %lld bytes\n", rowCount, static_cast<long long>(QFile(csv).size()));

    ListStore store;
    store.openProgramDatabase(folder.path() + QLatin1Char('/'));
    ListModel view(store);
    view.reopen();
    YesDialogs dialogs;
    Lexicon lexicon;
    CsvImportDialog dialog(store, view, dialogs, lexicon);
    dialog.show();
    QApplication::processEvents();

    dialog.findChild<QLineEdit *>(QStringLiteral("souborle"))->setText(csv);
    auto *header = dialog.findChild<QWidget *>(QStringLiteral("hlavickachb"));
    QMetaObject::invokeMethod(header, "setChecked", Q_ARG(bool, true));
    auto *grid = dialog.findChild<QTableView *>(QStringLiteral("csvdbgrid"));

    // Opening the preview: the analysis and the first paint of the grid.
    QElapsedTimer timer;
    timer.start();
    dialog.analyzovatbClick();
    grid->repaint();
    const qint64 previewMs = timer.elapsed();

    timer.restart();
    grid->scrollToBottom();
    grid->repaint();
    const qint64 scrollMs = timer.elapsed();

    auto *assignments = dialog.findChild<QTableWidget *>(QStringLiteral("importvle"));
    for (int field = 0; field < 8; ++field)
        qobject_cast<QComboBox *>(assignments->cellWidget(field, 1))
            ->setEditText(QStringLiteral("sloupec") + QString::number(field));

    // A picture of the dialog as the user sees it before importing, when a path is given.
    if (argc > 1)
        dialog.grab().save(QString::fromLocal8Bit(argv[1]));

    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("pb1"));
    PaintCounter barPaints;
    bar->installEventFilter(&barPaints);
    int barValues = 0;
    QObject::connect(bar, &QProgressBar::valueChanged, [&barValues] { ++barValues; });

    timer.restart();
    dialog.importovatbClick();
    const qint64 importMs = timer.elapsed();

    const int stored = store.countRows();
    report("preview of the file opens (analysis, paint)", previewMs, previewTargetMs);
    report("preview scrolls to its last row", scrollMs, previewTargetMs);
    report("import of every row", importMs, importTargetMs);
    std::printf("rows in the list after the import: %d of %d\n", stored, rowCount);
    std::printf("progress bar: %d values set, painted %d times during the import\n", barValues,
        barPaints.paints);
    for (const QString &text : dialogs.messages)
        std::printf("message shown: %s\n", qPrintable(text));

    const bool ok = previewMs < previewTargetMs && scrollMs < previewTargetMs
        && importMs < importTargetMs && stored == rowCount && barPaints.paints > 10
        && dialogs.messages.isEmpty();
    return ok ? 0 : 1;
}
