// Printing on label stock: starting at a label place of a used sheet, labels per row from a
// field, and a printer's calibration (on the printer only, never in a PDF). Read back from real
// PDF files with poppler and from painted pages.
#include "calibrationdialog.h"
#include "calibrationsheet.h"
#include "copiesfromfield.h"
#include "labelfixtures.h"
#include "labelprinter.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "pagepainter.h"
#include "pageprinter.h"
#include "pdfexport.h"
#include "printercalibrations.h"
#include "programfolder.h"
#include "reportsettingsstore.h"
#include "scripteddialogs.h"
#include "templateerror.h"
#include "units.h"

#include <poppler-qt6.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The shipped shelf labels: A4, 3 × 8 places of 70 × 37 mm, the first 0.5 mm from the top.
const QString shelfLabels = QStringLiteral("regalove-stitky-A4-3x8.fr3");
// Maps a place numbered from 1 to its rectangle on the sheet, filling rows of three from left to
// right. For example, place 5 gives i = 4, so the column is 4 % 3 = 1 and the row is 4 / 3 = 1,
// and the rectangle starts at (70, 37.5) mm. Place 24 starts at (140, 259.5) mm. The code does no
// range check, so callers keep to places 1 to 24.
QRectF placeMm(int place) // from 1
{
    const int i = place - 1;
    return QRectF((i % 3) * 70.0, 0.5 + (i / 3) * 37.0, 70, 37);
}

// One word read back from a PDF: its page index counted from 0, its text, and its box in
// millimetres rather than PDF points.
struct Word
{
    int page;
    QString text;
    QRectF boxMm;
};

// Flattens the text boxes of every page into one list. A file poppler cannot load gives an empty
// list, so the checks built on it fail instead of reading a null document.
QList<Word> wordsOf(const QString &pdf)
{
    QList<Word> words;
    const auto document = Poppler::Document::load(pdf);
    if (!document)
        return words;
    // Poppler reports boxes in points of 1/72 inch, so one point is 25.4 / 72 ≈ 0.353 mm and a
    // 72-point box becomes 25.4 mm. Position and size are scaled separately.
    const double mmPerPoint = 25.4 / 72;
    for (int p = 0; p < document->numPages(); ++p)
        for (const auto &w : document->page(p)->textList()) {
            const QRectF b = w->boundingBox();
            words.append({ p, w->text(), QRectF(b.topLeft() * mmPerPoint, b.size() * mmPerPoint) });
        }
    return words;
}

// The places (from 1) on page that hold any printed word.
QList<int> placesWithText(const QList<Word> &words, int page)
{
    // A word counts for a place when the centre of its box lies inside that place's rectangle.
    // Each place is listed once however many words it holds, and the list is sorted so it compares
    // directly with the expected lists.
    QList<int> places;
    for (const Word &w : words)
        for (int place = 1; place <= 24; ++place)
            if (w.page == page && placeMm(place).contains(w.boxMm.center())
                && !places.contains(place))
                places.append(place);
    std::sort(places.begin(), places.end());
    return places;
}

// Where the data bands stand, page by page, in mm.
QList<QPair<int, QPointF>> labelOrigins(const PreparedReport &prepared)
{
    // Each prepared page owns a slice of the shared band list, from firstBand for bandCount bands.
    // Only data bands are kept, so each entry stands for one label. Positions are converted from
    // pixels to mm and tagged with their page index.
    QList<QPair<int, QPointF>> origins;
    for (int p = 0; p < prepared.pageCount(); ++p) {
        const PreparedPage &page = prepared.pages[p];
        for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i)
            if (prepared.bands[i].band->isData())
                origins.append({ p,
                    QPointF(Units::pixelsToMm(prepared.bands[i].x),
                        Units::pixelsToMm(prepared.bands[i].y)) });
    }
    return origins;
}

// Builds an item with a fixed code and a price of 10. Only the name and text4 vary, and text4
// holds the copy count that copiesFromAField reads through copiesField.
Item goods(const QString &nazev, const QString &count)
{
    Item item;
    item.kod = QStringLiteral("859000001234");
    item.nazev = nazev;
    item.cena = 10;
    item.text4 = count;
    return item;
}

// The bounding box of the dark pixels of an image.
QRect inkOf(const QImage &image)
{
    // Unites a 1×1 rectangle for every pixel darker than mid-grey, giving the smallest box that
    // holds all the ink. A blank image gives an empty QRect. Every pixel is scanned, which is
    // about 826 × 1169 pixels at 100 dpi.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

}

class TestLabelStockPrint : public QObject
{
    Q_OBJECT
private slots:
    // startAt is the place of the first label, counted from 1. The two lists give the places that
    // receive text on the first and second page when three rows are printed. Starting at place 24
    // leaves room for only one label, so the other two go to places 1 and 2 of a new sheet.
    void startAtLabelLeavesPlacesEmpty_data()
    {
        QTest::addColumn<int>("startAt");
        QTest::addColumn<QList<int>>("firstPage");
        QTest::addColumn<QList<int>>("secondPage");
        QTest::newRow("from the first place") << 1 << QList<int> { 1, 2, 3 } << QList<int> {};
        QTest::newRow("from place 5") << 5 << QList<int> { 5, 6, 7 } << QList<int> {};
        QTest::newRow("last place, the rest on a new sheet")
            << 24 << QList<int> { 24 } << QList<int> { 1, 2 };
    }
    void startAtLabelLeavesPlacesEmpty()
    {
        QFETCH(int, startAt);
        QFETCH(QList<int>, firstPage);
        QFETCH(QList<int>, secondPage);
        // prepare takes the number of places to skip, which is why startAt - 1 is passed.
        const auto rows = labelRows(3);
        auto labels = PreparedLabels::prepare(
            shippedTemplate(shelfLabels), *rows, QDateTime::currentDateTime(), startAt - 1);

        // The first label stands exactly at its place.
        const auto origins = labelOrigins(labels->prepared);
        QCOMPARE(origins.size(), 3);
        QCOMPARE(origins.first().first, 0);
        // The first data band must sit within 0.01 mm (Manhattan distance) of the place's top-left
        // corner. On failure the message shows the position actually used.
        QVERIFY2((origins.first().second - placeMm(startAt).topLeft()).manhattanLength() < 0.01,
            qPrintable(QStringLiteral("%1 %2")
                           .arg(origins.first().second.x())
                           .arg(origins.first().second.y())));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("stitky.pdf");
        // The labels go through a real PDF, so the check sees the positions a printer would
        // receive and not only the band coordinates.
        PdfExport::write(labels->prepared, pdf);
        const QList<Word> words = wordsOf(pdf);
        QCOMPARE(placesWithText(words, 0), firstPage);
        QCOMPARE(placesWithText(words, 1), secondPage);
        // A second page exists only when the labels overflowed the first sheet.
        QCOMPARE(labels->prepared.pageCount(), secondPage.isEmpty() ? 1 : 2);
    }

    // counts holds the text4 value of each item, and the items are named A, B, C in insertion
    // order. names lists the one-letter texts printed, in order. error is the single expected
    // message, or empty when there is none. In error rows nothing is printed.
    void copiesFromAField_data()
    {
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        QTest::newRow("whole counts")
            << QStringList { "2", "3" } << QStringList { "A", "A", "B", "B", "B" } << QString();
        // "1,2" is read with a decimal comma and rounds up to two labels. "0" gives no label, and
        // an empty field gives one.
        QTest::newRow("weighed goods round up, none for 0, one for empty")
            << QStringList { "1,2", "0", "" } << QStringList { "A", "A", "C" } << QString();
        // A value that is not a number stops the whole print with one message naming the value,
        // the field and the row counted from 1.
        QTest::newRow("no number")
            << QStringList { "2", "hodně" } << QStringList {}
            << QStringLiteral("„hodně“ v poli text4 na řádku 2 seznamu není počet kusů.");
        // 100001 is one above the limit stated in the message.
        QTest::newRow("beyond what an import allows")
            << QStringList { "100001" } << QStringList {}
            << QStringLiteral(
                   "Počet kusů 100001 v poli text4 na řádku 1 seznamu je příliš velký (nejvýše "
                   "100000).");
    }
    void copiesFromAField()
    {
        QFETCH(QStringList, counts);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        ProgramFolder folder;
        ListStore store(QStringLiteral("copies"));
        store.openProgramDatabase(folder.path());
        // The item name is 'A' + i, so the first row is A, the second B and the third C.
        for (qsizetype i = 0; i < counts.size(); ++i)
            store.insertItem(goods(QString(QChar(char16_t(u'A' + i))), counts[i]));
        ListModel view(store);
        view.reopen();
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        LabelPrinter printer(view, dialogs, lexicon);
        // copiesField names the column whose value decides how many labels each item gets.
        printer.printOptions.copiesField = QStringLiteral("text4");
        QStringList printed;
        // The callback takes the place of the preview window. It keeps only one-character texts,
        // which are the item names, so longer texts such as the code and the price are left out.
        printer.setShowPreview([&](PreparedLabels &labels) {
            for (int page = 0; page < labels.prepared.pageCount(); ++page)
                for (const QString &text : textsOnPage(labels.prepared, page))
                    if (text.size() == 1)
                        printed << text;
        });

        // flb1DblClick with the shelf template prepares the labels and hands them to the callback
        // above.
        printer.flb1DblClick(shippedTemplate(shelfLabels));

        QCOMPARE(printed, names);
        // An empty error in the data row means no message may appear at all.
        QCOMPARE(dialogs.messageTexts(), error.isEmpty() ? QStringList() : QStringList { error });
    }

    void labelPrinterStartsWhereTheFieldSays()
    {
        ProgramFolder folder;
        ListStore store(QStringLiteral("startat"));
        store.openProgramDatabase(folder.path());
        store.insertItem(goods(QStringLiteral("Mléko"), QString()));
        ListModel view(store);
        view.reopen();
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        LabelPrinter printer(view, dialogs, lexicon);
        QList<QPair<int, QPointF>> origins;
        printer.setShowPreview(
            [&](PreparedLabels &labels) { origins = labelOrigins(labels.prepared); });

        // startAtLabel counts from 1 here, so the single label must land at place 5, which starts
        // at (70, 37.5) mm.
        printer.printOptions.startAtLabel = 5;
        printer.flb1DblClick(shippedTemplate(shelfLabels));

        QCOMPARE(origins.size(), 1);
        QVERIFY((origins.first().second - placeMm(5).topLeft()).manhattanLength() < 0.01);
    }

    void calibrationMovesAndScalesThePrintedPage()
    {
        // Paints page 0 into an A4 image at 100 dpi for each calibration and compares the bounding
        // boxes of the ink.
        const auto rows = labelRows(1);
        auto labels = PreparedLabels::prepare(shippedTemplate(shelfLabels), *rows);
        const PagePainter pages(labels->prepared);
        const double dpi = 100;
        const auto paint = [&](const PrinterCalibration &calibration) {
            // 210 mm and 297 mm at 100 dpi give an image of 826 × 1169 pixels after truncation.
            QImage image(int(210 / 25.4 * dpi), int(297 / 25.4 * dpi), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            PagePrinter::paintPage(painter, pages, 0, dpi, true, calibration);
            painter.end();
            return inkOf(image);
        };
        // A default-constructed calibration is the baseline that the shifted and scaled results
        // are measured against.
        const QRect plain = paint({});
        QVERIFY(!plain.isEmpty());
        const double dotsPerMm = dpi / 25.4;

        // An offset of (5, 3) mm at 100 % should move the ink by about 19.7 and 11.8 pixels at
        // 3.94 dots per mm. The 1.5-pixel tolerance absorbs rounding.
        const QRect moved = paint({ QPointF(5, 3), 100 });
        QVERIFY(std::abs(moved.left() - plain.left() - 5 * dotsPerMm) <= 1.5);
        QVERIFY(std::abs(moved.top() - plain.top() - 3 * dotsPerMm) <= 1.5);

        // A 90 % scale with no offset pulls the right and bottom edges to 0.9 of their plain
        // position, which shows the scaling is anchored at the top-left of the page.
        const QRect shrunk = paint({ QPointF(), 90 });
        QVERIFY(std::abs(shrunk.right() - plain.right() * 0.9) <= 2);
        QVERIFY(std::abs(shrunk.bottom() - plain.bottom() * 0.9) <= 2);
    }

    void calibrationNeverReachesAPdf()
    {
        const auto rows = labelRows(1);
        auto labels = PreparedLabels::prepare(shippedTemplate(shelfLabels), *rows);
        QTemporaryDir dir;
        // Prints the same labels to a PDF with and without a calibration and reads the words back.
        // A failed print gives an empty list, which the checks below reject.
        const auto printToPdf = [&](const QString &name, bool calibrated) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(name));
            PrintOptions options;
            if (calibrated) {
                // The correction is stored under the printer's reported name and also under the
                // empty name, so it would match whichever name the PDF printer reports.
                options.calibrations.insert(printer.printerName(), { QPointF(8, 6), 95 });
                options.calibrations.insert(QString(), { QPointF(8, 6), 95 });
            }
            const Outcome printed = PagePrinter::print(printer, labels->prepared, options);
            return printed.ok() ? wordsOf(dir.filePath(name)) : QList<Word>();
        };
        const QList<Word> plain = printToPdf("bez.pdf", false);
        const QList<Word> calibrated = printToPdf("s.pdf", true);
        QVERIFY(!plain.isEmpty());
        QCOMPARE(calibrated.size(), plain.size());
        // Words are compared pairwise by position in the list, which assumes poppler returns them
        // in the same order for both files.
        for (qsizetype i = 0; i < plain.size(); ++i)
            QVERIFY((calibrated[i].boxMm.topLeft() - plain[i].boxMm.topLeft()).manhattanLength()
                < 0.01);
    }

    void calibrationSheetShowsWhereItsCrossesBelong()
    {
        // One stored calibration for the second printer: an offset of (1.5, -0.5) mm at 99 %.
        QHash<QString, PrinterCalibration> stored { { "Zebra", { QPointF(1.5, -0.5), 99 } } };
        ScriptedDialogs dialogs;
        // Two printers are offered, and the first one is current.
        CalibrationDialog dialog({ "Kancelář", "Zebra" }, "Kancelář", stored, dialogs);
        QTemporaryDir dir;
        // preparePrinter sends the sheet to a PDF file so its text can be read back instead of
        // going to paper.
        dialog.preparePrinter = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("arch.pdf"));
        };

        dialog.printSheet();

        // Each cross says where it stands, its text beside it.
        const QList<Word> words = wordsOf(dir.filePath("arch.pdf"));
        const QList<QPointF> crosses = CalibrationSheet::crossesMm();
        // The crosses run from (20, 20) to (190, 277) mm, which is 20 mm in from each edge of a
        // 210 × 297 mm sheet.
        QCOMPARE(crosses.first(), QPointF(20, 20));
        QCOMPARE(crosses.last(), QPointF(190, 277));
        for (const QPointF &cross : crosses) {
            // The x value is written the way the sheet prints it, with a comma as the decimal
            // separator.
            const QString x = QString::number(cross.x()).replace('.', ',');
            bool found = false;
            // A cross is found when its x text is followed directly by the word "mm" and the
            // bottom of that text lies within 3 mm of the cross's y.
            for (qsizetype i = 0; i + 1 < words.size(); ++i)
                found = found
                    || (words[i].text == x && words[i + 1].text == "mm"
                        && std::abs(words[i].boxMm.bottom() - cross.y()) < 3);
            QVERIFY2(found, qPrintable(x));
        }
        // The sheet says which sign to enter, every word of it on the paper.
        QString sheetText;
        for (const Word &word : words) {
            sheetText += word.text + ' ';
            // Every word must lie between 5 mm and 205 mm from the left edge, so nothing reaches
            // the outer 5 mm of an A4 sheet.
            QVERIFY2(word.boxMm.left() >= 5 && word.boxMm.right() <= 205, qPrintable(word.text));
        }
        QVERIFY2(sheetText.contains("se znaménkem minus") && sheetText.contains("−1,5 mm")
                && sheetText.contains("rozdíl kladný"),
            qPrintable(sheetText));
        // Printing the sheet raised no message or dialog.
        QVERIFY(dialogs.shown.isEmpty());

        // The dialog is wide enough for its whole title.
        dialog.show();
        // The dialog must be more than 100 pixels wider than the width of its title text.
        QVERIFY(dialog.width()
            > dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 100);

        // Values typed for one printer stay with it; untouched printers are not kept.
        dialog.findChild<QComboBox *>("calibrationPrinter")->setCurrentText("Kancelář");
        // Sets a left offset of 2.25 for the first printer. calibrations() then holds that printer
        // with (2.25, 0) and still holds the stored printer with its 99 %.
        dialog.findChild<QDoubleSpinBox *>("calibrationLeft")->setValue(2.25);
        QCOMPARE(dialog.calibrations().size(), 2);
        QCOMPARE(dialog.calibrations()["Kancelář"].offsetMm, QPointF(2.25, 0));
        QCOMPARE(dialog.calibrations()["Zebra"].scalePercent, 99.0);
    }

    // What older versions kept in two places, and applied both: the calibrations of lemmik.ini
    // and the page setup's offsets ([PageSetup]: per printer, "Default" for the default
    // printer, "*" for any printer). They become one correction per printer, the offsets added.
    void oldCorrectionsBecomeOnePerPrinter_data()
    {
        // pageSetup is the body of the [PageSetup] group, one key=left;top per line. Keys may
        // appear percent-encoded.
        QTest::addColumn<QString>("pageSetup");
        QTest::addColumn<QString>("defaultPrinter");
        // Each entry is printer=left;top;scale, sorted by key the way QVariantMap orders it.
        QTest::addColumn<QStringList>("expected"); // printer=left;top;scale, sorted
        QTest::addColumn<QString>("left"); // what stays in [PageSetup]
        QTest::newRow("only the calibration") << ""
                                              << "Kancelář" << QStringList { "Zebra=1;2;99" } << "";
        // The stored printer's offset is added to its calibration: 1 + 0.5 = 1.5 and 2 + (-1) = 1,
        // with the scale of 99 kept. The other printer has no calibration, so it gets its offset
        // at 100 %.
        QTest::newRow("offset of the printer it was set for")
            << "Zebra=0.5;-1\nKancel%C3%A1%C5%99=3;0"
            << "Kancelář" << QStringList { "Kancelář=3;0;100", "Zebra=1.5;1;99" } << "";
        // The "Default" entry goes to whichever printer defaultPrinter names, here the one without
        // a stored calibration.
        QTest::newRow("offset of the default printer")
            << "Default=2;2"
            << "Kancelář" << QStringList { "Kancelář=2;2;100", "Zebra=1;2;99" } << "";
        // "*" is added only to the default printer: 1 + 4 = 5 and 2 + 0 = 2. Other printers gain
        // no entry.
        QTest::newRow("any printer: the default printer, not every one")
            << "*=4;0"
            << "Zebra" << QStringList { "Zebra=5;2;99" } << "";
        // The default printer's own 1;1 is used instead of "*", giving 1 + 1 = 2 and 2 + 1 = 3.
        QTest::newRow("the default's own offset wins over any printer's")
            << "*=4;0\nDefault=1;1"
            << "Zebra" << QStringList { "Zebra=2;3;99" } << "";
        // With no default printer named, "*" cannot be assigned, so it stays in [PageSetup] for a
        // later start.
        QTest::newRow("no default printer yet: kept for later")
            << "*=4;0"
            << "" << QStringList { "Zebra=1;2;99" } << "*=4;0";
        // With 49 added, the sum is 1 + 49 = 50, and the expected entry keeps it unchanged.
        QTest::newRow("the sum stays within the limits")
            << "Zebra=49;0"
            << "" << QStringList { "Zebra=50;2;99" } << "";
        // Entries that are not a number, or that lack the second value, are dropped and leave the
        // calibration unchanged.
        QTest::newRow("not a value: dropped") << "Zebra=a;b\nDefault=9"
                                              << "Kancelář" << QStringList { "Zebra=1;2;99" } << "";
    }
    void oldCorrectionsBecomeOnePerPrinter()
    {
        QFETCH(QString, pageSetup);
        QFETCH(QString, defaultPrinter);
        QFETCH(QStringList, expected);
        QFETCH(QString, left);
        QTemporaryDir dir;
        // Writes a settings file holding only the old [PageSetup] group, so every other value
        // comes from the takeover.
        QFile file(dir.filePath(ReportSettingsStore::fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("[PageSetup]\n" + pageSetup + "\n").toUtf8());
        file.close();
        ReportSettingsStore store(dir.path());
        // Returns true here because a calibration is handed over. The store is saved so the result
        // can be reread from disk.
        QVERIFY(PrinterCalibrations::takeOverOld(
            store, { { "Zebra", { QPointF(1, 2), 99 } } }, defaultPrinter));
        QVERIFY(store.save());

        // A fresh store reads the file again, so the check proves what was saved and not what was
        // held in memory.
        const ReportSettingsStore reread(dir.path());
        QStringList kept;
        const QVariantMap values = reread.group(PrinterCalibrations::group());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            kept << it.key() + '=' + it.value().toString();
        QCOMPARE(kept, expected);
        QStringList stays;
        const QVariantMap old = reread.group(ReportSettingsStore::pageSetupGroup());
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            stays << it.key() + '=' + it.value().toString();
        QCOMPARE(stays.join('\n'), left);
        // Nothing left to take over: the next start changes nothing.
        ReportSettingsStore again(dir.path());
        // A second takeover with no calibrations reports a change only while something is still
        // left in [PageSetup].
        QCOMPARE(PrinterCalibrations::takeOverOld(again, {}, defaultPrinter), !left.isEmpty());
    }
};

QTEST_MAIN(TestLabelStockPrint)
#include "tst_labelstockprint.moc"
