// A shop's journey with the files the program ships: import a Money S3 export, print the
// labels with every shipped template, and scan every printed bar code back.
#include "imageexport.h"
#include "importharness.h"
#include "listmodeldatasource.h"
#include "preparer.h"
#include "templatereader.h"
#include "zbarscan.h"

#include <QDir>
#include <QTest>

namespace {

QDir shippedData()
{
    return QDir(qEnvironmentVariable("LEMMIK_TEST_DATA") + QStringLiteral("/../../data"));
}

// The symbol name zbar gives the bar-code types of the shipped templates.
QString zbarName(const QString &barType)
{
    if (barType.compare(QLatin1String("bcCodeEAN13"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("EAN-13");
    if (barType.compare(QLatin1String("bcCode128"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CODE-128");
    return barType;
}

// The bar codes one label of the template prints, by type.
QStringList barcodeTypesOnALabel(const Report &report)
{
    QStringList types;
    for (const ReportPage &page : report.pages) {
        for (const Band &band : page.bands) {
            if (!band.isData())
                continue;
            for (const ReportObject &object : band.objects) {
                if (object.kind == ObjectKind::Barcode)
                    types << zbarName(object.barType);
            }
        }
    }
    return types;
}

} // namespace

class TestMoneyS3Journey : public QObject
{
    Q_OBJECT
private slots:
    void everyShippedTemplatePrintsTheGoodsBarCodes_data()
    {
        QTest::addColumn<QString>("exportName");
        QTest::addColumn<QStringList>("barCodes"); // of the goods, per row of the list
        // A stock list makes one label per card; a goods receipt as many as were received.
        // The third item of each has no bar code: its labels carry none.
        QTest::newRow("stock list")
            << "zasoby.txt" << QStringList { "8590000000015", "8590000000022", "" };
        QTest::newRow("goods receipt")
            << "prijemka.txt"
            << QStringList { "8590000000015", "8590000000015", "8590000000022", "", "", "" };
    }

    void everyShippedTemplatePrintsTheGoodsBarCodes()
    {
        QFETCH(QString, exportName);
        QFETCH(QStringList, barCodes);
        ImportHarness h;
        for (const QString &config :
            { QStringLiteral("moneys3_zasoby"), QStringLiteral("moneys3_prijem") }) {
            QFile shipped(shippedData().filePath(config));
            QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(shipped.fileName()));
            h.folder.write(config, shipped.readAll());
        }
        h.importer->importFile(h.folder.write(exportName, ImportHarness::fixture(exportName)));
        QCOMPARE(h.shownDialogs(), QStringList());
        QCOMPARE(h.view->rowCount(), barCodes.size());

        const QDir reports(shippedData().filePath(QStringLiteral("reports")));
        const QStringList files = reports.entryList({ QStringLiteral("*.fr3") }, QDir::Files);
        QVERIFY(files.size() >= 5);
        constexpr int dpi = 300;
        int templatesWithCodes = 0;
        for (const QString &file : files) {
            const Report report = TemplateReader::load(reports.filePath(file));
            const QStringList types = barcodeTypesOnALabel(report);
            templatesWithCodes += types.isEmpty() ? 0 : 1;
            const ListModelDataSource data(*h.view);
            const PreparedReport prepared = Preparer::prepare(report, data);
            QVERIFY2(prepared.pageCount() > 0, qPrintable(file));
            // Each label is scanned on its own: zbar reports equal codes of one picture once.
            int labels = 0;
            for (int p = 0; p < prepared.pageCount(); ++p) {
                const QImage page = ImageExport::render(prepared, p, dpi);
                const PreparedPage &placed = prepared.pages.at(p);
                for (qsizetype b = placed.firstBand; b < placed.firstBand + placed.bandCount; ++b) {
                    const PlacedBand &band = prepared.bands.at(b);
                    if (!band.band->isData() || band.row < 0)
                        continue;
                    ++labels;
                    const double width = band.band->columns > 1 && band.band->columnWidth > 0
                        ? band.band->columnWidth
                        : band.band->width;
                    const double scale = dpi / 96.0;
                    const QRect label = QRectF(
                        band.x * scale, band.y * scale, width * scale, band.band->height * scale)
                                            .toAlignedRect();
                    QStringList expected;
                    if (!barCodes.at(band.row).isEmpty()) {
                        for (const QString &type : types)
                            expected << type + QLatin1Char(':') + barCodes.at(band.row);
                    }
                    expected.sort();
                    const QStringList scanned = scanBarcodes(page.copy(label));
                    QVERIFY2(scanned == expected,
                        qPrintable(QStringLiteral("%1, label of row %2: scanned %3, expected %4")
                                       .arg(file)
                                       .arg(band.row)
                                       .arg(scanned.join(u' '), expected.join(u' '))));
                }
            }
            QCOMPARE(labels, barCodes.size());
        }
        QVERIFY(templatesWithCodes >= 3); // the price tags, the shelf labels, the thermal label
    }
};

QTEST_MAIN(TestMoneyS3Journey)
#include "tst_moneys3journey.moc"
