/*
 * Table-driven checks of two import helpers: csvLineValues with csvLineValueCount, which split one
 * line at a given separator character and honour quotes, and csvPrice, which turns a price text
 * into an optional double. Each data function fills a QTest table, and the matching test function
 * runs once per row with the fetched columns. A new case therefore needs only a new row. The
 * splitting test also requires the count function to agree with the size of the split result on
 * every row, so the two must stay consistent.
 */
#include "csvline.h"
#include "csvprice.h"

#include <QTest>

class TestCsvLine : public QObject
{
    Q_OBJECT
private slots:
    void values_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("plain") << "a;b;c"
                               << ";" << QStringList { "a", "b", "c" };
        // A trailing separator closes the last value without opening an empty one, so "a;b;c;"
        // gives three values. A line holding only a separator still yields one empty value.
        QTest::newRow("separator last opens no value") << "a;b;c;"
                                                       << ";" << QStringList { "a", "b", "c" };
        QTest::newRow("empty values between") << ";;x"
                                              << ";" << QStringList { "", "", "x" };
        QTest::newRow("only a separator") << ";"
                                          << ";" << QStringList { "" };
        // An empty line has no values at all, so its count is 0 rather than 1.
        QTest::newRow("empty line") << ""
                                    << ";" << QStringList {};
        QTest::newRow("quoted separator") << "\"a;b\";c"
                                          << ";" << QStringList { "a;b", "c" };
        QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\";x"
                                        << ";" << QStringList { "say \"hi\"", "x" };
        QTest::newRow("quoted empty") << "\"\";x"
                                      << ";" << QStringList { "", "x" };
        QTest::newRow("quote inside unquoted value stays")
            << "5\" disk;x"
            << ";" << QStringList { "5\" disk", "x" };
        // Text after a closing quote is appended to the same value instead of starting a new one,
        // so "ab" followed by c reads as abc.
        QTest::newRow("text after closing quote") << "\"ab\"c;d"
                                                  << ";" << QStringList { "abc", "d" };
        QTest::newRow("unclosed quote takes the rest") << "a;\"b;c"
                                                       << ";" << QStringList { "a", "b;c" };
        QTest::newRow("quoted value ends the line with separator") << "\"a;\";"
                                                                   << ";" << QStringList { "a;" };
        QTest::newRow("blanks kept") << " a ; b"
                                     << ";" << QStringList { " a ", " b" };
        QTest::newRow("comma") << "a,\"b,c\""
                               << "," << QStringList { "a", "b,c" };
        QTest::newRow("tab") << "a\tb"
                             << "\t" << QStringList { "a", "b" };
        // With the quote character itself as separator, quotes only split and never open a quoted
        // value.
        QTest::newRow("quote as separator") << "a\"b\"c"
                                            << "\"" << QStringList { "a", "b", "c" };
    }
    void values()
    {
        QFETCH(QString, line);
        QFETCH(QString, separator);
        QFETCH(QStringList, values);
        // Only the first character of the separator column is passed, so every row's separator
        // must be non-empty or at(0) is out of range.
        QCOMPARE(csvLineValues(line, separator.at(0)), values);
        QCOMPARE(csvLineValueCount(line, separator.at(0)), values.size());
    }

    void price_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isPrice");
        QTest::addColumn<double>("price");
        QTest::newRow("decimal comma") << "12,50" << true << 12.5;
        QTest::newRow("decimal point") << "12.50" << true << 12.5;
        QTest::newRow("whole") << "7" << true << 7.0;
        QTest::newRow("blanks around") << " 3,5 " << true << 3.5;
        QTest::newRow("negative") << "-1,25" << true << -1.25;
        // The result is rounded to four decimals: 0,123456 becomes 0.1235.
        QTest::newRow("four decimals") << "0,123456" << true << 0.1235;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("two separators") << "1,2.3" << false << 0.0;
        // A text holding both a point and a comma is refused rather than read as thousands
        // grouping plus decimals.
        QTest::newRow("thousands and decimals") << "1.234,50" << false << 0.0;
        QTest::newRow("currency sign") << "12 Kč" << false << 0.0;
        QTest::newRow("thousands blank") << "1 200,50" << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
    }
    void price()
    {
        QFETCH(QString, text);
        QFETCH(bool, isPrice);
        QFETCH(double, price);
        const std::optional<double> result = csvPrice(text);
        QCOMPARE(result.has_value(), isPrice);
        // The value is compared only when a price is expected, because dereferencing an empty
        // optional is undefined.
        if (isPrice)
            QCOMPARE(*result, price);
    }
};

QTEST_GUILESS_MAIN(TestCsvLine)
#include "tst_csvline.moc"
