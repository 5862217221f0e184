/*
 * Tests the program's own list file: saving the list through the save action and loading it back,
 * the reader importListFile, and the helpers joinRecordLines and parsePrice. Each test builds an
 * ImportHarness that bundles a list store, a view, a temporary folder and scripted dialogs. File
 * and question answers are queued before the action that asks for them, and shown dialogs are
 * recorded for comparison afterwards. Rows read back as fields joined by |, with ∅ in fields that
 * addItem left unset. The cases pin down how lines join into records, encodings, which faults
 * leave the list untouched, and the exact double a price text gives.
 */
#include "importharness.h"
#include "listfile.h"
#include "numbers.h"

#include <QLocale>
#include <QTest>

#include <bit>
#include <cmath>

class TestListFile : public QObject
{
    Q_OBJECT

private slots:
    // Covers the blanks around a code, which disappear in the saved file; an item without a price,
    // which is saved with an empty price field and read back as 0; and a text5 with CR LF inside
    // one record.
    void roundTripKeepsItemsOrderPricesAndMultiLineText5()
    {
        ImportHarness h;
        Item a;
        a.kod = QStringLiteral("  A1 ");
        a.kods = QStringLiteral("*A1*");
        a.nazev = QStringLiteral("Košile „modrá“");
        a.cena = 12.5;
        a.text5 = QStringLiteral("první řádek\r\ndruhý řádek");
        Item b;
        b.kod = QStringLiteral("B2");
        b.nazev = QStringLiteral("Bez ceny");
        Item c;
        c.kod = QStringLiteral("C3");
        c.nazev = QStringLiteral("Kalhoty");
        c.cena = 1234;
        c.text1 = QStringLiteral("t1");
        c.text4 = QStringLiteral("t4");
        h.store.insertItem(a);
        h.store.insertItem(b);
        h.store.insertItem(c);

        const QString path = h.folder.file(QStringLiteral("seznam.txt"));
        h.dialogs.fileAnswers.enqueue(path);
        // The default locale is switched only around the save, so the written price uses a decimal
        // comma. It is reset before the first QCOMPARE, so a failed check cannot leave the Czech
        // locale set for later tests.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
        h.importer->ulozitseznambClick();
        QLocale::setDefault(QLocale::system());
        // Exactly one dialog, the save-file dialog, appears; a successful save shows no message.
        QCOMPARE(h.dialogs.shown.size(), 1);
        QCOMPARE(h.dialogs.shown.first().kind, ScriptedDialogs::Kind::SaveFile);

        // The price is written with the user's decimal separator, here a Czech decimal comma.
        const QByteArray expected = QByteArray("\xEF\xBB\xBF")
            + QStringLiteral("A1;*A1*;Košile „modrá“;12,5;;;;;první řádek\r\ndruhý řádek;\r\n"
                             "B2;;Bez ceny;;;;;;;\r\n"
                             "C3;;Kalhoty;1234;t1;;;t4;;\r\n")
                  .toUtf8();
        QCOMPARE(h.folder.read(QStringLiteral("seznam.txt")), expected);

        // Read back into the emptied list: the same three items in the same order.
        h.store.clearAll();
        // The view is reopened after the store is emptied, so its row count of 3 at the end comes
        // from the loaded items alone.
        h.view->reopen();
        // Dialogs recorded by the save are dropped so the last check sees only what loading
        // showed. No question answer is queued because the list is empty before loading.
        h.dialogs.shown.clear();
        h.dialogs.fileAnswers.enqueue(path);
        h.importer->nacistseznambClick();
        QCOMPARE(h.rows(),
            QStringList(
                { QStringLiteral("A1|*A1*|Košile „modrá“|12.5|||||první řádek\r\ndruhý řádek"),
                    QStringLiteral("B2||Bez ceny|0|||||"),
                    QStringLiteral("C3||Kalhoty|1234|t1|||t4|") }));
        QCOMPARE(h.view->rowCount(), 3);
        QCOMPARE(h.dialogs.messageTexts(), QStringList());
    }

    void emptyListSavesOnlyTheByteOrderMark()
    {
        ImportHarness h;
        const QString path = h.folder.file(QStringLiteral("prazdny.txt"));
        // The empty string returned means writeListFile produced no error text.
        QCOMPARE(writeListFile(h.store, path), QString());
        QCOMPARE(h.folder.read(QStringLiteral("prazdny.txt")), QByteArray("\xEF\xBB\xBF"));
        h.dialogs.fileAnswers.enqueue(path);
        // Loading a file holding only a BOM adds nothing, and nothing is asked because the list is
        // already empty.
        h.importer->nacistseznambClick();
        QCOMPARE(h.rows(), QStringList());
    }

    void cancelledSaveWritesNothing()
    {
        ImportHarness h;
        h.addItem(QStringLiteral("x"));
        // No file answer is queued, so the save dialog gives no path, as if cancelled, and no .txt
        // file appears in the folder.
        h.importer->ulozitseznambClick();
        QCOMPARE(QDir(h.folder.path()).entryList(QStringList { QStringLiteral("*.txt") }),
            QStringList());
    }

    void saveIntoAnUnwritablePlaceIsReported()
    {
        ImportHarness h;
        h.addItem(QStringLiteral("x"));
        // The folders in this path do not exist, so the write fails and is reported as a single
        // message.
        h.dialogs.fileAnswers.enqueue(h.folder.file(QStringLiteral("neni/slozka/seznam.txt")));
        h.importer->ulozitseznambClick();
        QCOMPARE(h.dialogs.messageTexts().size(), 1);
        QVERIFY(h.dialogs.messageTexts().first().startsWith(
            QStringLiteral("Seznam nelze uložit do souboru")));
    }

    void joinRecordLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("records");
        // The first line has nine fields but lacks its closing ;, so "second;" is joined to it
        // with CR LF, while "d;;;;;;;;;" opens a record of its own.
        QTest::newRow("written multi-line text5") << QStringList { "a;b;c;1;;;;;first", "second;",
            "d;;;;;;;;;" } << QStringList { "a;b;c;1;;;;;first\r\nsecond;", "d;;;;;;;;;" };
        // Joined to the open record, the middle line "x;y" contributes only y, while "last;" is
        // kept whole.
        QTest::newRow("middle line with ; keeps its text after the last ;")
            << QStringList { "a;b;c;1;;;;;first", "x;y", "last;" }
            << QStringList { "a;b;c;1;;;;;first\r\ny\r\nlast;" };
        QTest::newRow("empty line after a closed record")
            << QStringList { "a;;;;;;;;z;", "" } << QStringList { "a;;;;;;;;z;\r\n" };
        // Lines before the first record join an empty first record, which starts with CR LF.
        QTest::newRow("continuation lines before the first record") << QStringList { "junk", "more",
            "a;;;;;;;;;" } << QStringList { "\r\njunk\r\nmore", "a;;;;;;;;;" };
        // An empty file still gives one empty record.
        QTest::newRow("empty file") << QStringList {} << QStringList { "" };
    }

    void joinRecordLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, records);
        QCOMPARE(::joinRecordLines(lines), records);
    }

    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("rows");
        // Blanks inside fields are kept. Fields past the ninth are dropped, so the extra field of
        // k2 vanishes and its empty price reads as 0.
        QTest::newRow("blanks kept, no closing ;, more than nine fields")
            << QByteArray(" k ;ks;n;2,5;t1;t2;t3;t4;t5\r\nk2;;n2;;;;;;a;extra;\r\n")
            << QStringList { " k |ks|n|2.5|t1|t2|t3|t4|t5", "k2||n2|0|||||a" };
        // Fields are taken by position, so b lands in the price and reads as 0, 3 becomes text1,
        // and x is past the ninth field.
        QTest::newRow("value with ; shifts the fields")
            << QByteArray("k;ks;a;b;3;;;;;x;\r\n") << QStringList { "k|ks|a|0|3||||" };
        // An empty line after a record without its closing ; joins that record's text5 as a
        // trailing CR LF.
        QTest::newRow("empty line after a record without closing ;")
            << QByteArray("k;;n;1;;;;;t5\r\n\r\n") << QStringList { "k||n|1|||||t5\r\n" };
        // The short first line stores nothing, and LF alone ends a line here.
        QTest::newRow("first line short, then a record")
            << QByteArray("nadpis\nk;;n;1;;;;;;\n") << QStringList { "k||n|1|||||" };
        // CR alone also ends a line, and the last line needs no line end at all.
        QTest::newRow("LF and CR line ends")
            << QByteArray("a;;;1;;;;;x\nb;;;2;;;;;y\rc;;;3;;;;;z")
            << QStringList { "a|||1|||||x", "b|||2|||||y", "c|||3|||||z" };
        // List files use no quoting: apostrophes and double quotes stay in the values as written.
        QTest::newRow("apostrophes and quotes are plain text") << QByteArray(
            "O'Neil;\"q\";It's;1;;;;;;\r\n") << QStringList { "O'Neil|\"q\"|It's|1|||||" };
    }

    void readingRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, rows);
        ImportHarness h;
        // The reader is called directly with the harness context, bypassing the file dialog of the
        // load action.
        ReaderContext cx = h.context();
        importListFile(cx, h.folder.write(QStringLiteral("seznam.txt"), file));
        QCOMPARE(h.rows(), rows);
        QCOMPARE(h.dialogs.shown.size(), 0);
    }

    void encodings_data()
    {
        const QString line = QStringLiteral("kód;;Žluťoučký kůň;9,90;úpěl;ďábelské;ódy;;;\r\n");
        QTest::addColumn<QByteArray>("file");
        // The same line in five encodings must give one and the same stored row, so the encoding
        // has to be found from the bytes alone.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + line.toUtf8();
        QTest::newRow("UTF-8 without BOM") << line.toUtf8();
        QByteArray le("\xFF\xFE"), be("\xFE\xFF");
        // UTF-16 is built by hand from each code unit: low byte first for LE, high byte first for
        // BE, each after its own BOM.
        for (QChar c : line) {
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        }
        QTest::newRow("UTF-16 LE") << le;
        QTest::newRow("UTF-16 BE") << be;
        QTest::newRow("windows-1250") << ImportHarness::cp1250(line);
    }

    void encodings()
    {
        QFETCH(QByteArray, file);
        ImportHarness h;
        ReaderContext cx = h.context();
        importListFile(cx, h.folder.write(QStringLiteral("kun.txt"), file));
        QCOMPARE(
            h.rows(), QStringList { QStringLiteral("kód||Žluťoučký kůň|9.9|úpěl|ďábelské|ódy||") });
    }

    void questionBeforeReplacingANonEmptyList()
    {
        ImportHarness h;
        const QString path = h.folder.write(QStringLiteral("s.txt"), "new;;Nový;1;;;;;;\r\n");
        h.addItem(QStringLiteral("Starý"));
        ReaderContext cx = h.context();

        // Answering No keeps the old item and appends the file's item after it. After Yes, with
        // the view reopened, only the file's item remains.
        h.dialogs.questionAnswers.enqueue(false);
        importListFile(cx, path);
        QCOMPARE(h.shownDialogs(),
            QStringList { QStringLiteral(
                "question:dotaz:Chcete smazat předchozí položky v seznamu ?\n"
                "Smaže se jediná položka seznamu.") });
        QCOMPARE(h.rows(),
            QStringList(
                { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅"), QStringLiteral("new||Nový|1|||||") }));

        h.dialogs.questionAnswers.enqueue(true);
        h.view->reopen();
        importListFile(cx, path);
        QCOMPARE(h.rows(), QStringList { QStringLiteral("new||Nový|1|||||") });
    }

    void badFilesAreReportedAndTheListStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // An empty name means no file is written, so the path points at a missing file.
        QTest::newRow("missing") << QString() << QByteArray()
                                 << QStringLiteral("Soubor neexistuje %1");
        QByteArray garbage;
        // 4096 bytes from a fixed formula, the same on every run, which the reader must take as
        // binary data rather than text.
        for (int i = 0; i < 4096; ++i)
            garbage.append(char((i * 7919) % 256));
        QTest::newRow("binary")
            << QStringLiteral("obrazek.png") << garbage
            << QStringLiteral("Soubor %1 nelze načíst: soubor neobsahuje text, ale binární data.");
    }

    void badFilesAreReportedAndTheListStays()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        const QString path = name.isEmpty() ? h.folder.file(QStringLiteral("zmizel.txt"))
                                            : h.folder.write(name, bytes);
        ReaderContext cx = h.context();
        importListFile(cx, path);
        // The message shows the path with native separators, so the expectation converts it the
        // same way. The error icon and the single remaining row show the list was left as it was.
        QCOMPARE(
            h.dialogs.messageTexts(), QStringList { message.arg(QDir::toNativeSeparators(path)) });
        QCOMPARE(h.dialogs.shown.first().icon, Dialogs::Icon::Error);
        QCOMPARE(h.rows().size(), 1);
    }

    void unreadableFileIsReported()
    {
        ImportHarness h;
        const QString path = h.folder.write(QStringLiteral("zamceny.txt"), "a;;;1;;;;;;\r\n");
        // With every permission removed, only a superuser can still read the file, so the test
        // probes it first and skips if it still opens.
        QFile::setPermissions(path, QFileDevice::Permissions());
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("the file stays readable (running as root)");
        ReaderContext cx = h.context();
        importListFile(cx, path);
        QCOMPARE(h.dialogs.messageTexts().size(), 1);
        QVERIFY(h.dialogs.messageTexts().first().startsWith(
            QStringLiteral("Soubor %1 nelze načíst: ").arg(path)));
        QCOMPARE(h.rows(), QStringList());
    }

    // A file without a single record (a readme, a letter, one huge line) is said to be no list
    // before the question, so answering it cannot empty the list for nothing.
    void aTextWithoutRecordsIsNoList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("closest"); // what the message adds about the nearest line
        QTest::newRow("readme")
            << QByteArray(
                   "LEMMIK\r\n======\r\n\r\nTisk štítků; návod k instalaci.\r\nVerze 3.00\r\n")
            << " Nejvíc polí má řádek 4, a to 2.";
        // A 30 MB line without any separator; the message adds nothing about a nearest line.
        QTest::newRow("one huge line") << QByteArray(30 * 1024 * 1024, 'x') << "";
        QTest::newRow("eight fields")
            << QByteArray("a;b;c;d;e;f;g;h\r\n") << " Nejvíc polí má řádek 1, a to 8.";
        // Written as a list file is, but the empty text5 lacks its closing ";".
        QTest::newRow("closing semicolon missing")
            << QByteArray("A1;;Mléko;12;;;;;\r\nB2;;Chléb;30;;;;;\r\n")
            << " Řádku 1 chybí jen středník na konci: i prázdné poslední pole (text5) se uzavírá "
               "středníkem, takže řádek končí „;;“.";
    }
    void aTextWithoutRecordsIsNoList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, closest);
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        const QString path = h.folder.write(QStringLiteral("ctime.txt"), bytes);
        h.dialogs.fileAnswers.enqueue(path);
        // The first shown dialog is the file dialog, so it is skipped. The error message is the
        // only dialog after it, so no question was asked.
        h.importer->nacistseznambClick();
        QCOMPARE(h.shownDialogs().mid(1),
            QStringList { QStringLiteral(
                "message:chyba:Soubor %1 není seznam položek: žádný jeho řádek nemá devět polí "
                "oddělených středníkem (kód;kód2;název;cena;text1;text2;text3;text4;text5;). "
                "Seznam zůstal beze změny.")
                                  .arg(QDir::toNativeSeparators(path))
                + closest });
        QCOMPARE(h.rows(), QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅") });
    }

    // The list file of an empty list holds no text: loading it asks and, on Yes, empties the
    // list, as loading any list file does.
    void theFileOfAnEmptyListStillAsks()
    {
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        // The Yes answer is queued before the import. With it, the old item is removed and nothing
        // is added.
        h.dialogs.questionAnswers.enqueue(true);
        ReaderContext cx = h.context();
        importListFile(cx, h.folder.write(QStringLiteral("prazdny.txt"), "\xEF\xBB\xBF\r\n"));
        QCOMPARE(h.dialogs.shown.size(), 1);
        QCOMPARE(h.dialogs.shown.first().kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(h.rows(), QStringList());
    }

    void tooLongValueIsRefusedBeforeTheQuestion()
    {
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        // The 60-character code sits on the fourth line of the file but in the third record,
        // because the second record spans two lines. The message counts file lines.
        const QByteArray file = "ok;;a;1;;;;;;\r\nnext;;b;1;;;;;first\r\nsecond;\r\n"
            + QByteArray(60, 'k') + ";;c;1;;;;;;\r\n";
        const QString path = h.folder.write(QStringLiteral("s.txt"), file);
        ReaderContext cx = h.context();
        try {
            // The too-long value is reported by throwing StoreError. The checks after the catch
            // show that no dialog was shown and the list did not change before the throw.
            importListFile(cx, path);
            QFAIL("a code of 60 characters was accepted");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().startsWith(
                         QStringLiteral("Řádek 4 souboru %1: Text pole „kód“ má 60 znaků")
                             .arg(QDir::toNativeSeparators(path))),
                qPrintable(error.text()));
            QVERIFY(error.text().endsWith(QStringLiteral("Seznam zůstal beze změny.")));
        }
        QCOMPARE(h.dialogs.shown.size(), 0);
        QCOMPARE(h.rows(), QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅") });
    }

    // Half of a surrogate pair in a UTF-16 file would reach the database as bytes that are not
    // UTF-8 and break every reader of the row; it is stored as U+FFFD.
    void loneSurrogatesAreStoredAsReplacementCharacters()
    {
        // 0xD800 and 0xDC00 are each half of a surrogate pair. The b between them keeps them from
        // forming a pair, while the emoji in text1 is a complete pair.
        const QString line = QStringLiteral("k;;a") + QChar(0xD800) + QStringLiteral("b")
            + QChar(0xDC00) + QStringLiteral(";1;😀;;;;;\r\n");
        QByteArray le("\xFF\xFE");
        for (QChar c : line)
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        ImportHarness h;
        ReaderContext cx = h.context();
        importListFile(cx, h.folder.write(QStringLiteral("utf16.txt"), le));
        QSqlQuery query(h.store.database());
        // Casting to blob returns the stored bytes unchanged, so the check sees the UTF-8 of
        // U+FFFD, EF BF BD, rather than a decoded string.
        QVERIFY(query.exec(QStringLiteral("select cast(nazev as blob), text1 from seznam")));
        QVERIFY(query.next());
        const QByteArray stored = query.value(0).toByteArray();
        QCOMPARE(stored,
            QByteArray("a\xEF\xBF\xBD"
                       "b\xEF\xBF\xBD"));
        QVERIFY(stored.isValidUtf8());
        QCOMPARE(query.value(1).toString(), QStringLiteral("😀")); // a whole pair stays
    }

    void parsePrice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << "12.5" << 12.5;
        QTest::newRow("comma") << "12,5" << 12.5;
        // Text with both separators, empty text, letters and inf all give 0.0, since parsePrice
        // returns a plain double rather than an optional.
        QTest::newRow("thousands") << "1.234,50" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("text") << "abc" << 0.0;
        QTest::newRow("blanks") << " 7 " << 7.0;
        QTest::newRow("negative") << "-3,25" << -3.25;
        QTest::newRow("infinite") << "inf" << 0.0;
    }

    void parsePrice()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // The same number whatever locale the user has.
        for (const char *name : { "cs_CZ", "en_US", "C" }) {
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
            QCOMPARE(::parsePrice(text), value);
        }
        QLocale::setDefault(QLocale::system());
    }

    // Prices are read without the general number parser where they can be; the double must be
    // the very one that parser gives, to the last bit (a fuzzy comparison would hide rounding).
    void parsePriceBitForBit_data()
    {
        QTest::addColumn<QString>("text");
        // The cases include values beside 2^53, where a hand-written parser would round
        // differently; more digits than a double holds; -0, whose sign bit must survive; and the
        // forms 5., .5, 007.5, +3 and 1e3.
        for (const char *text : { "0.1", "19,99", "0.3", "123456.78", "99999999.99", "-0", "-0,00",
                 "0,07", "4503599627370495.5", "9007199254740993", "900719925474099.3",
                 "1.0000000000000000000001", "0.0000000000000000000001", "5.", ".5", "007.5", "+3",
                 "1e3", " 12,5\t" })
            QTest::newRow(text) << QString::fromLatin1(text);
    }

    void parsePriceBitForBit()
    {
        QFETCH(QString, text);
        // The reference value is built by trimming, turning a comma into a point and parsing with
        // the C locale. A failed or infinite parse counts as 0, matching parsePrice.
        QString general = text.trimmed();
        general.replace(u',', u'.');
        bool ok = false;
        double expected = QLocale::c().toDouble(general, &ok);
        if (!ok || !std::isfinite(expected))
            expected = 0.0;
        // Comparing all 64 bits makes -0 against +0, or a difference in the last bit, fail.
        QCOMPARE(std::bit_cast<quint64>(::parsePrice(text)), std::bit_cast<quint64>(expected));
    }
};

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
