/*
 * Tests TextExpander, which turns a memo's bracketed expressions, a value with a display format,
 * or a bar code's bound data into the text to print. Every case evaluates against context(). It
 * points at the two-row table filled in initTestCase, selects its second row, and fixes page
 * numbers, the clock and the report variables, so outputs are the same on every run. Errors are
 * not thrown. The expected strings show a bracketed "[?expression: message]" marker in place of
 * the failed part, and barcodeData reports through an out-parameter.
 */
#include "memorytable.h"
#include "textexpander.h"

#include <QtTest>

class TestTextExpander : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void textOfAnObject_data();
    void textOfAnObject();
    void displayFormat_data();
    void displayFormat();
    void dataFieldWinsOverText();

private:
    ExpressionContext context() const;
    // Columns fix the field names used below. Lookups ignore case, as the NAZEV row shows, and
    // text2 is null in both rows.
    MemoryTable m_table { { "id", "kod", "kods", "nazev", "cena", "text1", "text2" } };
    // This is filled once at construction, so context() can point at it for the whole life of the
    // test object.
    QList<QPair<QString, QString>> m_variables = variables();

    // Shop, Loop (names itself), and a chain Tree0 … Tree10 where each names the next three
    // times, the last the price.
    static QList<QPair<QString, QString>> variables()
    {
        // Variable values are expressions. Shop's quotes make it a string literal, and Loop names
        // itself to reach the self-reference error.
        QList<QPair<QString, QString>> all { { "Shop", "'U Lípy'" }, { "Loop", "Loop + 1" } };
        // Each TreeN names Tree(N+1) three times, so naive expansion would reach Tree10 3^10 =
        // 59049 times. The expected 738112,5 is 12.5 × 59049.
        for (int i = 0; i < 10; ++i)
            all.append({ QStringLiteral("Tree%1").arg(i),
                QStringLiteral("Tree%1 + Tree%1 + Tree%1").arg(i + 1) });
        // The chain ends at the price of the selected row, which is 12.5.
        all.append({ QStringLiteral("Tree10"), QStringLiteral("frxDBDataset1.\"cena\"") });
        return all;
    }
};

ExpressionContext TestTextExpander::context() const
{
    ExpressionContext c;
    c.data = &m_table;
    // Rows count from 0, so row 1 is the second appended row and fields resolve to Jogurt bílý and
    // 12.5. line, page and totalPages feed Line#, Page# and TotalPages#.
    c.row = 1;
    c.line = 2;
    c.page = 3;
    c.totalPages = 7;
    // A fixed moment makes Now, Date and Time print the same on every run.
    c.now = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7));
    // The context holds pointers to members, so it stays valid only while this test object lives.
    c.variables = &m_variables;
    return c;
}

void TestTextExpander::initTestCase()
{
    // Values follow the column order. context() never selects this first row; the second row's
    // text1 has surrounding spaces for the Trim case.
    m_table.appendRow({ 1, "111", "*111*", "Máslo", 3.0, "x", QVariant() });
    m_table.appendRow(
        { 2, "8590001000007", "*8590001000007*", "Jogurt bílý", 12.5, " mléčné ", QVariant() });
}

void TestTextExpander::textOfAnObject_data()
{

    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    QTest::newRow("field in text") << "Cena: [frxDBDataset1.\"nazev\"] Kč"
                                   << "Cena: Jogurt bílý Kč";
    QTest::newRow("two fields and a literal") << "[frxDBDataset1.\"kod\"]/[frxDBDataset1.\"kods\"]"
                                              << "8590001000007/*8590001000007*";
    QTest::newRow("field name in another case") << "[frxDBDataset1.\"NAZEV\"]"
                                                << "Jogurt bílý";
    // A double prints with a decimal comma and no trailing zeros.
    QTest::newRow("price as number, Czech") << "[frxDBDataset1.\"cena\"]"
                                            << "12,5";
    QTest::newRow("empty field prints nothing") << "<[frxDBDataset1.\"text2\"]>"
                                                << "<>";
    // Data set names also match regardless of case, and spaces around an angle-bracket field
    // inside the brackets are ignored.
    QTest::newRow("field, data set in other case") << "[ <FRXDBDATASET1.\"nazev\"> ]"
                                                   << "Jogurt bílý";
    // The second quote ends the field name at na. The lookup fails, and the marker quotes the
    // whole expression.
    QTest::newRow("field with a quote in its name")
        << "[frxDBDataset1.\"na\"zev\"]"
        << "[?frxDBDataset1.\"na\"zev\": pole „na“ v datové sadě „frxDBDataset1“ neexistuje]";
    // Angle brackets inside an expression mark a field. 12.5 × 2 = 25 prints with no decimals.
    QTest::newRow("angle field in expression") << "[<frxDBDataset1.\"cena\"> * 2]"
                                               << "25";
    QTest::newRow("arithmetic") << "[(1 + 2) * 3 - 4 / 2]"
                                << "7";
    // div is whole-number division and mod its remainder, so 7 div 2 = 3 and 7 mod 2 = 1.
    QTest::newRow("div and mod") << "[7 div 2]-[7 mod 2]"
                                 << "3-1";
    QTest::newRow("concatenation") << "[UpperCase(<frxDBDataset1.\"nazev\">) + '!']"
                                   << "JOGURT BÍLÝ!";
    QTest::newRow("quote in string") << "['it''s']"
                                     << "it's";
    QTest::newRow("bracket inside a string") << "['[x]']"
                                             << "[x]";
    QTest::newRow("IIF with comparison")
        << "[IIF(<frxDBDataset1.\"cena\"> >= 10, 'drahé', 'levné')]"
        << "drahé";
    QTest::newRow("and or not") << "[IIF((1 < 2) and not (2 = 3) or False, 'ano', 'ne')]"
                                << "ano";
    QTest::newRow("string comparison") << "[IIF(<frxDBDataset1.\"kod\"> <> '', 'kód', 'bez kódu')]"
                                       << "kód";
    QTest::newRow("Copy, Length, Pos")
        << "[Copy(<frxDBDataset1.\"nazev\">, 1, 6)] [Length('abc')] [Pos('g', 'Jogurt')]"
        << "Jogurt 3 3";
    QTest::newRow("Trim and LowerCase") << "<[LowerCase(Trim(<frxDBDataset1.\"text1\">))]>"
                                        << "<mléčné>";
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    QTest::newRow("Round halves to even") << "[Round(2.5)] [Round(3.5)] [Round(-1.4)]"
                                          << "2 4 -1";
    QTest::newRow("IntToStr and FloatToStr") << "[IntToStr(42)] [FloatToStr(2.25)]"
                                             << "42 2,25";
    QTest::newRow("StrToFloat with comma") << "[StrToFloat('1,5') + 1]"
                                           << "2,5";
    // Each 9 in the mask takes one digit and other mask characters are copied, so 11 digits fill
    // 999.999.999-99.
    QTest::newRow("FormatMaskText") << "[FormatMaskText('999.999.999-99;0;_', '12345678901')]"
                                    << "123.456.789-01";
    // Digit places with no digit left print as the character after the last semicolon, here _.
    QTest::newRow("FormatMaskText, short value") << "[FormatMaskText('(99) 9999;0;_', '123')]"
                                                 << "(12) 3___";
    // Thousands are grouped with a non-breaking space, U+00A0, as in the other grouped outputs
    // here.
    QTest::newRow("FormatFloat") << "[FormatFloat('#,##0.00', 1234.5)]"
                                 << "1\u00A0234,50";
    QTest::newRow("FormatDateTime") << "[FormatDateTime('dd.mm.yyyy hh:nn', Now)]"
                                    << "09.03.2026 14:05";
    QTest::newRow("system variables") << "[Page#]/[TotalPages#] [Line#]"
                                      << "3/7 2";
    QTest::newRow("Date and Time") << "[Date] [Time]"
                                   << "09.03.2026 14:05:07";
    QTest::newRow("report variable") << "Prodejna [Shop]"
                                     << "Prodejna U Lípy";
    // Text after " #n" inside the brackets is a number format applied to the value, here two
    // decimals.
    QTest::newRow("inline Format") << "[<frxDBDataset1.\"cena\"> #n%2.2f]"
                                   << "12,50";
    QTest::newRow("inline Format with comma") << "[1234.5 #n%2,2n]"
                                              << "1\u00A0234,50";
    QTest::newRow("inline currency") << "[<frxDBDataset1.\"cena\"> #n%2.2m]"
                                     << "12,50\u00A0Kč";
    QTest::newRow("inline picture") << "[7 #n000]"
                                    << "007";
    QTest::newRow("inline date") << "[Date #ddd.mm.yyyy]"
                                 << "09.03.2026";
    // #b lists the false text first and the true one second, so a true comparison prints Ano.
    QTest::newRow("inline boolean") << "[1 = 1 #bNe,Ano]"
                                    << "Ano";
    // A # straight after a name belongs to the name. Only a # after a space starts a format.
    QTest::newRow("hash without space is a name") << "[Page#]"
                                                  << "3";
    // A broken expression prints a marker, and the rest of the text still prints.
    QTest::newRow("unknown function") << "a [Foo(1)] b"
                                      << "a [?Foo(1): neznámá funkce Foo] b";
    QTest::newRow("unknown data set")
        << "[Customers.\"Company\"]!"
        << "[?Customers.\"Company\": datová sada „Customers“ neexistuje]!";
    QTest::newRow("unknown field")
        << "[frxDBDataset1.\"barva\"]"
        << "[?frxDBDataset1.\"barva\": pole „barva“ v datové sadě „frxDBDataset1“ neexistuje]";
    // A failed expression is replaced by its own text and the message inside "[?…]", and the text
    // around it still prints.
    QTest::newRow("syntax error") << "x[1 +]y"
                                  << "x[?1 +: chybí hodnota]y";
    QTest::newRow("unclosed string") << "[Copy('abc)]"
                                     << "[?Copy('abc): neukončený řetězec]";
    QTest::newRow("missing parenthesis") << "[Copy('abc', 1]"
                                         << "[?Copy('abc', 1: chybí „)“]";
    QTest::newRow("division by zero") << "[1/0]"
                                      << "[?1/0: dělení nulou]";
    QTest::newRow("variable that refers to itself")
        << "[Loop]"
        << "[?Loop: proměnná „Loop“ odkazuje sama na sebe]";
    // Without a closing bracket there is no expression, so the text is printed as written.
    QTest::newRow("unclosed bracket is literal") << "a [b"
                                                 << "a [b";
    // 12.5 × 3^10: each variable is evaluated once, not once for each time it is named.
    QTest::newRow("variables named by variables") << "[Tree0]"
                                                  << "738112,5";
    // A long flat sum must evaluate in full, while the next row is refused. Only depth of nesting
    // is limited, not length.
    QTest::newRow("text joined from 10,000 pieces")
        << "['ab'" + QString("+'ab'").repeated(9999) + "]" << QString("ab").repeated(10000);
    // A hostile expression: refused at the nesting limit, and the marker quotes its start only.
    QTest::newRow("100,000 leading minus signs")
        << "[" + QString(100000, '-') + "1]"
        << "[?" + QString(60, '-') + "…: výraz je vnořený příliš hluboko (nejvýše 200 úrovní)]";
}

void TestTextExpander::textOfAnObject()
{
    QFETCH(QString, text);
    QFETCH(QString, printed);
    // Only kind and text are set. With no bound field, the text is expanded.
    ReportObject memo;
    memo.kind = ObjectKind::Memo;
    memo.text = text;
    QCOMPARE(TextExpander::expand(memo, context()), printed);
}

// kind travels as int and is cast back in displayFormat(). An empty decimal leaves the comma the
// outputs show.
void TestTextExpander::displayFormat_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("hideZeros");
    QTest::addColumn<QString>("printed");
    const int numeric = DisplayFormat::Numeric;
    // %2.2n rounds to two decimals and groups thousands, so 1234567.891 becomes 1 234 567,89.
    QTest::newRow("%2.2n") << numeric << "%2.2n"
                           << "" << QVariant(1234567.891) << false << "1\u00A0234\u00A0567,89";
    // A "." separator replaces the default comma.
    QTest::newRow("%2.2f point") << numeric << "%2.2f"
                                 << "." << QVariant(12.5) << false << "12.50";
    QTest::newRow("%2.0f") << numeric << "%2.0f"
                           << "" << QVariant(12.4) << false << "12";
    QTest::newRow("%2.2m") << numeric << "%2.2m"
                           << "," << QVariant(12.5) << false << "12,50\u00A0Kč";
    QTest::newRow("%g") << numeric << "%g"
                        << "" << QVariant(0.25) << false << "0,25";
    // Text with a decimal comma is parsed as a number, and %d rounds 41.6 to 42.
    QTest::newRow("%d from text") << numeric << "%d"
                                  << "" << QVariant("41,6") << false << "42";
    // Characters that are not picture symbols, here R$ and the space, print as written.
    QTest::newRow("picture with text") << numeric << "R$ ###,###,##0.00"
                                       << "," << QVariant(1234.5) << false << "R$ 1\u00A0234,50";
    // The leading comma turns on grouping. 0.00## keeps two to four decimals, so 3.14159 gives
    // 3,1416.
    QTest::newRow("picture ,0.00##") << numeric << ",0.00##"
                                     << "" << QVariant(3.14159) << false << "3,1416";
    // -2.25 to one decimal prints -2,3, so here the half moves away from zero, unlike Round()
    // above.
    QTest::newRow("picture negative") << numeric << "0.0"
                                      << "" << QVariant(-2.25) << false << "-2,3";
    // Sections split by semicolons serve positive, negative and zero values, and zero picks the
    // third, nula.
    QTest::newRow("picture sections") << numeric << "0.00;(0.00);nula"
                                      << "" << QVariant(0.0) << false << "nula";
    // hideZeros prints nothing for a zero, whatever the format.
    QTest::newRow("hide zeros") << numeric << "%2.2n"
                                << "" << QVariant(0.0) << true << "";
    // A value that does not parse as a number is returned as it is.
    QTest::newRow("not a number stays") << numeric << "%2.2n"
                                        << "" << QVariant("abc") << false << "abc";
    QTest::newRow("date") << int(DisplayFormat::DateTime) << "dd.mm.yyyy"
                          << "" << QVariant(QDate(2026, 1, 2)) << false << "02.01.2026";
    // As with #b, the false text comes before the true one.
    QTest::newRow("boolean") << int(DisplayFormat::Boolean) << "ne,ano"
                             << "" << QVariant(true) << false << "ano";
}

void TestTextExpander::displayFormat()
{
    QFETCH(int, kind);
    QFETCH(QString, format);
    QFETCH(QString, decimal);
    QFETCH(QVariant, value);
    QFETCH(bool, hideZeros);
    QFETCH(QString, printed);
    ReportObject memo;
    // formatValue is called directly, so only the display format and hideZeros matter and no
    // brackets are expanded.
    memo.displayFormat.kind = DisplayFormat::Kind(kind);
    memo.displayFormat.formatStr = format;
    memo.displayFormat.decimalSeparator = decimal;
    memo.hideZeros = hideZeros;
    QCOMPARE(TextExpander::formatValue(value, memo), printed);
}

void TestTextExpander::dataFieldWinsOverText()
{
    ReportObject memo;
    // The text names kod, but the bound data set and field, nazev, are printed instead.
    memo.text = "[frxDBDataset1.\"kod\"]";
    memo.dataSetName = "frxDBDataset1";
    memo.dataField = "nazev";
    QCOMPARE(TextExpander::expand(memo, context()), QString("Jogurt bílý"));

    // A bar code's bound field wins over its dummy expression; then the expression; then the text.
    ReportObject bar;
    bar.kind = ObjectKind::Barcode;
    bar.expression = "999999999999";
    bar.text = "12345678";
    bar.dataSetName = "frxDBDataset1";
    bar.dataField = "kod";
    QString error;
    QCOMPARE(TextExpander::barcodeData(bar, context(), &error), QString("8590001000007"));
    // With no bound field, the expression wins over the text.
    bar.dataField.clear();
    QCOMPARE(TextExpander::barcodeData(bar, context(), &error), QString("999999999999"));
    bar.expression.clear();
    QCOMPARE(TextExpander::barcodeData(bar, context(), &error), QString("12345678"));
    // An unknown data set fills error. The return value is not checked in this step.
    bar.dataSetName = "dbLabel";
    bar.dataField = "serial";
    TextExpander::barcodeData(bar, context(), &error);
    QCOMPARE(error, QString("datová sada „dbLabel“ neexistuje"));
    // A field the list lacks is an error, not the design-time sample printed on every label.
    bar.dataSetName = "frxDBDataset1";
    bar.dataField = "ean";
    // A missing field returns an empty string and sets error, so neither the expression nor the
    // text takes its place.
    QCOMPARE(TextExpander::barcodeData(bar, context(), &error), QString());
    QCOMPARE(error, QString("pole „ean“ v datové sadě „frxDBDataset1“ neexistuje"));
}

// Expansion needs no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestTextExpander)
#include "tst_textexpander.moc"
