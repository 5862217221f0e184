/*
 * Runs importSizeMatrix on small semicolon files written into the harness folder, then compares
 * the list rows it leaves and the dialogs it shows. A header line names the size columns. Each
 * later line holds a style, a second value and one count per size column, and each counted piece
 * becomes a row of its own. The data-driven case covers the parsing rules; the other cases cover
 * Windows-1250 decoding, a missing file, an over-long value and a count over the limit.
 */
#include "importharness.h"
#include "sizematrix.h"

#include <QTest>

namespace {

// Fields 2 to 10 label the sizes XS to 5XL, and a data line's field at the same index gives that
// size's count: in "ABC;red;2;;;;1" field 2 is XS and field 6 is XL.
const QByteArray header = "Fazona;;XS;S;M;L;XL;XXL;3XL;4XL;5XL;\r\n";

// The expected row for one piece: the style fills the first two columns, the second value the
// fifth and the size label the sixth, while ∅ marks the columns left unset.
QString piece(const QString &style, const QString &second, const QString &size)
{
    return QStringLiteral("%1|%1|∅|∅|%2|%3|∅|∅|∅").arg(style, second, size);
}

} // namespace

class TestQuillmark : public QObject
{
    Q_OBJECT

private slots:
    void sizeMatrix_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one piece per size cell")
            << header + "ABC;red;2;;;;1;;;;;\r\n"
            << QStringList { piece("ABC", "red", "XS"), piece("ABC", "red", "XS"),
                   piece("ABC", "red", "XL") };
        // " 2" is read as 2, while "2 ", "x", "-1" and "0" add nothing, which leaves two XS
        // pieces.
        QTest::newRow("blank before the number counts, after it does not")
            << header + "A;b; 2;2 ;x;-1;0;;;;\r\n"
            << QStringList { piece("A", "b", "XS"), piece("A", "b", "XS") };
        QTest::newRow("lines before the header and short lines are ignored")
            << "X;y;1;1;1;1;1;1;1;1;1;\r\n" + header + "a;b;\r\nc;d;;1\r\n"
            << QStringList { piece("c", "d", "S") };
        QTest::newRow("fewer than eleven fields: missing cells are empty") << header
                + "K;;1\r\n" << QStringList { piece("K", "", "XS") };
        // The later header is shifted by one field, so field 2 now has an empty label and field 3
        // is XS, and "B;;1;1" gives one piece of each.
        QTest::newRow("a later header brings its own labels")
            << header + "A;;1\r\nX;Fazona;;XS;S;M;L;XL;XXL;3XL;4XL;5XL;\r\nB;;1;1\r\n"
            << QStringList { piece("A", "", "XS"), piece("B", "", ""), piece("B", "", "XS") };
        QTest::newRow("apostrophes need no care") << header + "O'Neil;it's;1\r\n"
                                                  << QStringList { piece("O'Neil", "it's", "XS") };
        QTest::newRow("no header: nothing") << QByteArray("A;b;1;1;1\r\n") << QStringList();
    }

    void sizeMatrix()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, rows);
        ImportHarness h;
        ReaderContext cx = h.context();
        importSizeMatrix(cx, h.folder.write(QStringLiteral("matice.csv"), file));
        QCOMPARE(h.rows(), rows);
        // The list starts empty, and then the import shows no dialog at all.
        QCOMPARE(h.dialogs.shown.size(), 0);
    }

    void windows1250WithoutMark()
    {
        ImportHarness h;
        ReaderContext cx = h.context();
        importSizeMatrix(cx,
            h.folder.write(QStringLiteral("m.csv"),
                ImportHarness::cp1250(
                    QString::fromLatin1(header) + QStringLiteral("Šála;žlutá;;1\r\n"))));
        // Without a byte-order mark the bytes still decode as Windows-1250, and the count in field
        // 3 puts the piece under S.
        QCOMPARE(h.rows(),
            QStringList {
                piece(QStringLiteral("Šála"), QStringLiteral("žlutá"), QStringLiteral("S")) });
    }

    void missingFileAndTooLongValues()
    {
        ImportHarness h;
        h.addItem(QStringLiteral("Starý"));
        ReaderContext cx = h.context();
        importSizeMatrix(cx, h.folder.file(QStringLiteral("neni.csv")));
        QCOMPARE(h.shownDialogs(),
            QStringList { QStringLiteral("message:chyba:Soubor neexistuje %1")
                              .arg(QDir::toNativeSeparators(
                                  h.folder.file(QStringLiteral("neni.csv")))) });

        // Checked before the question: nothing is asked and nothing changes.
        h.dialogs.shown.clear();
        const QByteArray file = header + "A;;1\r\n" + QByteArray(51, 'x') + ";;1\r\nB;;1\r\n";
        QVERIFY_THROWS_EXCEPTION(
            StoreError, importSizeMatrix(cx, h.folder.write(QStringLiteral("m.csv"), file)));
        QCOMPARE(h.dialogs.shown.size(), 0);
        // The item added before the import still stands, with its name in the third column.
        QCOMPARE(h.rows(), QStringList { QStringLiteral("∅|∅|Starý|∅|∅|∅|∅|∅|∅") });

        const QByteArray tooMany = header + "A;;1\r\nB;;100001\r\n";
        importSizeMatrix(cx, h.folder.write(QStringLiteral("m.csv"), tooMany));
        QCOMPARE(h.dialogs.messageTexts(),
            QStringList { QStringLiteral("Počet kusů 100001 na řádku 3 souboru %1 je příliš "
                                         "velký (nejvýše 100000). Seznam zůstal beze změny.")
                              .arg(QDir::toNativeSeparators(
                                  h.folder.file(QStringLiteral("m.csv")))) });
        // Here a message stands where the throw was, and the list still holds only the old item.
        QCOMPARE(h.rows().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestQuillmark)
#include "tst_sizematrix.moc"
