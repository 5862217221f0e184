/*
 * Drives `importMoneyS3` directly with a configuration file and an export written into the harness
 * folder. The configuration's second line maps export fields, by number or by column name, to
 * code, second code, name, price, text1 to text5 and count. The `import` helper writes the
 * configuration as moneys3_zasoby and passes the optional answer as `replaceAnswer` on a copy of
 * the harness context. An empty answer makes the window ask its question; a set answer is the
 * command-line case, where the answer is known beforehand. Each test then compares the stored rows
 * and the scripted dialogs, covering copy counts, value parsing, find-and-replace, the count
 * dialog, rollback on faults, configuration faults, missing files and the shipped configurations
 * on fixture exports.
 */
#include "importharness.h"
#include "moneys3.h"

#include <QTest>

namespace {

// The quoted field keeps its semicolon from splitting the line, and the value comes out as AB1.
// Field 3 is therefore Shirt, field 4 the price 12 and field 5 the count 3.
const QByteArray stockLine = "Detail 1 - Detail 1;1;\"AB;1\";Shirt;12;3;\r\n";
// The four-part marker makes this a receipt line; the fields after it match `stockLine`.
const QByteArray receiptLine
    = "Detail 1 - Detail 1 - Detail 1 - Detail 1;1;\"AB;1\";Shirt;12;3;\r\n";
const QString shirt = QStringLiteral("AB1||Shirt|12|||||");

// Puts a descriptive first line before the mapping, because the mapping is read from the second
// line and a one-line file is refused.
QByteArray config(const QByteArray &mapping)
{
    return "konfigurace pro test\r\n" + mapping + "\r\n";
}

// This error always follows the warning that names the faulty line.
QString faultySyntax()
{
    return QStringLiteral("message:chyba:Tento soubor má vadný syntax, operace bude ukončena.");
}

} // namespace

class TestMoneyS3 : public QObject
{
    Q_OBJECT

    // answer: the question about the previous items answered beforehand (as the command line
    // does), or the window's question.
    static void import(ImportHarness &h, const QByteArray &exportBytes,
        const QByteArray &mapping = "2;;3;4;;;;;;5", std::optional<bool> answer = std::nullopt)
    {
        const QString configPath
            = h.folder.write(QStringLiteral("moneys3_zasoby"), config(mapping));
        // The context is copied, so setting `replaceAnswer` affects only this import.
        ReaderContext cx = h.context();
        cx.replaceAnswer = answer;
        importMoneyS3(cx, h.folder.write(QStringLiteral("export.txt"), exportBytes), configPath);
    }

private slots:
    // `poctysklad` governs stock lines and `poctyprijem` receipt lines. When the relevant flag is
    // off, one copy is made whatever the count field says.
    void copies_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("poctysklad");
        QTest::addColumn<bool>("poctyprijem");
        QTest::addColumn<int>("items");
        QTest::newRow("stock, defaults: one copy") << stockLine << false << true << 1;
        QTest::newRow("stock, counts from stock") << stockLine << true << true << 3;
        QTest::newRow("receipt, defaults: counts from the document")
            << receiptLine << false << true << 3;
        QTest::newRow("receipt, counts off") << receiptLine << true << false << 1;
        // A count of 0 yields no rows even with both flags on.
        QTest::newRow("count 0 gives none")
            << QByteArray("Detail 1 - Detail 1;1;\"AB;1\";Shirt;12;0;") << true << true << 0;
    }

    void copies()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, poctysklad);
        QFETCH(bool, poctyprijem);
        QFETCH(int, items);
        ImportHarness h;
        h.options.poctyskladchb = poctysklad;
        h.options.poctyprijemchb = poctyprijem;
        import(h, "Header;1;x\r\n" + line + "Footer;1;y\r\n");
        QCOMPARE(h.rows(), QStringList(items, shirt));
        QCOMPARE(h.dialogs.shown.size(), 0);
    }

    void values_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("mapping");
        QTest::addColumn<bool>("replacecena");
        QTest::addColumn<QString>("row");
        QTest::newRow("decimal point, replace on")
            << QByteArray("Detail 1 - Detail 1;1;k;n;12.5;1") << QByteArray("2;;3;4;;;;;;5") << true
            << "k||n|12.5|||||";
        QTest::newRow("decimal point, replace off")
            << QByteArray("Detail 1 - Detail 1;1;k;n;12.5;1") << QByteArray("2;;3;4;;;;;;5")
            << false << "k||n|12.5|||||";
        QTest::newRow("decimal comma") << QByteArray("Detail 1 - Detail 1;1;k;n;12,5;1")
                                       << QByteArray("2;;3;4;;;;;;5") << true << "k||n|12.5|||||";
        // "1.234,50" cannot be read as a price and becomes 0 rather than a fault.
        QTest::newRow("thousands and comma")
            << QByteArray("Detail 1 - Detail 1;1;k;n;1.234,50;1") << QByteArray("2;;3;4;;;;;;5")
            << true << "k||n|0|||||";
        // An unmapped price stays empty (∅), unlike an unreadable one, which becomes 0.
        QTest::newRow("price unmapped") << QByteArray("Detail 1 - Detail 1;1;k;n;12;1")
                                        << QByteArray("2;;3;;;;;;;5") << true << "k||n|∅|||||";
        // Surrounding spaces are trimmed, apostrophes are kept and double quotes are removed. One
        // field may feed several targets.
        QTest::newRow("apostrophe and trimming")
            << QByteArray("Detail 1 - Detail 1;1; O'Neil ;It's \"fine\";1;1")
            << QByteArray("2;2;3;4;3;3;3;3;3;5") << true
            << "O'Neil|O'Neil|It's fine|1|It's fine|It's fine|It's fine|It's fine|It's fine";
        // Trailing empty entries and entries after the tenth are ignored.
        QTest::newRow("mapping ending in ;;; and entries after the tenth")
            << QByteArray("Detail 1 - Detail 1;1;k;n;2;1") << QByteArray("2;;3;4;;;;;;5;9;;;")
            << true << "k||n|2|||||";
        // Neither a second field of 0 nor a different marker tail counts as an item line, so only
        // the last line yields a row.
        QTest::newRow("lines without the marker are skipped")
            << QByteArray("Detail 1 - Detail 1;0;k;n;2;1\r\nDetail 1 - Header;1;k;n;2;1\r\nDetail "
                          "1 - Detail 1;1;k;n;2;1")
            << QByteArray("2;;3;4;;;;;;5") << true << "k||n|2|||||";
    }

    void values()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, mapping);
        QFETCH(bool, replacecena);
        QFETCH(QString, row);
        ImportHarness h;
        h.options.replacecenachb = replacecena;
        import(h, line, mapping);
        QCOMPARE(h.shownDialogs(), QStringList());
        QCOMPARE(h.rows(), QStringList { row });
    }

    void findAndReplace()
    {
        ImportHarness h;
        h.options.najitle = QStringLiteral("Shirt");
        h.options.nahraditle = QStringLiteral("Košile");
        h.options.najitle1 = QStringLiteral("   ");
        h.options.nahraditle1 = QStringLiteral("X");
        import(h, stockLine);
        QCOMPARE(h.rows(), QStringList { QStringLiteral("AB1||Košile|12|||||") });

        // A replacement can take away the item marker: the line is then no item line.
        ImportHarness g;
        g.options.najitle = QStringLiteral("Detail 1;1;");
        g.options.nahraditle = QStringLiteral("Detail 1;0;");
        import(g, stockLine);
        QCOMPARE(g.rows(), QStringList());
    }

    // Each item line asks for a count, offering the item name and the export's count (3, 4, 9).
    // "2" gives two Shirt rows, a cancelled answer skips Pants, and " 1" with a leading space
    // gives one Hat row.
    void countDialog()
    {
        ImportHarness h;
        h.options.dialogmoneychb = true;
        h.options.poctyskladchb = false;
        h.dialogs.inputAnswers.enqueue(QStringLiteral("2"));
        h.dialogs.inputAnswers.enqueue(std::nullopt);
        h.dialogs.inputAnswers.enqueue(QStringLiteral(" 1"));
        import(h,
            stockLine
                + "Detail 1 - Detail 1;1;B;Pants;5;4;\r\nDetail 1 - Detail 1;1;C;Hat;7;9;\r\n");
        QCOMPARE(h.shownDialogs(),
            QStringList({ QStringLiteral("input:Zadejte počet::Shirt:3"),
                QStringLiteral("input:Zadejte počet::Pants:4"),
                QStringLiteral("input:Zadejte počet::Hat:9") }));
        QCOMPARE(h.rows(), QStringList({ shirt, shirt, QStringLiteral("C||Hat|7|||||") }));
    }

    void faultyLineStopsWithTwoMessages_data()
    {
        QTest::addColumn<QByteArray>("badLine");
        QTest::addColumn<QByteArray>("mapping");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("first");
        QTest::newRow("count that is no number")
            << QByteArray("Detail 1 - Detail 1;1;B;Pants;5;2.5 kg;") << QByteArray("2;;3;4;;;;;;5")
            << false << "message:chyba převodu:„2.5 kg“ není číslo (počet kusů na řádku 2).";
        QTest::newRow("empty count")
            << QByteArray("Detail 1 - Detail 1;1;B;Pants;5;;x") << QByteArray("2;;3;4;;;;;;5")
            << false << "message:chyba převodu:„“ není číslo (počet kusů na řádku 2).";
        // With `dialog` set, the empty name entry in the mapping is a fault even though the line
        // itself is well formed.
        QTest::newRow("dialog without a name")
            << QByteArray("Detail 1 - Detail 1;1;B;Pants;5;1;") << QByteArray("2;;;4;;;;;;5")
            << true
            << "message:chyba převodu:Dialog na počet kusů potřebuje název položky, ale "
               "konfigurační soubor název "
               "nepřiřazuje (položka 3 je prázdná).";
        // 100000 is the largest count accepted.
        QTest::newRow("absurd count") << QByteArray("Detail 1 - Detail 1;1;B;Pants;5;100001;")
                                      << QByteArray("2;;3;4;;;;;;5") << false
                                      << "message:chyba převodu:Počet kusů 100001 na řádku 2 je "
                                         "příliš velký (nejvýše 100000).";
        // 51 characters is one more than the code field holds. The quoted value is cut to 30
        // characters with an ellipsis.
        QTest::newRow("value too long")
            << QByteArray("Detail 1 - Detail 1;1;") + QByteArray(51, 'k') + ";Pants;5;1;"
            << QByteArray("2;;3;4;;;;;;5") << false
            << "message:chybná hodnota:Řádek 2: Text pole „kód“ má 51 znaků, pole jich pojme "
               "nejvýše 50: „kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk…“";
        QTest::newRow("price out of range")
            << QByteArray("Detail 1 - Detail 1;1;B;Pants;123456789;1;")
            << QByteArray("2;;3;4;;;;;;5") << false
            << "message:chybná hodnota:Řádek 2: Cena 123456789.00 se do pole cena nevejde "
               "(nejvýše 99999999,99).";
    }

    void faultyLineStopsWithTwoMessages()
    {
        QFETCH(QByteArray, badLine);
        QFETCH(QByteArray, mapping);
        QFETCH(bool, dialog);
        QFETCH(QString, first);
        // Asked in the window, the whole export is checked before the question: the faulty line
        // is found while the list is untouched, and nothing is asked. Answered beforehand, the
        // line before it is written first and rolled back: the same list, the same messages.
        for (const std::optional<bool> answer :
            { std::optional<bool>(), std::optional(false), std::optional(true) }) {
            ImportHarness h;
            h.addItem(QStringLiteral("Starý"));
            h.options.dialogmoneychb = dialog;
            import(h,
                "Detail 1 - Detail 1;1;A;Shirt;12;1;\r\n" + badLine
                    + "\r\nDetail 1 - Detail 1;1;C;Hat;7;1;\r\n",
                mapping, answer);
            QCOMPARE(h.shownDialogs(), QStringList({ first, faultySyntax() }));
            // The fault message is a warning and the closing message an error.
            QCOMPARE(h.dialogs.shown.at(0).icon, Dialogs::Icon::Warning);
            QCOMPARE(h.dialogs.shown.at(1).icon, Dialogs::Icon::Error);
            QCOMPARE(h.rows(), QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅") });
        }
    }

    // Answered beforehand, an export is written while it is read; a line the mapping cannot
    // read after a refused value still wins, as when the whole export is checked first.
    void aMappingFaultAfterABadValueComesFirst()
    {
        for (const std::optional<bool> answer : { std::optional<bool>(), std::optional(true) }) {
            ImportHarness h;
            h.addItem(QStringLiteral("Starý"));
            import(h,
                "Detail 1 - Detail 1;1;A;Shirt;12;1;\r\nDetail 1 - Detail 1;1;B;Pants;5;x;\r\n"
                "Detail 1 - Detail 1;1;C\r\n",
                "2;;3;4;;;;;;5", answer);
            QCOMPARE(h.shownDialogs().size(), 1);
            QVERIFY2(h.shownDialogs().at(0).contains(QStringLiteral("ale řádek 3 souboru")),
                qPrintable(h.shownDialogs().at(0)));
            QCOMPARE(h.rows(), QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅") });
        }
    }

    // A count typed into the count dialog is known only after the question. A bad one stops
    // the import: replacing keeps the old list whole, appending keeps the lines before it.
    void aBadCountAnswerStopsAfterTheQuestion_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("replace: the old list stays")
            << true << QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅") };
        QTest::newRow("append: lines before the fault stay")
            << false
            << QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅"),
                   QStringLiteral("A||Shirt|12|||||"), QStringLiteral("A||Shirt|12|||||") };
    }
    void aBadCountAnswerStopsAfterTheQuestion()
    {
        QFETCH(bool, replace);
        QFETCH(QStringList, rows);
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        h.options.dialogmoneychb = true;
        h.dialogs.questionAnswers.enqueue(replace);
        h.dialogs.inputAnswers.enqueue(QStringLiteral("2"));
        h.dialogs.inputAnswers.enqueue(QStringLiteral("dva"));
        import(h,
            "Detail 1 - Detail 1;1;A;Shirt;12;1;\r\nDetail 1 - Detail 1;1;B;Pants;5;1;\r\n"
            "Detail 1 - Detail 1;1;C;Hat;7;1;\r\n");
        // The first three dialogs are the replace question and the two count inputs. The Hat line
        // is never asked about.
        QCOMPARE(h.shownDialogs().mid(3),
            QStringList(
                { QStringLiteral("message:chyba převodu:„dva“ není číslo (počet kusů na řádku 2)."),
                    faultySyntax() }));
        QCOMPARE(h.rows(), rows);
    }

    // Weighed goods come with fractional counts: one label for at most 1, otherwise rounded up.
    void fractionalCounts_data()
    {
        // Receipt lines use the document's count by default. Counts of at most 1 but above 0 give
        // one label, larger ones are rounded up, and zero or negative counts give none.
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<int>("labels");
        QTest::newRow("1.5 kg") << QByteArray("1.5") << 2;
        QTest::newRow("decimal comma") << QByteArray("2,25") << 3;
        QTest::newRow("half a kilo") << QByteArray("0.5") << 1;
        QTest::newRow("a gram") << QByteArray("0.001") << 1;
        QTest::newRow("whole count written with decimals") << QByteArray("3.000") << 3;
        QTest::newRow("zero") << QByteArray("0.0") << 0;
        QTest::newRow("returned goods") << QByteArray("-1.5") << 0;
    }
    void fractionalCounts()
    {
        QFETCH(QByteArray, count);
        QFETCH(int, labels);
        ImportHarness h;
        import(h, "Detail 1 - Detail 1 - Detail 1 - Detail 1;1;K;Káva;250;" + count + "\r\n");
        QCOMPARE(h.shownDialogs(), QStringList());
        QCOMPARE(h.rows(), QStringList(labels, QStringLiteral("K||Káva|250|||||")));
    }

    void configurationFaultsLeaveTheListUntouched_data()
    {
        // `what` is the text expected after the configuration-path prefix. A %1 in it stands for
        // the export path.
        QTest::addColumn<QByteArray>("configBytes");
        QTest::addColumn<QString>("what");
        QTest::newRow("one line")
            << QByteArray("2;;3;4;;;;;;5\r\n")
            << "má méně než dva řádky; druhý řádek má přiřazovat sloupce exportu.";
        // The nine-entry line has one empty entry among its nine, so empty entries inside the line
        // are counted.
        QTest::newRow("nine entries")
            << config("2;;3;4;5;6;7;8;9")
            << "druhý řádek má 9 položek přiřazení, potřebuje jich deset (kód; druhý kód; "
               "název; cena; text1; text2; text3; text4; text5; počet kusů).";
        // Only separators count as 0 entries, so empty trailing entries are not counted.
        QTest::newRow("only separators")
            << config(";;;;;;;;;;;")
            << "druhý řádek má 0 položek přiřazení, potřebuje jich deset (kód; druhý kód; "
               "název; cena; text1; text2; text3; text4; text5; počet kusů).";
        // The tenth entry is empty, and the eleventh entry (7) does not stand in for it.
        QTest::newRow("no count")
            << config("2;;3;4;;;;;;;7")
            << "položka 10 (počet kusů) je prázdná, musí určovat pole s počtem kusů.";
        QTest::newRow("negative") << config("2;;-3;4;;;;;;5")
                                  << "položka 3 (název) je záporné číslo pole (-3).";
        // The first export line splits into 7 fields, numbered 0 to 6, so index 40 is out of
        // range.
        QTest::newRow("beyond the line")
            << config("2;;3;40;;;;;;5")
            << "položka 4 (cena) odkazuje na pole číslo 40, ale řádek 1 souboru %1 má jen "
               "7 polí (číslováno od 0).";
        // A column name can only be resolved from a header line before the first item line, and
        // this export has none.
        QTest::newRow("unknown name")
            << config("2;;Název zboží;4;;;;;;5")
            << "Sloupec „Název zboží“ (položka 3 (název)) nelze najít: před řádkem 1 souboru %1 "
               "není řádek s názvy sloupců.";
    }

    void configurationFaultsLeaveTheListUntouched()
    {
        QFETCH(QByteArray, configBytes);
        QFETCH(QString, what);
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        // The configuration is passed by path, so its name does not have to match the export type.
        const QString configPath = h.folder.write(QStringLiteral("moneys3_prijem"), configBytes);
        const QString exportPath = h.folder.write(
            QStringLiteral("e.txt"), "Detail 1 - Detail 1;1;A;Shirt;12;1;\r\n" + stockLine);
        ReaderContext cx = h.context();
        importMoneyS3(cx, exportPath, configPath);
        QCOMPARE(h.shownDialogs(),
            QStringList {
                QStringLiteral("message:nelze pokračovat:Konfigurační soubor pro import %1: ")
                    .arg(QDir::toNativeSeparators(configPath))
                + (what.contains(QLatin1String("%1"))
                        ? what.arg(QDir::toNativeSeparators(exportPath))
                        : what) });
        QCOMPARE(h.rows(), QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅") });
    }

    // The first call finds the export but not the configuration. That message quotes the path as
    // given, without native separators. The second call finds no export, and its message uses
    // native separators.
    void missingFiles()
    {
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        ReaderContext cx = h.context();
        const QString exportPath = h.folder.write(QStringLiteral("e.txt"), stockLine);
        importMoneyS3(cx, exportPath, h.folder.file(QStringLiteral("moneys3_zasoby")));
        importMoneyS3(cx, h.folder.file(QStringLiteral("neni.txt")),
            h.folder.file(QStringLiteral("moneys3_zasoby")));
        QCOMPARE(h.shownDialogs(),
            QStringList(
                { QStringLiteral(
                      "message:nelze pokračovat:Tento soubor vypadá jako export z MoneyS3 ale "
                      "konfigurační soubor pro import \"%1\" nebyl nalezen !")
                        .arg(h.folder.file(QStringLiteral("moneys3_zasoby"))),
                    QStringLiteral("message:chyba:Soubor neexistuje %1")
                        .arg(QDir::toNativeSeparators(h.folder.file(QStringLiteral("neni.txt")))) }));
        QCOMPARE(h.rows().size(), 1);
    }

    // Exports shaped like real ones (windows-1250, name and value lines in pairs, quoted long
    // texts) with the configuration files the program ships, which name their columns.
    void shippedConfigurationsReadRealExports_data()
    {
        QTest::addColumn<QString>("exportName");
        QTest::addColumn<QString>("configName");
        QTest::addColumn<int>("copiesOfFirst");
        QTest::newRow("goods receipt") << "prijemka.txt"
                                       << "moneys3_prijem" << 2;
        QTest::newRow("columns in another order") << "prijemka-jine-poradi.txt"
                                                  << "moneys3_prijem" << 2;
        QTest::newRow("stock list") << "zasoby.txt"
                                    << "moneys3_zasoby" << 1;
    }

    void shippedConfigurationsReadRealExports()
    {
        QFETCH(QString, exportName);
        QFETCH(QString, configName);
        QFETCH(int, copiesOfFirst);
        ImportHarness h;
        // `LEMMIK_TEST_DATA` must point two levels below the data folder that holds the shipped
        // configurations.
        QFile shipped(QString::fromLocal8Bit(qgetenv("LEMMIK_TEST_DATA"))
            + QStringLiteral("/../../data/") + configName);
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QString configPath = h.folder.write(configName, shipped.readAll());
        ReaderContext cx = h.context();
        importMoneyS3(
            cx, h.folder.write(exportName, ImportHarness::fixture(exportName)), configPath);
        QCOMPARE(h.shownDialogs(), QStringList());
        // The goods' bar code goes into kod, which the shipped templates print as a bar code.
        const QString first
            = QStringLiteral("8590000000015|8590000000015|Košile pánská modrá|13.11|ks|KO-001|||");
        // The third item follows the first: three copies from receipt exports and one from the
        // stock list.
        const int copiesOfThird = copiesOfFirst == 1 ? 1 : 3;
        QStringList expected = QStringList(copiesOfFirst, first);
        expected << QStringLiteral(
            "8590000000022|8590000000022|Žluťoučký kůň O'Neil|11.4|ks|ŽL-002|||");
        // The third item has no code or name in the fixture, yet it is still imported.
        expected << QStringList(copiesOfThird, QStringLiteral("|||250|bal|PR-003|||"));
        QCOMPARE(h.rows(), expected);
    }

    void numberMappingOnARealExport()
    {
        ImportHarness h;
        const QString configPath
            = h.folder.write(QStringLiteral("moneys3_prijem"), config("26;9;36;6;57;;;;;35"));
        ReaderContext cx = h.context();
        importMoneyS3(cx,
            h.folder.write(
                QStringLiteral("p.txt"), ImportHarness::fixture(QStringLiteral("prijemka.txt"))),
            configPath);
        QCOMPARE(h.rows().size(), 6);
        QCOMPARE(h.rows().first(),
            QStringLiteral("KO-001|8590000000015|Košile pánská modrá|13.11|ks||||"));
    }
};

QTEST_GUILESS_MAIN(TestMoneyS3)
#include "tst_moneys3.moc"
