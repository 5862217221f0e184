/*
 * Runs importVkt, which reads a text export whose first line is a marker and maps its semicolon
 * fields to item columns through a template file. The template's second line holds ten field
 * numbers: code, second code, name, price, text1 to text5 and piece count. The import helper
 * writes both files into the harness folder and passes the flag that wraps the second code. The
 * tests compare the nine-column rows and the scripted dialogs: the count input, the replace
 * question and the error messages. They also check that each failure tested leaves the earlier
 * list in place.
 */
#include "importharness.h"
#include "vkt.h"

#include <QTest>

class TestVkt : public QObject
{
    Q_OBJECT

    static void import(ImportHarness &h, const QByteArray &exportBytes, bool kods,
        const QByteArray &mapping = "0;1;2;3;;;;;4;5")
    {
        // With the default mapping, field 4 goes to text5 and field 5 is the piece count; an empty
        // entry leaves its column unmapped.
        const QString templatePath
            = h.folder.write(QStringLiteral("vkt4"), "šablona vkt4\r\n" + mapping + "\r\n");
        ReaderContext cx = h.context();
        importVkt(
            cx, h.folder.write(QStringLiteral("export.txt"), exportBytes), templatePath, kods);
    }

private slots:
    void secondCode_data()
    {
        QTest::addColumn<bool>("kods");
        QTest::addColumn<QString>("specznak");
        QTest::addColumn<QByteArray>("mapping");
        QTest::addColumn<QString>("row");
        QTest::newRow("start-up wraps")
            << true << "*" << QByteArray("0;1;2;3;;;;;4;5") << "12345|*777*|Shirt|12.5|||||cotton";
        QTest::newRow("button does not")
            << false << "*" << QByteArray("0;1;2;3;;;;;4;5") << "12345|777|Shirt|12.5|||||cotton";
        // A specznak made of blanks adds nothing, even with kods set.
        QTest::newRow("blank character wraps nothing")
            << true << "  " << QByteArray("0;1;2;3;;;;;4;5") << "12345|777|Shirt|12.5|||||cotton";
        QTest::newRow("unmapped second code stays empty")
            << true << "*" << QByteArray("0;;2;3;;;;;4;5") << "12345||Shirt|12.5|||||cotton";
        // Mapping the second code to field 0 copies the code itself, which is then wrapped.
        QTest::newRow("kod as second code") << true << "*" << QByteArray("0;0;2;3;;;;;4;5")
                                            << "12345|*12345*|Shirt|12.5|||||cotton";
    }

    void secondCode()
    {
        QFETCH(bool, kods);
        QFETCH(QString, specznak);
        QFETCH(QByteArray, mapping);
        QFETCH(QString, row);
        ImportHarness h;
        h.options.specznak = specznak;
        // The count field holds 2, so a count input opens with the name and 2 filled in; the
        // scripted answer 2 gives two identical rows.
        h.dialogs.inputAnswers.enqueue(QStringLiteral("2"));
        import(h, "vkt4\r\n12345;777;Shirt;12,50;cotton;2;;;\r\n", kods, mapping);
        QCOMPARE(h.shownDialogs(), QStringList { QStringLiteral("input:Zadejte počet::Shirt:2") });
        QCOMPARE(h.rows(), QStringList(2, row));
    }

    void countDialog_data()
    {
        QTest::addColumn<QByteArray>("countField");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("items");
        // An unreadable count starts the input at 1. The answer is read from its leading digits,
        // so "3x" gives 3 items and "x" gives none.
        QTest::newRow("not a number: 1, entered 3x")
            << QByteArray("abc") << std::optional<QString>("3x") << "1" << 3;
        QTest::newRow("entered x") << QByteArray("2") << std::optional<QString>("x") << "2" << 0;
        // A cancelled input keeps the file's count, or 1 when that field is not a number.
        QTest::newRow("cancel keeps the file's number")
            << QByteArray("abc") << std::optional<QString>() << "1" << 1;
        QTest::newRow("cancel with 2") << QByteArray("2") << std::optional<QString>() << "2" << 2;
        // Blanks before the answer are skipped, so "  2 kusy" gives 2.
        QTest::newRow("leading blanks")
            << QByteArray("4") << std::optional<QString>("  2 kusy") << "4" << 2;
    }

    void countDialog()
    {
        QFETCH(QByteArray, countField);
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, initial);
        QFETCH(int, items);
        ImportHarness h;
        h.dialogs.inputAnswers.enqueue(answer);
        import(h, "vkt4\r\nk;s;n;1;t;" + countField + ";;;\r\n", false);
        // The list starts empty, so no replace question comes before the count input.
        QCOMPARE(
            h.shownDialogs(), QStringList { QStringLiteral("input:Zadejte počet::n:") + initial });
        QCOMPARE(h.rows().size(), items);
    }

    void linesAndValues()
    {
        ImportHarness h;
        import(h,
            "  vkt4 \r\n"
            " a ;;n1;12.5;;;;;\r\n" // eight separators: nine fields
            "b;;n2;abc;;;;;x;\r\n" // a ";" at the end opens one more field
            "c;;n3;1;;;;\r\n" // eight fields: skipped
            "\r\n",
            false, "0;1;2;3;;;;;8;");
        // Blanks around the marker are accepted, and the empty count entry in the mapping means no
        // count input is shown.
        QCOMPARE(h.shownDialogs(), QStringList());
        // The code keeps its blanks, the price "abc" becomes 0, and text5 takes field 8, which
        // only the second data line fills.
        QCOMPARE(h.rows(),
            QStringList({ QStringLiteral(" a ||n1|12.5|||||"), QStringLiteral("b||n2|0|||||x") }));
    }

    void absurdCountStopsTheImport()
    {
        ImportHarness h;
        h.dialogs.inputAnswers.enqueue(QStringLiteral("1"));
        h.dialogs.inputAnswers.enqueue(QStringLiteral("999999999999"));
        import(h, "vkt4\r\na;;n;1;;;;;;1\r\nb;;n;1;;;;;;1\r\nc;;n;1;;;;;;1\r\n", false,
            "0;1;2;3;;;;;;9");
        QCOMPARE(h.dialogs.messageTexts(),
            QStringList { QStringLiteral(
                "Počet kusů 2147483647 na řádku 3 souboru %1 je příliš velký (nejvýše 100000), "
                "import skončil.")
                              .arg(QDir::toNativeSeparators(
                                  h.folder.file(QStringLiteral("export.txt")))) });
        // The row imported before the stop stays in the list.
        QCOMPARE(h.rows(), QStringList { QStringLiteral("a||n|1|||||") });
    }

    // A stop after the question (a count typed too large) replaces nothing: the old list stays.
    void aStopWhileReplacingKeepsTheOldList()
    {
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        // Answering yes to the replace question lets the stop happen after the question.
        h.dialogs.questionAnswers.enqueue(true);
        h.dialogs.inputAnswers.enqueue(QStringLiteral("1"));
        h.dialogs.inputAnswers.enqueue(QStringLiteral("999999999999"));
        import(h, "vkt4\r\na;;n;1;;;;;;1\r\nb;;n;1;;;;;;1\r\n", false, "0;1;2;3;;;;;;9");
        // The question and the count inputs are left out of messageTexts, so only the limit
        // message is counted.
        QCOMPARE(h.dialogs.messageTexts().size(), 1);
        QCOMPARE(h.rows(), QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅") });
    }

    void aValueTooLongIsRefusedBeforeTheQuestion()
    {
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        QVERIFY_THROWS_EXCEPTION(StoreError,
            import(h,
                "vkt4\r\na;;n;1;;;;;\r\n" + QByteArray(101, 'n') + ";;" + QByteArray(101, 'n')
                    + ";1;;;;;\r\n",
                false));
        QCOMPARE(h.dialogs.shown.size(), 0);
        QCOMPARE(h.rows(), QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅") });
    }

    void onlyTheMarkerLineImportsNothingAfterTheQuestion()
    {
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        // Even with only the marker line, the replace question is asked; answered yes, the list
        // ends empty.
        h.dialogs.questionAnswers.enqueue(true);
        import(h, "vkt3\r\n", true);
        QCOMPARE(h.dialogs.shown.size(), 1);
        QCOMPARE(h.dialogs.shown.first().kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(h.rows(), QStringList());
    }

    void templateFaultsLeaveTheListUntouched_data()
    {
        QTest::addColumn<QByteArray>("templateBytes");
        QTest::addColumn<QString>("what");
        QTest::newRow("one line") << QByteArray(
            "0;1;2;3;;;;;4;5") << "má méně než dva řádky; druhý řádek má přiřazovat pole exportu.";
        QTest::newRow("nine entries")
            << QByteArray("x\r\n0;1;2;3;;;;;4")
            << "druhý řádek má 9 položek přiřazení, potřebuje jich deset (kód; druhý kód; název; "
               "cena; text1; text2; text3; text4; text5; počet kusů).";
        QTest::newRow("negative") << QByteArray("x\r\n0;1;-2;3;;;;;4;5")
                                  << "položka 3 je záporné číslo pole (-2).";
        QTest::newRow("beyond the line")
            << QByteArray("x\r\n0;1;2;3;;;;;4;12")
            << "přiřazuje pole číslo 12, ale řádek 3 souboru %1 má jen 9 polí (číslováno od 0).";
    }

    void templateFaultsLeaveTheListUntouched()
    {
        QFETCH(QByteArray, templateBytes);
        QFETCH(QString, what);
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        const QString templatePath = h.folder.write(QStringLiteral("vktsn"), templateBytes);
        const QString exportPath = h.folder.write(
            QStringLiteral("e.txt"), "vktsn\r\n;;;;;;;;;;;;;;\r\na;b;c;d;e;f;g;h;i\r\n");
        ReaderContext cx = h.context();
        importVkt(cx, exportPath, templatePath, true);
        // No replace question comes before the message, though the list holds an item; %1 is
        // filled with the export path only where the fault names a line.
        QCOMPARE(h.shownDialogs(),
            QStringList {
                QStringLiteral("message:nelze pokračovat:Šablona pro import %1: ")
                    .arg(QDir::toNativeSeparators(templatePath))
                + (what.contains(QLatin1String("%1"))
                        ? what.arg(QDir::toNativeSeparators(exportPath))
                        : what) });
        // The old item is the only row.
        QCOMPARE(h.rows().size(), 1);
    }

    void missingFiles()
    {
        ImportHarness h;
        ReaderContext cx = h.context();
        // The export exists but the template vktsklad does not; the second call has no export file
        // at all.
        const QString exportPath = h.folder.write(QStringLiteral("e.txt"), "vktsklad\r\n");
        importVkt(cx, exportPath, h.folder.file(QStringLiteral("vktsklad")), false);
        importVkt(cx, h.folder.file(QStringLiteral("pryc.txt")),
            h.folder.file(QStringLiteral("vktsklad")), false);
        // The template path appears as it was given, while the missing export is shown with native
        // separators.
        QCOMPARE(h.shownDialogs(),
            QStringList(
                { QStringLiteral(
                      "message:nelze pokračovat:Tento soubor vypadá jako export z Vekta SQL ale "
                      "konfigurační soubor pro import nebyl nalezen ! %1")
                        .arg(h.folder.file(QStringLiteral("vktsklad"))),
                    QStringLiteral("message:chyba:Soubor neexistuje %1")
                        .arg(QDir::toNativeSeparators(h.folder.file(QStringLiteral("pryc.txt")))) }));
    }
};

QTEST_GUILESS_MAIN(TestVkt)
#include "tst_vkt.moc"
