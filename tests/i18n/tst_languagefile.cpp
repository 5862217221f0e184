/*
 * Checks LanguageFile::parse and LanguageFile::read. parse turns the bytes of a .lng file into a
 * name, a two-letter code, a flag, window texts by key and catalogue entries by number. read loads
 * such a file from disk under a size cap. parse gives an empty optional when the file must not be
 * offered, and these tests fix which single lines are skipped and which faults reject the whole
 * file.
 */
#include "languagefile.h"
#include "programfolder.h"

#include <QTest>

class TestLanguageFile : public QObject
{
    Q_OBJECT
private slots:
    void readsSectionsAndEscapes()
    {
        // The UTF-8 byte order mark before the signature is accepted. Section names and keys match
        // regardless of case or surrounding blanks, a line starting with ';' is skipped, and lines
        // of an unknown section go nowhere.
        const std::optional<LanguageFile> file
            = LanguageFile::parse("\xEF\xBB\xBF"
                                  "LANGUAGE_FILE\r\n"
                                  "; Slovak\r\n"
                                  "[ Language ]\r\n"
                                  "Name = slovenčina\r\n"
                                  "code=SK\r\n"
                                  "flag=sk.png\r\n"
                                  "[texts]\r\n"
                                  "pridatb.text = pridať\r\n"
                                  "pridatb.text=second ignored\r\n"
                                  "pc1.tab1=nastavenia\r\n"
                                  "popisl.text=a\\nb\\\\c\\td\\x\r\n"
                                  "jazykl.text=\r\n"
                                  "no equals sign\r\n"
                                  "[lexicon]\r\n"
                                  "0=chyba\r\n"
                                  "27=a=b\r\n"
                                  "x=not a number\r\n"
                                  "-1=negative\r\n"
                                  "[unknown]\r\n"
                                  "1=ignored");
        QVERIFY(file);
        QCOMPARE(file->name, QStringLiteral("slovenčina"));
        // The code is lowered, so "SK" is read as "sk".
        QCOMPARE(file->code, QStringLiteral("sk"));
        QCOMPARE(file->flag, QStringLiteral("sk.png"));
        // Of two lines with the same key the first wins, so "second ignored" is dropped.
        QCOMPARE(file->texts.value("pridatb.text"), QStringLiteral("pridať"));
        QCOMPARE(file->texts.value("pc1.tab1"), QStringLiteral("nastavenia"));
        // \n and \t become control characters and a doubled backslash becomes one. An unknown
        // escape such as \x is kept with its backslash.
        QCOMPARE(file->texts.value("popisl.text"), QStringLiteral("a\nb\\c\td\\x"));
        QVERIFY(!file->texts.contains("jazykl.text")); // an empty value stays Czech
        // Three texts: the line without '=' and the empty value add nothing.
        QCOMPARE(file->texts.size(), 3);
        QCOMPARE(file->lexicon.value(0), QStringLiteral("chyba"));
        // Only the first '=' splits a line, so entry 27 gets "a=b". "x" and "-1" are not taken as
        // numbers, and "1=ignored" under [unknown] is not in the lexicon either, which leaves two
        // entries.
        QCOMPARE(file->lexicon.value(27), QStringLiteral("a=b"));
        QCOMPARE(file->lexicon.size(), 2);
    }

    void readsEveryKindOfLineEnd_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    // The same lines are joined with each kind of line end in turn. A lone CR must end a line too,
    // or "0=chyba" would not be found.
    void readsEveryKindOfLineEnd()
    {
        QFETCH(QByteArray, lineEnd);
        const QList<QByteArray> lines { "LANGUAGE_FILE", "[language]", "name=x", "code=xx",
            "[lexicon]", "0=chyba" };
        const std::optional<LanguageFile> file = LanguageFile::parse(lines.join(lineEnd));
        QVERIFY(file);
        QCOMPARE(file->lexicon.value(0), QStringLiteral("chyba"));
    }

    void notOffered_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray body = "[language]\nname=x\ncode=xx\n";
        QTest::newRow("no signature") << body;
        // The signature must be the very first line, and it is case-sensitive.
        QTest::newRow("signature not first") << ("\nLANGUAGE_FILE\n" + body);
        QTest::newRow("lower-case signature") << ("language_file\n" + body);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no name") << QByteArray("LANGUAGE_FILE\n[language]\ncode=xx\n");
        QTest::newRow("no code") << QByteArray("LANGUAGE_FILE\n[language]\nname=x\n");
        QTest::newRow("three-letter code")
            << QByteArray("LANGUAGE_FILE\n[language]\nname=x\ncode=svk\n");
        QTest::newRow("code with a digit")
            << QByteArray("LANGUAGE_FILE\n[language]\nname=x\ncode=s1\n");
        // A name that unescapes to two lines makes the file refused.
        QTest::newRow("name on two lines")
            << QByteArray("LANGUAGE_FILE\n[language]\nname=a\\nb\ncode=xx\n");
        QTest::newRow("name in another section")
            << QByteArray("LANGUAGE_FILE\n[texts]\nname=x\ncode=xx\n");
        // The explicit length keeps the bytes after the leading NUL, where the plain char-pointer
        // constructor would stop.
        QTest::newRow("garbage") << QByteArray("\x00\xFF\xFE garbage \x01\x02", 14);
    }
    void notOffered()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!LanguageFile::parse(bytes));
    }

    void aLineOfBadEncodingLosesOnlyItsText()
    {
        // "pridať" in windows-1250: the line is skipped, its neighbours are read.
        const std::optional<LanguageFile> file
            = LanguageFile::parse("LANGUAGE_FILE\n[language]\nname=x\ncode=xx\n[texts]\n"
                                  "pridatb.text=prida\x9D\n"
                                  "ulozitb.text=ulo\xC5\xBEi\xC5\xA5\n");
        QVERIFY(file);
        QVERIFY(!file->texts.contains("pridatb.text"));
        QCOMPARE(file->texts.value("ulozitb.text"), QStringLiteral("uložiť"));
    }

    void readsFilesUpToTheSizeCap()
    {
        ProgramFolder folder;
        // The trailing ';' opens a comment line, so the padding of 'x' adds no entry. After the
        // appends, small is exactly maxSize bytes and huge is one byte more.
        QByteArray small = "LANGUAGE_FILE\n[language]\nname=x\ncode=xx\n;";
        QByteArray huge = small;
        small.append(LanguageFile::maxSize - small.size(), 'x');
        huge.append(LanguageFile::maxSize + 1 - huge.size(), 'x');
        QVERIFY(LanguageFile::read(folder.write("small.lng", small)));
        QVERIFY(!LanguageFile::read(folder.write("huge.lng", huge)));
        // A path that was never written reads as nothing.
        QVERIFY(!LanguageFile::read(folder.file("missing.lng")));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestLanguageFile)
#include "tst_languagefile.moc"
