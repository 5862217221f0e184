/*
 * Tests the text helpers for separated records, each called with ";" and, for removeinquotes, the
 * quote character. parsestring splits text into fields, countoccurrences counts separators, and
 * removeinquotes drops separators inside quotes and ends the text with one separator. The rows pin
 * down the edge cases at the ends of the text, where these helpers do not behave like a plain
 * split.
 */
#include "parsestring.h"

#include <QTest>

class TestParseString : public QObject
{
    Q_OBJECT
private slots:
    void parsestring_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("three fields") << "a;b;c" << QStringList { "a", "b", "c" };
        QTest::newRow("empty middle") << "a;;b" << QStringList { "a", "", "b" };
        QTest::newRow("leading separator") << ";a" << QStringList { "", "a" };
        // One trailing separator closes the last field instead of opening an empty one; a second
        // opens one empty field.
        QTest::newRow("trailing separator opens no field") << "a;b;" << QStringList { "a", "b" };
        QTest::newRow("two trailing separators") << "a;;" << QStringList { "a", "" };
        // When the only separator is the last character, the text comes back as a single unsplit
        // field; countoccurrences likewise gives 0 for "a;" and ";".
        QTest::newRow("only separator is last: not cut") << "a;" << QStringList { "a;" };
        QTest::newRow("lone separator") << ";" << QStringList { ";" };
        QTest::newRow("no separator") << "abc" << QStringList { "abc" };
        QTest::newRow("empty text") << "" << QStringList { "" };
        // Quotes are ordinary characters to parsestring; quoted separators are handled by
        // removeinquotes.
        QTest::newRow("quotes do not protect") << "\"a;b\";c" << QStringList { "\"a", "b\"", "c" };
        QTest::newRow("blanks stay") << " a ; b " << QStringList { " a ", " b " };
        // The record ends with ";", so nine fields come back, not ten.
        QTest::newRow("list file record")
            << "k;ks;n;1,5;t1;t2;t3;t4;t5;"
            << QStringList { "k", "ks", "n", "1,5", "t1", "t2", "t3", "t4", "t5" };
    }
    void parsestring()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QCOMPARE(::parsestring(QLatin1Char(';'), text), fields);
    }

    void countoccurrences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // A separator in the last position is never counted, so "a;b;" counts 1.
        QTest::newRow("last position not counted") << "a;b;" << 1;
        QTest::newRow("only the last character") << "ab;" << 0;
        QTest::newRow("single character") << ";" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("inner ones") << ";;a" << 2;
    }
    void countoccurrences()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(::countoccurrences(text, QLatin1Char(';')), count);
    }

    void removeinquotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Separators between paired quotes are dropped, and one separator is appended.
        QTest::newRow("separator inside quotes dropped") << "\"a;b\";c"
                                                         << "\"ab\";c;";
        // An odd number of quotes returns the text untouched, leading blanks included, with no
        // separator appended.
        QTest::newRow("odd quotes: unchanged, nothing appended") << "  \"a;b;c"
                                                                 << "  \"a;b;c";
        // Without quotes, leading blanks and tabs are stripped before the separator is appended;
        // trailing blanks stay, as the last row shows.
        QTest::newRow("no quotes: appended, leading blanks gone") << "  \ta;b"
                                                                  << "a;b;";
        QTest::newRow("ends with closing quote") << "x;\"1;2\""
                                                 << "x;\"12\";";
        // Separators outside the empty quoted pair are kept, and the appended one makes three.
        QTest::newRow("outside separators kept") << "\"\";;"
                                                 << "\"\";;;";
        QTest::newRow("trailing blanks stay") << "a "
                                              << "a ;";
    }
    void removeinquotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(::removeinquotes(text, QLatin1Char(';'), QLatin1Char('"')), result);
    }
};

QTEST_GUILESS_MAIN(TestParseString)
#include "tst_parsestring.moc"
