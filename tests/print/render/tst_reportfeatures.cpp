/*
 * Prints small report templates over a fixed four-row goods table and checks either the printed
 * text or the warnings. Each case builds template XML with fr3() and band(), reads it with
 * TemplateReader, and lays it out with Preparer over goods(). For the printed cases, printedText()
 * then writes a PDF and pulls its text back with the external pdftotext tool, so that program must
 * be found on the PATH. The data-driven test compares the whole text with pages joined by " | ".
 * The other test compares the reader's warnings followed by the preparer's.
 */
#include "memorytable.h"
#include "preparedpdf.h"
#include "preparer.h"
#include "templatereader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Goods in two stores: groups, sums and headers have something to show.
MemoryTable goods()
{
    // Column order fixes the field names the templates refer to, and each row must give its values
    // in this same order.
    MemoryTable table({ "kod", "nazev", "cena", "text1" });
    // Rows 1 and 2 share store A and rows 3 and 4 share store B, so a group condition on text1
    // yields two groups of two rows.
    table.appendRow({ "1", "jablka", 10.0, "A" });
    table.appendRow({ "2", "hrušky", 20.0, "A" });
    table.appendRow({ "3", "švestky", 6.0, "B" });
    // A null price is skipped by the aggregates in the expected text. B sums to 6 and AVG is
    // (10+20+6)/3 = 12, while COUNT still gives 2 per group. It prints as nothing unless
    // ConvertNulls is set.
    table.appendRow({ "4", "sůl", QVariant(), "B" }); // no price
    return table;
}

// paper is spliced raw into the page's start tag, so it must be attribute text such as
// PaperHeight="45", and it may carry further attributes.
QByteArray fr3(const QByteArray &paper, const QByteArray &bands)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.9.15">
  <Datasets><item DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/></Datasets>
  <TfrxReportPage Name="Page1" PaperWidth="100" )"
        + paper + ">" + bands + R"(
  </TfrxReportPage>
</TfrxReport>)";
}

// One band with one text object filling it.
QByteArray band(const char *cls, const char *name, int top, const QByteArray &text,
    const QByteArray &extra = {})
{
    // extra goes raw into the band's start tag after its fixed geometry. The memo is named after
    // the band plus "Text". text must already be XML-escaped, as the callers' &#34; entities are.
    return QByteArray("\n    <") + cls + " Name=\"" + name + "\" Top=\"" + QByteArray::number(top)
        + "\" Width=\"378\" Height=\"20\" " + extra + "><TfrxMemoView Name=\"" + name
        + "Text\" Width=\"370\" Height=\"20\" Text=\"" + text + "\"/></" + cls + ">";
}

// The template printed to PDF and read back as text: pages separated by "|".
QString printedText(const QByteArray &bytes)
{
    const Report report = TemplateReader::read(bytes, "sestava.fr3");
    const MemoryTable table = goods();
    const PreparedReport prepared = Preparer::prepare(report, table);
    // The PDF sits in a temporary directory that is removed when dir goes out of scope, which
    // happens after pdftotext has been read.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sestava.pdf");
    writePreparedPdf(prepared, pdf, 300);
    QProcess pdftotext;
    // "-" makes pdftotext write the text to standard output, which is read below instead of a
    // file.
    pdftotext.start("pdftotext", { pdf, "-" });
    // If the tool is missing or fails, the output is empty and the comparison fails on the text.
    pdftotext.waitForFinished();
    // pdftotext ends each page with a form feed, so splitting on it gives one entry per page plus
    // an empty tail.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    // simplified() turns the line breaks of a page into single spaces, so the expectations list
    // the words in reading order with one space between them.
    for (QString &page : pages)
        page = page.simplified();
    // Dropping empty tail entries keeps the joined text from ending in a separator.
    while (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages.join(" | ");
}

} // namespace

class TestReportFeatures : public QObject
{
    Q_OBJECT
private slots:
    void printedAsTheTemplateSays_data();
    void printedAsTheTemplateSays();
    void whatCannotPrintIsNamed();
};

void TestReportFeatures::printedAsTheTemplateSays_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The price field in angle brackets is written with XML entities so it survives inside the
    // Text attribute. It is reused inside aggregates and a format.
    const QByteArray price = "&#60;frxDBDataset1.&#34;cena&#34;&#62;";
    // Bound to the dataset, this band prints one name per row.
    const QByteArray name = band("TfrxMasterData", "Goods", 80, "[frxDBDataset1.&#34;nazev&#34;]",
        "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"");
    // Groups open and close where the store changes; the footer sums its own group, the
    // summary the whole list; the page header skips the first page.
    QTest::newRow("groups, aggregates, page header not on the first page")
        << fr3("PaperHeight=\"45\"",
               band("TfrxPageHeader", "Continued", 0, "Pokračování", "PrintOnFirstPage=\"False\"")
                   + band("TfrxGroupHeader", "Store", 40, "Sklad [frxDBDataset1.&#34;text1&#34;]",
                       "Condition=\"frxDBDataset1.&#34;text1&#34;\"")
                   + name
                   + band("TfrxGroupFooter", "StoreTotal", 120,
                       "Celkem [SUM(" + price + ",Goods)] ks [COUNT(Goods)]")
                   + band("TfrxReportSummary", "Summary", 200,
                       "Max [MAX(" + price + ")] min [MIN(" + price + ")] průměr [AVG(" + price
                           + ")]"))
        << "Sklad A jablka hrušky Celkem 30 ks 2 Sklad B švestky sůl Celkem 6 ks 2 | Pokračování "
           "Max 20 min 6 průměr 12";

    // A header and a footer print around the data band they stand above and below only.
    QTest::newRow("header and footer of their own data band")
        << fr3("PaperHeight=\"200\"",
               band("TfrxMasterData", "First", 40, "1:[frxDBDataset1.&#34;kod&#34;]",
                   "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"")
                   + band("TfrxFooter", "FirstEnd", 70, "Konec 1")
                   + band("TfrxHeader", "SecondHead", 100, "Hlava 2")
                   + band("TfrxMasterData", "Second", 130, "2:[frxDBDataset1.&#34;kod&#34;]",
                       "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\""))
        << "1:1 1:2 1:3 1:4 Konec 1 Hlava 2 2:1 2:2 2:3 2:4";

    // An empty price prints as the format's zero only where the template asks for it.
    const QByteArray prices = fr3("PaperHeight=\"200\"",
        band("TfrxMasterData", "Prices", 40, "[" + price + " #n%2.2f]",
            "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\""));
    // Without ConvertNulls the fourth row's null price prints nothing, so only three numbers
    // appear.
    QTest::newRow("empty price without ConvertNulls") << prices << "10,00 20,00 6,00";
    // Only the report tag gains the attribute. Replacing the version string works because fr3()
    // writes it once, in that tag.
    QTest::newRow("empty price with ConvertNulls") << QByteArray(prices).replace(
        "Version=\"6.9.15\"", "Version=\"6.9.15\" EngineOptions.ConvertNulls=\"True\"")
                                                   << "10,00 20,00 6,00 0,00";
}

void TestReportFeatures::printedAsTheTemplateSays()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // printedText runs the whole chain, so a mismatch may come from the reader, the preparer, the
    // PDF writer or the extraction.
    QCOMPARE(printedText(bytes), text);
}

// Pictures the engine would leave blank and bands it has no place for are warned about.
void TestReportFeatures::whatCannotPrintIsNamed()
{
    // Linked pictures are looked for beside the template: one is there, one is not.
    QTemporaryDir dir;
    // A 4×4 PNG saved next to the template's claimed path lets the FileLink "logo.png" resolve, so
    // Found raises no warning.
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(dir.filePath("logo.png")));
    // The template's path inside dir is what linked files are resolved against. The expected
    // warning shows the backslash of the Missing link as a forward slash under dir.
    const Report report = TemplateReader::read(fr3("PaperHeight=\"100\"", R"(
    <TfrxColumnHeader Name="Columns" Top="0" Width="378" Height="20"/>
    <TfrxMasterData Name="Goods" Top="40" Width="378" Height="100" DataSet="frxDBDataset1" DataSetName="frxDBDataset1">
      <TfrxPictureView Name="Photo" Width="50" Height="50" DataField="obrazek" DataSetName="frxDBDataset1"/>
      <TfrxPictureView Name="Logo" Left="60" Width="50" Height="50" FileLink="[frxDBDataset1.&#34;text1&#34;].png"/>
      <TfrxPictureView Name="Found" Left="120" Width="50" Height="50" FileLink="logo.png"/>
      <TfrxPictureView Name="Missing" Left="180" Width="50" Height="50" FileLink="obrazky\chybi.png"/>
    </TfrxMasterData>)"),
        dir.filePath("sestava.fr3"));
    // goods() has no "obrazek" column, and Photo's data field names it.
    const MemoryTable table = goods();
    const PreparedReport prepared = Preparer::prepare(report, table);
    // The lists are concatenated before comparing, so both the messages and their order must
    // match.
    QCOMPARE(report.warnings + prepared.warnings,
        QStringList({
            "Obrázek Photo z datového pole „obrazek“ se netiskne, program obrázky z dat nezná.",
            "Obrázek Logo se netiskne: odkaz na soubor „[frxDBDataset1.\"text1\"].png“ je výraz.",
            "Obrázek Missing se netiskne: soubor „" + dir.filePath("obrazky/chybi.png")
                + "“ neexistuje.",
            "Pás „Columns“ (TfrxColumnHeader) se netiskne.",
        }));
}

// This test uses the full QTEST_MAIN rather than the GUI-less one, as it saves an image and paints
// a PDF.
QTEST_MAIN(TestReportFeatures)
#include "tst_reportfeatures.moc"
