#include "programfolder.h"
#include "textfile.h"

#include <QTest>

class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QString czech = QStringLiteral("žluťoučký kůň");
        QTest::newRow("utf-8 with bom")
            << QByteArray("\xEF\xBB\xBF") + czech.toUtf8() << QStringList { czech };
        QTest::newRow("utf-8 without bom")
            << czech.toUtf8() + "\r\nb" << QStringList { czech, "b" };
        QByteArray le("\xFF\xFE");
        QByteArray be("\xFE\xFF");
        for (QChar c : czech + QStringLiteral("\r\nx")) {
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        }
        QTest::newRow("utf-16 le") << le << QStringList { czech, "x" };
        QTest::newRow("utf-16 be") << be << QStringList { czech, "x" };
        // "Čeřovka" in windows-1250: not valid UTF-8, so the legacy code page applies.
        QTest::newRow("windows-1250")
            << QByteArray("\xC8\x65\xF8ovka") << QStringList { QStringLiteral("Čeřovka") };
        QTest::newRow("cr, lf and cr lf end lines")
            << QByteArray("a\rb\nc\r\nd") << QStringList { "a", "b", "c", "d" };
        QTest::newRow("final line end opens no line") << QByteArray("a\r\n") << QStringList { "a" };
        QTest::newRow("empty lines kept") << QByteArray("\n\na") << QStringList { "", "", "a" };
        QTest::newRow("empty file") << QByteArray() << QStringList {};
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        ProgramFolder folder;
        bool ok = false;
        QCOMPARE(readTextLines(folder.write("f.txt", bytes), &ok), lines);
        QVERIFY(ok);
    }

    void missingFileReportsFailure()
    {
        ProgramFolder folder;
        bool ok = true;
        QVERIFY(readTextLines(folder.file("none.txt"), &ok).isEmpty());
        QVERIFY(!ok);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
