// What imports store, row for row, in the real list database: a Money S3 export in windows-1250
// and the program's list file, with diacritics, quotes, separators inside quotes, values of the
// largest length a field takes, and files larger than one block of the line reader.
#include "importharness.h"
#include "windows1250codec.h"

#include <QStringEncoder>
#include <QTest>

namespace {

// First field of every detail row of the export. moneyLine follows it with 1, while the header
// line follows it with 0.
const QString band = QStringLiteral("Detail 1 - Detail 1 - Detail 1 - Detail 1");
// Header names of the export's detail columns; the config written by writeMoneyConfig lists which
// of these names the import takes and in which order.
const QString columns
    = QStringLiteral("Cena bez DPH;Čárový kód;Popis položky;Cena s DPH za MJ;Počet MJ;Text MJ;"
                     "Katalogové číslo;Poznámka");

QByteArray windows1250(const QString &text)
{
    // A new encoder is made on each call, so no state left from an earlier encode carries over.
    QStringEncoder encoder = windows1250Encoder();
    return encoder.encode(text);
}

QString moneyLine(const QStringList &values)
{
    // Values are joined with ; exactly as given, so a value that needs quoting must already carry
    // its quotes, as the receipt's product name does.
    return band + QStringLiteral(";1;") + values.join(u';') + QStringLiteral("\r\n");
}

void writeMoneyConfig(ImportHarness &h)
{
    // The config file starts with a BOM and a title line. Its second line names a column for each
    // item field in order, with empty names for fields left empty. Počet MJ comes last, after the
    // nine item fields.
    h.folder.write(QStringLiteral("moneys3_prijem"),
        QStringLiteral("\uFEFFpříjemka\r\nČárový kód;;Popis položky;Cena s DPH za MJ;Text MJ;"
                       "Katalogové číslo;Poznámka;;;Počet MJ\r\n")
            .toUtf8());
}

} // namespace

class TestImportRows : public QObject
{
    Q_OBJECT
private slots:
    void rowsAreStored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("rows");

        // Names and notes at full length. The note ends in a different character, so a cut value
        // would show in the comparison.
        const QString longName(100, u'ž');
        const QString longNote = QString(254, u'Ř') + u'!';
        // The first receipt row has Počet MJ 2 and appears twice in the expected rows. Its quoted
        // name is stored without the ; and quotes, and the blanks around the second barcode are
        // dropped. The footer line produces no row.
        QTest::newRow("Money S3 receipt in windows-1250")
            << windows1250(band + QStringLiteral(";0;") + columns + QStringLiteral("\r\n")
                   + moneyLine({ "1", "8590000000017", "\"Máslo; \"\"Jihočeské\"\" 250 g\"", "49.9",
                       "2", "ks", "KAT-1", "" })
                   + moneyLine({ "1", " 8590000000024 ", longName, "1234.5", "1", "kg", "KAT-ĚŠČŘŽ",
                       longNote })
                   + QStringLiteral("Patička;2;celkem\r\n"))
            << QStringList {
                   QStringLiteral("8590000000017||Máslo Jihočeské 250 g|49.9|ks|KAT-1|||"),
                   QStringLiteral("8590000000017||Máslo Jihočeské 250 g|49.9|ks|KAT-1|||"),
                   QStringLiteral("8590000000024||%1|1234.5|kg|KAT-ĚŠČŘŽ|%2||")
                       .arg(longName, longNote),
               };
        // The text5 of the first record runs over a line break and is stored with its CR LF. Its
        // price 39,90 is stored as 39.9.
        QTest::newRow("list file with a text over two lines")
            << (QByteArray("\xEF\xBB\xBF")
                   + QStringLiteral("8591;*8591*;Čaj \"Zelený\" 20 × 1,5 g;39,90;%1;;;;řádek 1\r\n"
                                    "řádek 2;\r\n;;Bez kódu;;;;;;;\r\n")
                         .arg(QString(255, u'ů'))
                         .toUtf8())
            << QStringList {
                   QStringLiteral("8591|*8591*|Čaj \"Zelený\" 20 × 1,5 g|39.9|%1||||řádek 1\r\n"
                                  "řádek 2")
                       .arg(QString(255, u'ů')),
                   QStringLiteral("||Bez kódu|0|||||"), // an empty price reads as 0
               };
    }
    void rowsAreStored()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, rows);
        // A fresh harness starts with an empty list, so no question about replacing it should
        // appear, which the empty dialog list confirms.
        ImportHarness h;
        writeMoneyConfig(h);
        h.importer->importFile(h.folder.write(QStringLiteral("import.txt"), file));
        QCOMPARE(h.shownDialogs(), QStringList());
        QCOMPARE(h.rows(), rows);
    }

    // Files over several blocks of the reader, read twice (checked, then written): every line
    // once, in order, the same on both readings.
    void largeFilesKeepEveryLine_data()
    {
        QTest::addColumn<bool>("money");
        QTest::newRow("Money S3 export") << true;
        QTest::newRow("list file") << false;
    }
    void largeFilesKeepEveryLine()
    {
        QFETCH(bool, money);
        constexpr int count = 40000; // some 3 MB
        // Only the export gets a header line; the list file has none.
        QString text
            = money ? band + QStringLiteral(";0;") + columns + QStringLiteral("\r\n") : QString();
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("Žluťoučký kůň č. %1").arg(i);
            // The 40-character note fills the Poznámka column in the export, which lands in the
            // seventh stored field. In the list file it is text5. The two expected strings reflect
            // this.
            text += money
                ? moneyLine({ "1", QString::number(i), '"' + name + u'"', "1", "1", "ks", "",
                    QString(40, u'x') })
                : QStringLiteral("%1;;%2;1;ks;;;;%3;\r\n").arg(i).arg(name, QString(40, u'x'));
        }
        ImportHarness h;
        writeMoneyConfig(h);
        h.importer->importFile(h.folder.write(
            QStringLiteral("import.txt"), money ? windows1250(text) : text.toUtf8()));
        QCOMPARE(h.shownDialogs(), QStringList());
        const QStringList rows = h.rows();
        QCOMPARE(rows.size(), count);
        // Samples every 997th row, 41 rows from 0 to 39880, instead of comparing all 40,000.
        for (int i = 0; i < count; i += 997) {
            const QString expected = money
                ? QStringLiteral("%1||Žluťoučký kůň č. %1|1|ks||%2||").arg(i).arg(QString(40, u'x'))
                : QStringLiteral("%1||Žluťoučký kůň č. %1|1|ks||||%2")
                      .arg(i)
                      .arg(QString(40, u'x'));
            QCOMPARE(rows.at(i), expected);
        }
        // Sampling stops at 39880, so the last row is checked on its own: its code must be 39999,
        // proving the final line of the file was kept.
        QCOMPARE(rows.last().section(u'|', 0, 0), QString::number(count - 1));
    }
};

QTEST_GUILESS_MAIN(TestImportRows)
#include "tst_importrows.moc"
