/*
 * Loads each fixture template from the shared files with TemplateReader::load and prepares it
 * against a three-record MemoryTable that carries every column these templates read. A template
 * must then give its expected page count and render each page at 96 dpi to a non-null image, or
 * throw TemplateError naming the data set it lacks. A count of 0 must come with a warning that no
 * band reads a data set.
 */
#include "imageexport.h"
#include "memorytable.h"
#include "preparer.h"
#include "sharedfiles.h"
#include "templateerror.h"
#include "templatereader.h"

#include <QDir>
#include <QtTest>

// Templates written by other people's designers: each one loads, and then either prints or
// says which data set it misses; none crashes.
class TestRealTemplates : public QObject
{
    Q_OBJECT
private slots:
    void printOrSayWhy_data();
    void printOrSayWhy();
};

void TestRealTemplates::printOrSayWhy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pages"); // -1: refused
    QTest::addColumn<QString>("missingDataSet");
    // Rows with -1 expect refusal, and their third column names the data set the error must
    // report.
    QTest::newRow("address labels") << "address-labels-band-2col.fr3" << -1 << "fsproduto";
    QTest::newRow("band columns demo") << "band-columns-demo.fr3" << -1 << "Customers";
    QTest::newRow("page columns demo") << "page-columns-demo.fr3" << -1 << "Customers";
    QTest::newRow("bar-code types") << "barcode-types.fr3" << 1 << "";
    QTest::newRow("document with EAN-13") << "document-ean13.fr3" << 1 << "";
    QTest::newRow("list FR 4") << "list-fr4.fr3" << -1 << "frxdbdtst1";
    QTest::newRow("product list") << "product-list.fr3" << -1 << "Produtos";
    // Data bands that read no data set print no label: no blank page, but the reason.
    QTest::newRow("band bound only by a script") << "thermal-30x10.fr3" << 0 << "";
    QTest::newRow("two bands without data") << "thermal-30x20-two-bands.fr3" << 0 << "";
    QTest::newRow("Code 128 of another data set")
        << "thermal-43x24-code128.fr3" << -1 << "dbLabelSimple";
    QTest::newRow("objects on the page") << "thermal-objects-on-page.fr3" << 1 << "";
}

void TestRealTemplates::printOrSayWhy()
{
    QFETCH(QString, file);
    QFETCH(int, pages);
    QFETCH(QString, missingDataSet);
    const QString path = SharedFiles::path("fixtures/fr3/" + file);
    REQUIRE_SHARED(path);
    const Report report = TemplateReader::load(path);
    // kod is "859000100000" plus the row index, 13 digits in each of the 3 rows.
    MemoryTable list(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    for (int i = 0; i < 3; ++i)
        list.appendRow(
            { i + 1, "859000100000" + QString::number(i), "", "Zboží", 10.0, "", "", "", "", "" });
    try {
        const PreparedReport prepared = Preparer::prepare(report, list);
        QCOMPARE(prepared.pageCount(), pages);
        // No page is accepted only with the warning text, which the failure message prints in
        // full.
        if (pages == 0)
            QVERIFY2(prepared.warnings.join('\n').contains("nečte žádnou datovou sadu"),
                qPrintable(prepared.warnings.join('\n')));
        for (int p = 0; p < prepared.pageCount(); ++p) {
            const QImage image = ImageExport::render(prepared, p, 96);
            QVERIFY(!image.isNull());
        }
    } catch (const TemplateError &e) {
        // An exception is accepted only for rows expecting -1; otherwise its message explains the
        // failure.
        QVERIFY2(pages < 0, qPrintable(e.message()));
        QCOMPARE(e.message(), QString("Datová sada „%1“ neexistuje.").arg(missingDataSet));
    }
}

QTEST_MAIN(TestRealTemplates)
#include "tst_realtemplates.moc"
