// Times what a user waits for when printing a big list: from the double-click on a template to
// the first page on screen, and the repaint while scrolling through the pages.
#include "labelprinter.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "pageview.h"
#include "previewwindow.h"
#include "programfolder.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A valid EAN-13, so that every label carries a bar code.
QString ean13(int n)
{
    const QString digits = QStringLiteral("859%1").arg(n, 9, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

void fill(ListStore &store, int rows)
{
    store.batch([&] {
        for (int i = 0; i < rows; ++i) {
            Item item;
            item.kod = ean13(i);
            item.kods = QLatin1Char('*') + item.kod + QLatin1Char('*');
            item.nazev = QStringLiteral("Zboží číslo %1").arg(i + 1);
            item.cena = (i % 1000) + 0.5;
            item.text1 = QStringLiteral("ks");
            store.insertItem(item);
        }
    });
}

void report(const QString &what, double ms, double limit)
{
    std::printf("%-58s %8.1f ms   (target < %.0f ms)%s\n", qPrintable(what), ms, limit,
        ms < limit ? "" : "   OVER TARGET");
}

// Double-clicks templateName and measures the first page and scrolling in the real preview.
void measure(
    ListModel &view, const QString &reports, const QString &templateName, const QString &shot)
{
    ScriptedDialogs dialogs;
    Lexicon lexicon;
    LabelPrinter printer(view, dialogs, lexicon);
    QElapsedTimer clock;
    printer.setShowPreview([&](PreparedLabels &labels) {
        PreviewWindow preview(labels, dialogs, lexicon);
        preview.resize(1280, 800);
        preview.show();
        PageView *pages = preview.pageView();
        while (pages->paintedPages() == 0 && clock.elapsed() < 10000)
            QApplication::processEvents();
        report(QStringLiteral("%1: first page of %2 shown")
                   .arg(templateName)
                   .arg(labels.prepared.pageCount()),
            clock.nsecsElapsed() / 1e6, 1000);
        if (!shot.isEmpty())
            preview.grab().save(shot);

        // Scrolling: a page step at a time through the first 300 screens, each step repainted.
        QScrollBar *bar = pages->verticalScrollBar();
        const int steps = 300;
        QElapsedTimer scroll;
        scroll.start();
        double slowest = 0;
        for (int step = 0; step < steps && bar->value() < bar->maximum(); ++step) {
            QElapsedTimer frame;
            frame.start();
            bar->setValue(bar->value() + bar->pageStep());
            pages->viewport()->repaint();
            slowest = std::max(slowest, frame.nsecsElapsed() / 1e6);
        }
        report(QStringLiteral("%1: scrolling, average screen").arg(templateName),
            scroll.nsecsElapsed() / 1e6 / steps, 16);
        report(QStringLiteral("%1: scrolling, slowest screen").arg(templateName), slowest, 100);

        // Finding a text that is on no label walks every page.
        QElapsedTimer find;
        find.start();
        preview.findChild<QLineEdit *>("findText")->setText(QStringLiteral("nikde"));
        preview.findNext();
        report(QStringLiteral("%1: find a text on no label").arg(templateName),
            find.nsecsElapsed() / 1e6, 2000);
        dialogs.shown.clear(); // the expected "not found" message

        // Printing every page to a PDF file through the printer.
        QTemporaryDir dir;
        QElapsedTimer print;
        print.start();
        preview.printDialog = [&](QPrinter &target, int, int) {
            target.setOutputFormat(QPrinter::PdfFormat);
            target.setOutputFileName(dir.filePath(QStringLiteral("tisk.pdf")));
            return true;
        };
        preview.print();
        report(QStringLiteral("%1: print all pages to PDF").arg(templateName),
            print.nsecsElapsed() / 1e6, 60000);
    });
    clock.start();
    printer.flb1DblClick(QDir(reports).filePath(templateName));
    if (!dialogs.shown.isEmpty())
        std::printf(
            "%s: %s\n", qPrintable(templateName), qPrintable(dialogs.shown.constFirst().text));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString reports = QString::fromLocal8Bit(argv[1]);
    const int rows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    const QString shot = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    ProgramFolder folder;
    ListStore store(QStringLiteral("bench"));
    store.openProgramDatabase(folder.path());
    fill(store, rows);
    ListModel view(store);
    view.reopen();
    std::printf("%d labels\n", rows);
    measure(view, reports, QStringLiteral("regalove-stitky-A4-3x8.fr3"), shot);
    measure(view, reports, QStringLiteral("termo-50x30-code128.fr3"), QString());
    return 0;
}
