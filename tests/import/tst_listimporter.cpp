/*
 * Checks how the list importer recognises a file and routes it to a reader, and how each entry
 * point behaves. `recognisers` calls `moneyS3Config`, `vktKind` and `isSizeMatrix` on lines held
 * in memory, and `recognisersOnAMissingFile` calls them on a path that does not exist. `routes`
 * writes the same bytes into two fresh harnesses, imports once through `startupImport` and once
 * through `nacistseznambClick` with a queued file-dialog answer, and compares the stored rows and
 * the view's row count. `shipConfigurations` must write the configuration files before any export
 * is imported, or no configuration is found for it. The headless tests expect every fault in the
 * returned result, no dialogs and an unchanged list.
 */
#include "importharness.h"
#include "recognizers.h"
#include "storeerror.h"

#include <QTest>

namespace {

// Two configurations that differ, so a row tells which one was used.
const QByteArray stockConfig = "zásoby\r\n2;;3;;;;;;;4\r\n";
// Receipt and stock configurations swap the first and third mapping entries. For the line
// "…;1;K;N;1" a stock import gives code K and name N, and a receipt import gives code N and name
// K. Both take the count from field 4 and leave the price unmapped, which is why the price shows
// as ∅.
const QByteArray receiptConfig = "příjemka\r\n3;;2;;;;;;;4\r\n";
// Maps fields 0 to 3 in order to code, second code, name and price. The line "k;s;n;5" therefore
// becomes "k|s|n|5".
const QByteArray vktTemplate = "vkt\r\n0;1;2;3;;;;;;\r\n";

} // namespace

class TestListImporter : public QObject
{
    Q_OBJECT

    static void shipConfigurations(ImportHarness &h)
    {
        // The file names match the values the recognisers return (moneys3_zasoby, moneys3_prijem,
        // vkt4). Each recognised export therefore finds a configuration in the harness folder.
        h.folder.write(QStringLiteral("moneys3_zasoby"), stockConfig);
        h.folder.write(QStringLiteral("moneys3_prijem"), receiptConfig);
        h.folder.write(QStringLiteral("vkt4"), vktTemplate);
    }

private slots:
    // An empty expected configuration or template means "not recognised". An expected template
    // that is not empty means `isvkt` must be true.
    void recognisers_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("vkt");
        QTest::addColumn<bool>("quillmark");
        // The leading "x" line is no item line. The two-part stock marker then comes before the
        // four-part receipt line, so stock is chosen.
        QTest::newRow("stock line first decides") << QStringList { "x", "Detail 1 - Detail 1;1;a",
            "Detail 1 - Detail 1 - Detail 1 - Detail 1;1;b" }
                                                  << "moneys3_zasoby"
                                                  << "" << false;
        QTest::newRow("receipt line")
            << QStringList { "Detail 1 - Detail 1 - Detail 1 - Detail 1;1;b" } << "moneys3_prijem"
            << "" << false;
        // A second field of 0 in place of 1 disqualifies the line as an item line.
        QTest::newRow("name line is no item line")
            << QStringList { "Detail 1 - Detail 1;0;a" } << ""
            << "" << false;
        // The marker is trimmed of tabs and spaces before it is compared. The line after it does
        // not matter.
        QTest::newRow("vkt4 with blanks") << QStringList { "\t vkt4  ", "a;b" } << ""
                                          << "vkt4" << false;
        // The comparison is case-sensitive.
        QTest::newRow("capitals are no marker") << QStringList { "VKT4" } << ""
                                                << "" << false;
        // Only the first line is looked at, even when it is empty.
        QTest::newRow("marker not on the first line") << QStringList { "", "vktsn" } << ""
                                                      << "" << false;
        QTest::newRow("every marker") << QStringList { "vktskldokl" } << ""
                                      << "vktskldokl" << false;
        // Money and vkt recognition are independent, so a single file can be reported as both.
        QTest::newRow("money export starting with a vkt marker")
            << QStringList { "vkt3", "Detail 1 - Detail 1;1;a" } << "moneys3_zasoby"
            << "vkt3" << false;
        // Unlike the vkt marker, the size-matrix header is found on any line, not just the first.
        QTest::newRow("size matrix anywhere")
            << QStringList { "x", "1;Fazona;;XS;S;M;L;XL;XXL;3XL;4XL;5XL;;" } << ""
            << "" << true;
        QTest::newRow("empty file") << QStringList {} << ""
                                    << "" << false;
    }

    void recognisers()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, money);
        QFETCH(QString, vkt);
        QFETCH(bool, quillmark);
        QCOMPARE(moneyS3Config(lines), money);
        QCOMPARE(vktKind(lines).isvkt, !vkt.isEmpty());
        QCOMPARE(vktKind(lines).vzorimport, vkt);
        QCOMPARE(isSizeMatrix(lines), quillmark);
    }

    // A missing file makes each recogniser return its negative value and show a message. Of the
    // three expected messages, only the middle one has an empty title and the path appended.
    void recognisersOnAMissingFile()
    {
        ImportHarness h;
        const QString path = h.folder.file(QStringLiteral("neni.txt"));
        QCOMPARE(moneyS3Config(path, h.dialogs, h.lexicon), QString());
        QCOMPARE(vktKind(path, h.dialogs, h.lexicon).isvkt, false);
        QCOMPARE(isSizeMatrix(path, h.dialogs, h.lexicon), false);
        QCOMPARE(h.shownDialogs(),
            QStringList({ QStringLiteral("message:chyba:Soubor neexistuje"),
                QStringLiteral("message::Soubor neexistuje ") + path,
                QStringLiteral("message:chyba:Soubor neexistuje") }));
    }

    // The same file through both entry points: which reader takes it, and how.
    void routes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("startupRows");
        QTest::addColumn<QStringList>("buttonRows");
        QTest::newRow("stock export")
            << QByteArray("Detail 1 - Detail 1;1;K;N;1\r\nDetail 1 - Detail 1 - Detail 1 - "
                          "Detail 1;1;K;N;1\r\n")
            << QStringList(2, "K||N|∅|||||") << QStringList(2, "K||N|∅|||||");
        QTest::newRow("receipt export")
            << QByteArray("Detail 1 - Detail 1 - Detail 1 - Detail 1;1;K;N;1\r\n")
            << QStringList { "N||K|∅|||||" } << QStringList { "N||K|∅|||||" };
        QTest::newRow("money export whose first line is a vkt marker")
            << QByteArray("vkt4\r\nDetail 1 - Detail 1;1;K;N;1\r\n")
            << QStringList { "K||N|∅|||||" } << QStringList { "K||N|∅|||||" };
        // `specznak` is set to "#" in both harnesses. Only the start-up path wraps the second code
        // with it.
        QTest::newRow("vkt export: start-up wraps the second code")
            << QByteArray(" vkt4 \r\nk;s;n;5;;;;;\r\n") << QStringList { "k|#s#|n|5|||||" }
            << QStringList { "k|s|n|5|||||" };
        // Start-up reads this file as a plain list file, where the non-numeric "S" in the price
        // position ends up as 0. The button reads it as a size matrix and gives one row for
        // "A;b;1", with the 1 under the XS column.
        QTest::newRow("size matrix: only the button knows it")
            << QByteArray("Fazona;;XS;S;M;L;XL;XXL;3XL;4XL;5XL;\r\nA;b;1\r\n")
            << QStringList { "Fazona||XS|0|M|L|XL|XXL|3XL" }
            << QStringList { "A|A|∅|∅|b|XS|∅|∅|∅" };
        // With no marker, the fields are taken in order as code, second code, name, price and the
        // text fields.
        QTest::newRow("no marker: list file")
            << QByteArray("k;;n;1;;;;;;\r\n") << QStringList { "k||n|1|||||" }
            << QStringList { "k||n|1|||||" };
    }

    // Separate harnesses keep the two entry points from sharing stored rows or dialog history.
    void routes()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, startupRows);
        QFETCH(QStringList, buttonRows);

        ImportHarness startup;
        shipConfigurations(startup);
        startup.options.specznak = QStringLiteral("#");
        startup.importer->startupImport(startup.folder.write(QStringLiteral("f.txt"), file));
        QCOMPARE(startup.rows(), startupRows);
        // Checking the view as well as the stored rows catches a view that is not refreshed after
        // the import.
        QCOMPARE(startup.view->rowCount(), startupRows.size());

        ImportHarness button;
        shipConfigurations(button);
        button.options.specznak = QStringLiteral("#");
        button.dialogs.fileAnswers.enqueue(button.folder.write(QStringLiteral("f.txt"), file));
        button.importer->nacistseznambClick();
        QCOMPARE(button.rows(), buttonRows);
        QCOMPARE(button.view->rowCount(), buttonRows.size());
        QCOMPARE(button.dialogs.shown.size(), 1); // only the open dialog
    }

    void nothingHappensWithoutAFile()
    {
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        // An empty or missing path passed to `startupImport` shows nothing: the expected count
        // below leaves no room for a message from these calls.
        h.importer->startupImport(QString());
        h.importer->startupImport(h.folder.file(QStringLiteral("neni.txt")));
        // No file answer is queued, so the open dialog returns as cancelled.
        h.importer->nacistseznambClick(); // cancelled
        h.dialogs.fileAnswers.enqueue(h.folder.file(QStringLiteral("neni.txt")));
        h.importer->nacistseznambClick();
        h.importer->startupImport(h.folder.write(QStringLiteral("prazdny.txt"), QByteArray()));
        QCOMPARE(h.dialogs.shown.size(), 3); // two open dialogs and the question for the empty file
        QCOMPARE(h.dialogs.shown.last().kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(h.rows().size(), 1);
    }

    void headless_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("rows");
        // When appending, the expected rows are the one preexisting item plus the three inserted
        // copies. When replacing, only the three copies remain.
        QTest::newRow("appends") << false << 4;
        QTest::newRow("replaces") << true << 3;
    }

    void headless()
    {
        QFETCH(bool, replace);
        QFETCH(int, rows);
        ImportHarness h;
        shipConfigurations(h);
        h.addItem(QStringLiteral("Starý"));
        h.options.dialogmoneychb = true; // the count dialog keeps its initial value: 3
        // The count field of the single line is 3, so `inserted` is 3. The count dialog is not
        // shown at all on this path.
        const HeadlessImportResult result = h.importer->importFileHeadless(
            h.folder.write(QStringLiteral("e.txt"), "Detail 1 - Detail 1;1;K;N;3\r\n"), replace);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.inserted, 3);
        QCOMPARE(h.rows().size(), rows);
        QCOMPARE(h.view->rowCount(), rows);
        QCOMPARE(h.dialogs.shown.size(), 0);
    }

    void headlessFaults()
    {
        ImportHarness h;
        shipConfigurations(h);
        HeadlessImportResult result
            = h.importer->importFileHeadless(h.folder.file(QStringLiteral("neni.txt")), false);
        QVERIFY(!result.ok);
        QCOMPARE(result.error,
            QStringLiteral("Soubor neexistuje ")
                + QDir::toNativeSeparators(h.folder.file(QStringLiteral("neni.txt"))));

        // The first line is valid and the second has the count "x". `inserted` stays 0 because the
        // whole file is checked before anything is written. The error joins the two window
        // messages with a newline.
        result = h.importer->importFileHeadless(
            h.folder.write(QStringLiteral("e.txt"),
                "Detail 1 - Detail 1;1;K;N;2\r\nDetail 1 - Detail 1;1;K;N;x\r\n"),
            false);
        // Faults are found before anything is written.
        QVERIFY(!result.ok);
        QCOMPARE(result.inserted, 0);
        QCOMPARE(result.error,
            QStringLiteral("chyba převodu: „x“ není číslo (počet kusů na řádku 2).\n"
                           "chyba: Tento soubor má vadný syntax, operace bude ukončena."));

        // The second record's code has 120 characters against the 50 the field holds. The error
        // names row 2 and the file in native separators.
        result = h.importer->importFileHeadless(
            h.folder.write(QStringLiteral("s.txt"),
                "ok;;n;1;;;;;;\r\n" + QByteArray(120, 'n') + ";;n;1;;;;;;\r\n"),
            false);
        QVERIFY(!result.ok);
        QCOMPARE(result.inserted, 0);
        QVERIFY2(result.error.startsWith(
                     QStringLiteral("Řádek 2 souboru %1: Text pole „kód“ má 120 znaků")
                         .arg(QDir::toNativeSeparators(h.folder.file(QStringLiteral("s.txt"))))),
            qPrintable(result.error));
        QCOMPARE(h.rows(), QStringList());
        QCOMPARE(h.dialogs.shown.size(), 0);
    }

    // From the command line a list file is written while it is read; a refused record rolls
    // back what was written before it, so the list and the message are those of the window,
    // which checks the whole file before its question.
    void aRefusedRecordLeavesTheListAsItWas_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("append") << false;
        QTest::newRow("replace") << true;
    }

    void aRefusedRecordLeavesTheListAsItWas()
    {
        QFETCH(bool, replace);
        // Two valid records are followed by a refused one and a later valid one. The two records
        // before the fault must not survive the rollback.
        const QByteArray file = "ok;;n;1;;;;;;\r\nok2;;n;2;;;;;;\r\n" + QByteArray(120, 'n')
            + ";;n;1;;;;;;\r\nlater;;n;1;;;;;;\r\n";
        ImportHarness window;
        window.addItem(QStringLiteral("Starý"));
        const QString windowPath = window.folder.write(QStringLiteral("s.txt"), file);
        // Through `importFile` the refused record escapes as a `StoreError`. The window's list
        // after the throw is the reference for the headless result.
        QVERIFY_THROWS_EXCEPTION(StoreError, window.importer->importFile(windowPath));

        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        const QString path = h.folder.write(QStringLiteral("s.txt"), file);
        const HeadlessImportResult result = h.importer->importFileHeadless(path, replace);
        QVERIFY(!result.ok);
        QCOMPARE(result.inserted, 0);
        QCOMPARE(result.error,
            QStringLiteral("Řádek 3 souboru %1: Text pole „kód“ má 120 znaků, pole jich pojme "
                           "nejvýše 50: „nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn…“ Seznam zůstal beze "
                           "změny.")
                .arg(QDir::toNativeSeparators(path)));
        // In both the append and the replace case, only the preexisting item remains. ∅ marks
        // empty fields and the name sits in the third column.
        QCOMPARE(h.rows(), QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅") });
        QCOMPARE(h.rows(), window.rows());
        QCOMPARE(h.dialogs.shown.size(), 0);
    }

    void progressIsReported()
    {
        ImportHarness h;
        QList<QPair<int, int>> calls;
        // The lambda captures `calls` by reference and records every (done, total) pair.
        h.importer->setProgressCallback([&](int done, int total) {
            calls.append({ done, total });
        });
        QByteArray file;
        // 1200 records give the importer room for intermediate reports between the first and the
        // last.
        for (int i = 0; i < 1200; ++i)
            file += "k" + QByteArray::number(i) + ";;n;1;;;;;;\r\n";
        h.importer->startupImport(h.folder.write(QStringLiteral("s.txt"), file));
        QCOMPARE(h.rows().size(), 1200);
        // Reporting starts at (0, total) and ends at (total, total). At least two intermediate
        // calls are required, and done never exceeds total.
        QCOMPARE(calls.first(), qMakePair(0, 1200));
        QCOMPARE(calls.last(), qMakePair(1200, 1200));
        QVERIFY(calls.size() >= 4);
        for (const auto &call : calls)
            QVERIFY(call.first <= call.second);
    }
};

QTEST_GUILESS_MAIN(TestListImporter)
#include "tst_listimporter.moc"
