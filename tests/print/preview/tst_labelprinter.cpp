// A double-click on a template in flb1: the labels the preview gets, and the messages for bad
// templates, over a real list database.
#include "labelfixtures.h"
#include "labelprinter.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "pagesetupdialog.h"
#include "previewwindow.h"
#include "programfolder.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

Item item(const QString &kod, const QString &nazev, double cena)
{
    Item item;
    item.kod = kod;
    // kods is the code between asterisks, e.g. "100" gives "*100*".
    item.kods = QLatin1Char('*') + kod + QLatin1Char('*');
    item.nazev = nazev;
    item.cena = cena;
    return item;
}

// A list database with three items typed in this order, and the grid's view of it.
struct ThreeItemList
{
    ProgramFolder folder;
    ListStore store { QStringLiteral("labelprinter") };
    std::unique_ptr<ListModel> view;

    ThreeItemList()
    {
        // The database is opened inside the temporary program folder.
        store.openProgramDatabase(folder.path());
        // The typed order differs from the sorted orders; sorting by name, by code ascending or by
        // price descending all give Chléb, Mléko, Rohlík here.
        store.insertItem(item("200", "Mléko", 24.9));
        store.insertItem(item("100", "Chléb", 39.0));
        store.insertItem(item("300", "Rohlík", 3.5));
        // The view is built after the inserts, and reopen loads the rows.
        view = std::make_unique<ListModel>(store);
        view->reopen();
    }
    QStringList namesInGrid() const
    {
        // Names in the grid's current row order, the order that printing must follow.
        QStringList names;
        for (int row = 0; row < view->rowCount(); ++row)
            names << view->field(row, ItemField::Nazev).toString();
        return names;
    }
};

// What a scripted preview saw: how many times it was opened and the names on its pages.
struct RecordedPreview
{
    int opened = 0;
    int pages = 0;
    QStringList names;

    LabelPrinter::ShowPreview recorder(const QStringList &knownNames)
    {
        // The callback counts each opening and keeps the page count of the last call. It also
        // appends only the texts equal to a known name, page by page in printing order, so codes
        // and prices are skipped.
        return [this, knownNames](PreparedLabels &labels) {
            ++opened;
            pages = labels.prepared.pageCount();
            for (int page = 0; page < pages; ++page)
                for (const QString &text : textsOnPage(labels.prepared, page))
                    if (knownNames.contains(text))
                        names << text;
        };
    }
};

const QStringList threeNames { "Mléko", "Chléb", "Rohlík" };

}

class TestLabelPrinter : public QObject
{
    Q_OBJECT
private slots:
    void labelsFollowTheGridsOrder_data()
    {
        QTest::addColumn<QString>("templateName");
        // Any value of 0 or more is an ItemField to sort by.
        QTest::addColumn<int>("sortField"); // -1: the order the items were typed in
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("pages");
        // Label rolls and the A5 template print one label per page; three labels fit on one page
        // of either A4 sheet.
        QTest::newRow("typed order, one label a page")
            << "termo-50x30-code128.fr3" << -1 << true << QStringList { "Mléko", "Chléb", "Rohlík" }
            << 3;
        QTest::newRow("sorted by name, A4 sheet")
            << "regalove-stitky-A4-3x8.fr3" << int(ItemField::Nazev) << true
            << QStringList { "Chléb", "Mléko", "Rohlík" } << 1;
        QTest::newRow("sorted by price descending")
            << "cenovky-A4-2x5.fr3" << int(ItemField::Cena) << false
            << QStringList { "Chléb", "Mléko", "Rohlík" } << 1;
        QTest::newRow("sorted by code") << "cedulka-A5.fr3" << int(ItemField::Kod) << true
                                        << QStringList { "Chléb", "Mléko", "Rohlík" } << 3;
    }
    void labelsFollowTheGridsOrder()
    {
        QFETCH(QString, templateName);
        QFETCH(int, sortField);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        QFETCH(int, pages);
        ThreeItemList list;
        if (sortField >= 0)
            list.view->sortBy(sortField, ascending);
        // Taken after sorting, so the later check shows that printing left both rows and sort in
        // place.
        const QStringList gridBefore = list.namesInGrid();
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        LabelPrinter printer(*list.view, dialogs, lexicon);
        RecordedPreview preview;
        printer.setShowPreview(preview.recorder(threeNames));

        printer.flb1DblClick(shippedTemplate(templateName));

        QCOMPARE(preview.opened, 1);
        QCOMPARE(preview.pages, pages);
        QCOMPARE(preview.names, expected);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(list.namesInGrid(), gridBefore); // printing leaves the grid as it was
        QCOMPARE(list.store.countRows(), 3);
    }

    void noTemplateSelectedPreviewsAnEmptyReport()
    {
        ThreeItemList list;
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        LabelPrinter printer(*list.view, dialogs, lexicon);
        RecordedPreview preview;
        printer.setShowPreview(preview.recorder(threeNames));

        // With no template the preview still opens, with no pages and no message.
        printer.flb1DblClick(QString());

        QCOMPARE(preview.opened, 1);
        QCOMPARE(preview.pages, 0);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Labels that would be nothing but blank sheets are told instead of previewed.
    void blankSheetsAreToldInsteadOfPreviewed_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("startAt");
        QTest::addColumn<QString>("message"); // empty: the preview opens
        const QString empty = "Seznam štítků je prázdný, není co tisknout. Přidejte položky nebo "
                              "načtěte seznam.";
        QTest::newRow("empty list") << 0 << "regalove-stitky-A4-3x8.fr3" << 1 << empty;
        QTest::newRow("empty list, label rolls") << 0 << "termo-50x30-code128.fr3" << 1 << empty;
        // Starting at place 24 of 24 puts the first label on the first sheet's last place and the
        // other two on a second sheet, giving two pages.
        QTest::newRow("last place of the sheet") << 3 << "regalove-stitky-A4-3x8.fr3" << 24 << "";
        QTest::newRow("beyond the 3 × 8 sheet")
            << 3 << "regalove-stitky-A4-3x8.fr3" << 25
            << "Na arch šablony regalove-stitky-A4-3x8.fr3 se vejde štítků: 24. „Začít od "
               "štítku“ může být 1 až 24, ne 25.";
        QTest::newRow("beyond the 2 × 5 sheet")
            << 3 << "cenovky-A4-2x5.fr3" << 1000
            << "Na arch šablony cenovky-A4-2x5.fr3 se vejde štítků: 10. „Začít od štítku“ může "
               "být 1 až 10, ne 1000.";
        QTest::newRow("a roll has one place") << 3 << "termo-50x30-code128.fr3" << 2
                                              << "Na arch šablony termo-50x30-code128.fr3 se "
                                                 "vejde štítků: 1. „Začít od štítku“ může být 1 "
                                                 "až 1, ne 2.";
    }
    void blankSheetsAreToldInsteadOfPreviewed()
    {
        QFETCH(int, items);
        QFETCH(QString, templateName);
        QFETCH(int, startAt);
        QFETCH(QString, message);
        ThreeItemList list;
        if (items == 0) {
            // Empties the database, and reopen shows the empty list in the view.
            list.store.clearAll();
            list.view->reopen();
        }
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        LabelPrinter printer(*list.view, dialogs, lexicon);
        // The place on the first sheet where printing begins, counted from 1.
        printer.printOptions.startAtLabel = startAt;
        RecordedPreview preview;
        printer.setShowPreview(preview.recorder(threeNames));

        printer.flb1DblClick(shippedTemplate(templateName));

        if (message.isEmpty()) {
            QCOMPARE(preview.opened, 1);
            QCOMPARE(preview.names, threeNames); // from the 24th place on, over two sheets
            QCOMPARE(preview.pages, 2);
            QVERIFY(dialogs.shown.isEmpty());
            return;
        }
        QCOMPARE(preview.opened, 0);
        QCOMPARE(dialogs.shown.size(), 1);
        // The caption comes from the lexicon's Information entry, not from fixed text.
        QCOMPARE(dialogs.shown[0].caption, lexicon.getItem(Lexicon::Information));
        QCOMPARE(dialogs.shown[0].text, message);
    }

    void pageSetupOffsetStaysForTheNextPreview()
    {
        ThreeItemList list;
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        LabelPrinter printer(*list.view, dialogs, lexicon);
        // A fixed default printer whose calibration holds offset (0.5, 0.5) and scale 99.
        printer.defaultPrinter = [] { return QStringLiteral("Zebra ZD420"); };
        printer.printOptions.calibrations.insert("Zebra ZD420", { QPointF(0.5, 0.5), 99 });
        const QString path = shippedTemplate("termo-50x30-code128.fr3");

        // First preview: the user sets the offset in the page setup and closes the preview.
        QTimer::singleShot(0, [&] {
            // Queued before flb1DblClick, so this runs inside the event loop of the modal preview
            // it opens; the active modal widget is that preview.
            auto *preview = qobject_cast<PreviewWindow *>(QApplication::activeModalWidget());
            QVERIFY(preview);
            // Queued before the page setup opens, so it runs inside the setup dialog's own modal
            // loop.
            QTimer::singleShot(0, [&] {
                auto *setup = qobject_cast<PageSetupDialog *>(QApplication::activeModalWidget());
                QVERIFY(setup);
                // The printer's own offset, the one its calibration holds.
                QCOMPARE(setup->findChild<QLabel *>("offsetPrinter")->text(), "Zebra ZD420");
                // The setup starts from the calibration's offset of 0.5.
                QCOMPARE(setup->findChild<QDoubleSpinBox *>("offsetLeft")->value(), 0.5);
                setup->findChild<QDoubleSpinBox *>("offsetLeft")->setValue(1.5);
                setup->findChild<QDoubleSpinBox *>("offsetTop")->setValue(-2);
                setup->accept();
            });
            // Triggering blocks until the queued code accepts the setup; accepting the preview
            // then lets flb1DblClick return.
            preview->findChild<QAction *>("pageSetupAction")->trigger();
            preview->accept();
        });
        printer.flb1DblClick(path);

        // The next preview prints with the same offset, in place of the calibration's, and the
        // calibration's scale stays.
        PrinterCalibration seen;
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<PreviewWindow *>(QApplication::activeModalWidget());
            QVERIFY(preview);
            // Reads the calibration that the second preview was given for the default printer.
            seen = preview->printOptions.calibrations.value("Zebra ZD420");
            preview->accept();
        });
        printer.flb1DblClick(path);
        // The offset set in the page setup replaces the calibration's, the scale of 99 stays, and
        // no second entry is added.
        QCOMPARE(seen.offsetMm, QPointF(1.5, -2));
        QCOMPARE(seen.scalePercent, 99.0);
        QCOMPARE(printer.printOptions.calibrations.size(), 1);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void badTemplatesAreReportedAndTheListStays_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("textPart");
        // textPart is the file name, or for a missing data set that set's name.
        QTest::newRow("not a report") << fixture("not-a-report.fr3") << "not-a-report.fr3";
        QTest::newRow("data set that does not exist") << fixture("unknown-dataset.fr3") << "zbozi";
        QTest::newRow("file gone") << fixture("deleted-meanwhile.fr3") << "deleted-meanwhile.fr3";
    }
    void badTemplatesAreReportedAndTheListStays()
    {
        QFETCH(QString, path);
        QFETCH(QString, textPart);
        ThreeItemList list;
        // Sorted by name descending, so the check shows that a failed print leaves this sort in
        // place.
        list.view->sortBy(ItemField::Nazev, false);
        const QStringList gridBefore = list.namesInGrid();
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        LabelPrinter printer(*list.view, dialogs, lexicon);
        RecordedPreview preview;
        printer.setShowPreview(preview.recorder(threeNames));

        printer.flb1DblClick(path);

        QCOMPARE(preview.opened, 0);
        QCOMPARE(dialogs.shown.size(), 1);
        // One error message box with the caption "chyba" and no preview, while the list keeps its
        // three rows.
        QCOMPARE(dialogs.shown[0].kind, ScriptedDialogs::Kind::Message);
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("chyba"));
        QCOMPARE(dialogs.shown[0].icon, Dialogs::Icon::Error);
        QVERIFY2(dialogs.shown[0].text.contains(textPart), qPrintable(dialogs.shown[0].text));
        QCOMPARE(list.namesInGrid(), gridBefore);
        QCOMPARE(list.store.countRows(), 3);
    }
};

QTEST_MAIN(TestLabelPrinter)
#include "tst_labelprinter.moc"
