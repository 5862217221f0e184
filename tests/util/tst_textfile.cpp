#include "programfolder.h"
#include "textfile.h"
#include "textlinereader.h"
#include "windows1250.h"

#include <QStringDecoder>
#include <QTest>

namespace {

// Every line of path as the line reader gives it, read twice (the second time after a rewind,
// as the imports do); fails the test when the two readings differ.
QStringList readerLines(const QString &path, TextLineReader &reader)
{
    if (!reader.open(path))
        return { QStringLiteral("<not opened>") };
    QStringList passes[2];
    for (QStringList &lines : passes) {
        reader.rewind();
        QStringView line;
        while (reader.readLine(line))
            lines.append(line.toString());
        if (reader.failed())
            lines.append(QStringLiteral("<failed>"));
    }
    if (passes[0] != passes[1])
        return { QStringLiteral("<second reading differs>") };
    return passes[0];
}

} // namespace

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
        const QString path = folder.write("f.txt", bytes);
        QCOMPARE(readTextLines(path, &ok), lines);
        QVERIFY(ok);
        TextLineReader reader;
        QCOMPARE(readerLines(path, reader), lines);
        QCOMPARE(reader.lineCount(), lines.size());
        QVERIFY(!reader.holdsNul());
    }

    // Files larger than the reader's block: what straddles a block's end must come out whole,
    // and one byte that is not UTF-8 far into the file decides the encoding of all of it.
    void readerAcrossBlocks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        constexpr int block = 1 << 20;
        const QByteArray filler(block - 1, 'a');
        QTest::newRow("cr lf across the block end")
            << filler + "\r\nb" << QStringList { QString(filler), "b" };
        QTest::newRow("cr at the block end, then a line")
            << filler + "\rb" << QStringList { QString(filler), "b" };
        const QString kun = QStringLiteral("kůň");
        QTest::newRow("utf-8 character across the block end") << QByteArray(block - 2, 'a')
                + kun.toUtf8() << QStringList { QString(block - 2, u'a') + kun };
        QTest::newRow("windows-1250 byte in the second block")
            << QByteArray("\xC8") + "\n" + filler + "\n\xE8"
            << QStringList { QStringLiteral("Č"), QString(filler), QStringLiteral("č") };
        QByteArray many;
        QStringList manyLines;
        for (int i = 0; i < 200000; ++i) {
            many += "line " + QByteArray::number(i) + (i % 3 ? "\r\n" : "\n");
            manyLines << QStringLiteral("line %1").arg(i);
        }
        QTest::newRow("many lines over several blocks") << many << manyLines;
        QByteArray crOnly;
        for (int i = 0; i < 200000; ++i)
            crOnly += "line " + QByteArray::number(i) + "\r";
        QStringList crLines;
        for (int i = 0; i < 200000; ++i)
            crLines << QStringLiteral("line %1").arg(i);
        QTest::newRow("many lines ended by CR alone") << crOnly << crLines;
    }
    void readerAcrossBlocks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        ProgramFolder folder;
        const QString path = folder.write("f.txt", bytes);
        TextLineReader reader;
        const QStringList read = readerLines(path, reader);
        QCOMPARE(read.size(), lines.size());
        QCOMPARE(read, lines);
        QCOMPARE(reader.lineCount(), lines.size());
        QCOMPARE(readTextLines(path), lines);
    }

    // A marker is looked for in the bytes of UTF-8 and windows-1250 files, block by block, and
    // in the decoded lines of UTF-16 files.
    void containsAscii_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("found");
        constexpr int block = 1 << 20;
        const QByteArray marker = "Detail 1 - Detail 1;1;";
        QTest::newRow("cut by the block end")
            << QByteArray(block - 7, 'a') + marker + "\r\nz" << true;
        QTest::newRow("at the very end") << QByteArray(block + 5, 'a') + marker << true;
        QTest::newRow("absent") << QByteArray(block + 5, 'a') + marker.chopped(1) << false;
        QTest::newRow("cut by a line end")
            << "Detail 1 - Detail\r\n 1;1;" + QByteArray(block, 'a') << false;
        QTest::newRow("windows-1250") << "\xC8\xE8;" + marker + ";\xE8" << true;
        QTest::newRow("utf-8 with its mark") << "\xEF\xBB\xBFk\xC5\xAF\xC5\x88" + marker << true;
        const QString text = QStringLiteral("kůň\r\n") + QString::fromLatin1(marker);
        QTest::newRow("utf-16") << QByteArray("\xFF\xFE")
                + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)
                                << true;
    }
    void containsAscii()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, found);
        ProgramFolder folder;
        const QString path = folder.write("f.txt", bytes);
        TextLineReader reader;
        QVERIFY(reader.open(path));
        QCOMPARE(reader.containsAscii("Detail 1 - Detail 1;1;"), found);
        // The reading goes on from the first line.
        QStringView line;
        QVERIFY(reader.readLine(line));
        QCOMPARE(line.toString(), readTextLines(path).first());
    }

    void readerFindsNul()
    {
        ProgramFolder folder;
        TextLineReader reader;
        QVERIFY(reader.open(folder.write("bin.txt", QByteArray("MZ\x90\0\x03\0\0\0", 8))));
        QVERIFY(reader.holdsNul());
        QVERIFY(!reader.open(folder.file("none.txt")));
    }

    // The table must give what the system's converter gives, byte for byte, including the
    // bytes the code page leaves unassigned. Windows reads such files in its own code page,
    // which is windows-1250 on a Czech system.
    void windows1250MatchesSystemDecoder()
    {
#ifdef Q_OS_WIN
        const auto decoder = [] { return QStringDecoder(QStringDecoder::System); };
        if (decoder().decode(QByteArrayView("\xC8")) != QStringLiteral("Č"))
            QSKIP("The system's code page is not windows-1250");
#else
        const auto decoder = [] { return QStringDecoder("windows-1250"); };
#endif
        QStringDecoder system = decoder();
        QVERIFY(system.isValid());
        // From 1: Windows' converter ends the text at a NUL byte.
        QByteArray all;
        for (int byte = 1; byte < 256; ++byte) {
            const char c = char(byte);
            const QString expected = decoder().decode(QByteArrayView(&c, 1));
            QCOMPARE(Windows1250::decode(QByteArrayView(&c, 1)), expected);
            all += c;
        }
        QCOMPARE(Windows1250::decode(all), system.decode(all));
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
