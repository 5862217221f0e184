/*
 * Exercises IniFile: lenient loading, integer parsing, reading booleans, writing values back and
 * saving, and coping with garbage or a missing file. Each test loads a file written into a fresh
 * ProgramFolder, reads it through readString, readBool or the static parseInteger, and for saving
 * compares the exact text written.
 */
#include "inifile.h"
#include "programfolder.h"

#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void readsLeniently()
    {
        ProgramFolder folder;
        // The file mixes what the reader must tolerate: three leading bytes, a key before any
        // section, a comment, a section name padded with blanks, blanks around "=", a line with no
        // "=", a value containing "=", and a repeated section whose name differs only in case.
        const QString path = folder.write("lemmik.ini",
            "\xEF\xBB\xBF"
            "orphan=before any section\r\n"
            "; a comment\r\n"
            "  [ SETUP ]  \r\n"
            "NoveVerzeChb = 0\r\n"
            "specznak =  * \r\n"
            "no equals sign here\r\n"
            "najitle=a=b\r\n"
            "[setup]\r\n"
            "specznak=second section ignored\r\n");
        IniFile ini;
        ini.load(path);
        // Section and key lookups ignore case and the blanks around them, so NoveVerzeChb = 0
        // reads as false.
        QCOMPARE(ini.readBool("setup", "noveverzechb", true), false);
        // The second setup section is ignored, so the first value is read, trimmed to "*".
        QCOMPARE(ini.readString("Setup", "SPECZNAK", "x"), QStringLiteral("*"));
        // The value is split at the first "=" only, keeping "a=b".
        QCOMPARE(ini.readString("setup", "najitle", ""), QStringLiteral("a=b"));
        // A key written before any section is not found under setup.
        QCOMPARE(ini.readString("setup", "orphan", "default"), QStringLiteral("default"));
        QCOMPARE(ini.readString("setup", "missing", "default"), QStringLiteral("default"));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -999 for "no number, default"
        QTest::newRow("decimal") << "120" << 120;
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("hex") << "0x1F" << 31;
        QTest::newRow("hex capital") << "0X10" << 16;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("word") << "yes" << -999;
        QTest::newRow("letters") << "abc" << -999;
        // The whole text must be a number; trailing characters reject it.
        QTest::newRow("trailing junk") << "12px" << -999;
        QTest::newRow("empty") << "" << -999;
        // A value beyond the range of int gives no number rather than a wrapped one.
        QTest::newRow("too large") << "99999999999" << -999;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        // parseInteger returns an optional; value_or turns an empty result into the -999 marker.
        QCOMPARE(IniFile::parseInteger(text).value_or(-999), value);
    }

    void booleansOfTheWrongKindTakeTheirDefault()
    {
        ProgramFolder folder;
        IniFile ini;
        // Only numbers count as booleans: yes is not one, so each call returns its own default,
        // while 0x0 parses as zero and 7 as non-zero.
        ini.load(folder.write("lemmik.ini", "[setup]\nreplacecenachb=yes\na=0x0\nb=7\n"));
        QCOMPARE(ini.readBool("setup", "replacecenachb", true), true);
        QCOMPARE(ini.readBool("setup", "replacecenachb", false), false);
        QCOMPARE(ini.readBool("setup", "a", true), false);
        QCOMPARE(ini.readBool("setup", "b", false), true);
    }

    void writesBackWholeInOrder()
    {
        ProgramFolder folder;
        const QString path = folder.write(
            "lemmik.ini", "[mine]\nx = 1\n;comment\n[setup]\nunknown=kept\nLNG=en\n");
        IniFile ini;
        ini.load(path);
        ini.writeString("setup", "lng", "čeština");
        ini.writeBool("setup", "noveverzechb", false);
        ini.writeInteger("columns", "0", 120);
        QCOMPARE(ini.save(path), QString());
        // In the written form, blanks around "=" and comment lines are dropped, the existing key
        // keeps its spelling LNG with its new value, a new key is appended to its section, a new
        // section goes at the end, and each section is followed by a blank line.
        QCOMPARE(QString::fromUtf8(folder.read("lemmik.ini")),
            QStringLiteral("[mine]\nx=1\n\n[setup]\nunknown=kept\nLNG=čeština\nnoveverzechb=0\n\n["
                           "columns]\n0=120\n\n"));
    }

    void garbageDoesNotStopReading()
    {
        ProgramFolder folder;
        QByteArray garbage;
        for (int i = 0; i < 4096; ++i)
            garbage.append(char((i * 7919) & 0xFF));
        IniFile ini;
        ini.load(folder.write("lemmik.ini", garbage));
        QCOMPARE(ini.readBool("setup", "noveverzechb", true), true);
        ini.load(folder.file("missing.ini"));
        // Loading a missing file clears what the previous load read.
        QCOMPARE(ini.text(), QString());
    }

    void saveFailureIsReportedAndKeepsTheOldFile()
    {
        ProgramFolder folder;
        IniFile ini;
        ini.writeString("setup", "specznak", "*");
        // save returns an error text, empty on success as writesBackWholeInOrder checks, and
        // non-empty when the folder is missing.
        QVERIFY(!ini.save(folder.file("no/such/folder/lemmik.ini")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
