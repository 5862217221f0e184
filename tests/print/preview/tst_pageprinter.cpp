// Printing from the preview through the print dialog to a PDF file, read back with poppler:
// page range, copies, each page at its own paper size, the print offset of the page setup.
#include "labelfixtures.h"
#include "lexicon.h"
#include "pageprinter.h"
#include "pageview.h"
#include "previewwindow.h"
#include "scripteddialogs.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

using DialogChoice = std::function<void(QPrinter &)>;

// One page read back from a PDF: its text with whitespace simplified, its paper size, and the box
// of its first word, all in mm.
struct PrintedPage
{
    QString text;
    QSizeF sizeMm;
    QRectF firstWordMm;
};

// Gives an empty list when the file cannot be loaded. A page with no words gets an empty
// first-word box.
QList<PrintedPage> readBack(const QString &path)
{
    QList<PrintedPage> pages;
    const auto document = Poppler::Document::load(path);
    if (!document)
        return pages;
    const double mmPerPoint = 25.4 / 72;
    for (int i = 0; i < document->numPages(); ++i) {
        const auto page = document->page(i);
        const auto words = page->textList();
        const QRectF first = words.empty() ? QRectF() : words.front()->boundingBox();
        // text(QRectF()) takes the whole page, and simplified() collapses line breaks, so "Položka
        // 001" can be compared directly.
        pages.append({ page->text(QRectF()).simplified(), page->pageSizeF() * mmPerPoint,
            QRectF(first.topLeft() * mmPerPoint, first.size() * mmPerPoint) });
    }
    return pages;
}

// Prints labels from a preview standing on startPage (from 1), with the print dialog answered
// by choice, into a PDF file; returns the printed pages.
QList<PrintedPage> printThroughDialog(
    PreparedLabels &labels, const DialogChoice &choice, int startPage = 1)
{
    // The temporary folder lives only as long as this function, so the PDF is read back before the
    // folder is removed.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tisk.pdf");
    ScriptedDialogs dialogs;
    Lexicon lexicon;
    PreviewWindow preview(labels, dialogs, lexicon);
    preview.resize(800, 600);
    preview.show();
    // The preview counts pages from 0, while startPage counts from 1.
    preview.pageView()->goToPage(startPage - 1);
    int dialogsShown = 0;
    // Stands in for the print dialog. It refuses when it is handed a page count other than the
    // labels' own. Otherwise it points the printer at the PDF and applies the scripted choice. The
    // third argument is ignored.
    preview.printDialog = [&](QPrinter &printer, int pageCount, int) {
        ++dialogsShown;
        if (pageCount != labels.prepared.pageCount())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        choice(printer);
        return true;
    };
    preview.print();
    // Anything other than exactly one dialog and no messages returns an empty list, so the
    // comparisons in the test fail.
    if (dialogsShown != 1 || !dialogs.shown.isEmpty())
        return {};
    return readBack(pdf);
}

QStringList namesOf(const QList<PrintedPage> &pages)
{
    QStringList names;
    for (const PrintedPage &page : pages) {
        // "Položka" has seven characters, so at + 8 skips the word and its space and keeps the
        // three-digit number, for example "001". Pages without the word give their whole text.
        const qsizetype at = page.text.indexOf("Položka");
        names << (at < 0 ? page.text : page.text.mid(at + 8, 3));
    }
    return names;
}

}

class TestPagePrinter : public QObject
{
    Q_OBJECT
private slots:
    void rangeAndCopies_data()
    {
        QTest::addColumn<DialogChoice>("choice");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<QStringList>("printed");
        const DialogChoice everything = [](QPrinter &) {};
        // Four labels on 50 × 30 mm stock make four pages, one label each.
        QTest::newRow("all pages") << everything << 1 << QStringList { "001", "002", "003", "004" };
        QTest::newRow("pages 2 to 3") << DialogChoice([](QPrinter &p) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(2, 3);
        }) << 1 << QStringList { "002", "003" };
        // A range ending at 9 over four pages prints only pages 3 and 4.
        QTest::newRow("range beyond the last page") << DialogChoice([](QPrinter &p) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(3, 9);
        }) << 1 << QStringList { "003", "004" };
        // The preview stands on page 3, so the current page is the third.
        QTest::newRow("current page")
            << DialogChoice([](QPrinter &p) { p.setPrintRange(QPrinter::CurrentPage); }) << 3
            << QStringList { "003" };
        // Collated copies repeat the whole range, while uncollated copies repeat each page before
        // the next.
        QTest::newRow("two copies collated") << DialogChoice([](QPrinter &p) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(1, 2);
            p.setCopyCount(2);
            p.setCollateCopies(true);
        }) << 1 << QStringList { "001", "002", "001", "002" };
        QTest::newRow("two copies not collated") << DialogChoice([](QPrinter &p) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(1, 2);
            p.setCopyCount(2);
            p.setCollateCopies(false);
        }) << 1 << QStringList { "001", "001", "002", "002" };
    }
    void rangeAndCopies()
    {
        QFETCH(DialogChoice, choice);
        QFETCH(int, startPage);
        QFETCH(QStringList, printed);
        auto labels = shippedLabels("termo-50x30-code128.fr3", 4);

        const QList<PrintedPage> pages = printThroughDialog(*labels, choice, startPage);

        QCOMPARE(namesOf(pages), printed);
        for (const PrintedPage &page : pages) {
            // Every printed page keeps the 50 × 30 mm paper of the template, within 0.5 mm.
            QVERIFY(std::abs(page.sizeMm.width() - 50) < 0.5);
            QVERIFY(std::abs(page.sizeMm.height() - 30) < 0.5);
        }
    }

    void everyPageAtItsOwnPaperSize()
    {
        const QString path = fixture("two-papers.fr3");
        // Two rows in this fixture give two label pages and one summary page, each with its own
        // paper.
        auto labels = PreparedLabels::prepareOwned(
            fileBytes(path), path, labelRows(2), QDateTime::currentDateTime());

        const QList<PrintedPage> pages = printThroughDialog(*labels, [](QPrinter &) {});

        QCOMPARE(pages.size(), labels->prepared.pageCount());
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0].text, QStringLiteral("Položka 001"));
        QCOMPARE(pages[1].text, QStringLiteral("Položka 002"));
        QCOMPARE(pages[2].text, QStringLiteral("Souhrn štítků"));
        QVERIFY(std::abs(pages[1].sizeMm.width() - 50) < 0.5
            && std::abs(pages[1].sizeMm.height() - 30) < 0.5);
        // The A5 sign lies on its side, as on screen.
        QVERIFY2(std::abs(pages[2].sizeMm.width() - 210) < 0.5
                && std::abs(pages[2].sizeMm.height() - 148) < 0.5,
            qPrintable(QStringLiteral("%1 × %2")
                           .arg(pages[2].sizeMm.width())
                           .arg(pages[2].sizeMm.height())));
    }

    void cancellingTheDialogPrintsNothing()
    {
        auto labels = shippedLabels("termo-50x30-code128.fr3", 2);
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        PreviewWindow preview(*labels, dialogs, lexicon);
        QTemporaryDir dir;
        // The dialog sets a file and then refuses, so nothing may be written and no message shown.
        preview.printDialog = [&](QPrinter &printer, int, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("nic.pdf"));
            return false;
        };
        preview.print();
        QVERIFY(!QFile::exists(dir.filePath("nic.pdf")));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Printing into a file that exists: a cancel keeps the earlier file as it was, a finished
    // print replaces it.
    void printingIntoAFileReplacesItOnlyWhenDone_data()
    {
        // 0 never matches a page count, so that row runs to the end.
        QTest::addColumn<int>("stopAt"); // the page after which Cancel is pressed; 0: none
        QTest::newRow("cancel at the first page") << 1;
        QTest::newRow("cancel at a middle page") << 6;
        QTest::newRow("not cancelled") << 0;
    }
    void printingIntoAFileReplacesItOnlyWhenDone()
    {
        QFETCH(int, stopAt);
        auto labels = shippedLabels("termo-50x30-code128.fr3", 12);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("tisk.pdf");
        {
            QFile earlier(pdf);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier print");
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        int pagesTold = 0;
        // The progress callback returns false when the count of pages done reaches stopAt, which
        // cancels after that page. pagesTold keeps the last count reported.
        const Outcome outcome = PagePrinter::print(printer, labels->prepared, PrintOptions(), 0,
            [&](int done, int) { return (pagesTold = done) != stopAt; });
        // Only the PDF's own name remains, hidden files included, so no partial or temporary file
        // is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "tisk.pdf" });
        // The printer's output name is still the requested path after printing.
        QCOMPARE(printer.outputFileName(), pdf);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (stopAt > 0) {
            QVERIFY(outcome.wasCancelled());
            QCOMPARE(outcome.reason(), QStringLiteral("Tisk byl přerušen."));
            QCOMPARE(pagesTold, stopAt);
            // On a cancel, the earlier content survives byte for byte.
            QCOMPARE(file.readAll(), QByteArray("earlier print"));
        } else {
            QVERIFY2(outcome.ok(), qPrintable(outcome.reason()));
            QCOMPARE(pagesTold, 12);
            QCOMPARE(readBack(pdf).size(), 12);
        }
    }
};

QTEST_MAIN(TestPagePrinter)
#include "tst_pageprinter.moc"
