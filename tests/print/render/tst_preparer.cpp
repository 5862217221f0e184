#include "memorytable.h"
#include "preparer.h"
#include "templateerror.h"

#include <QtTest>

namespace {

constexpr double mm = 96.0 / 25.4;

Band band(BandKind kind, const QString &name, double height, const QString &dataSet = {})
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.dataSetName = dataSet;
    return b;
}

ReportPage a4(double margin = 10)
{
    ReportPage p;
    p.leftMarginMm = p.rightMarginMm = p.topMarginMm = p.bottomMarginMm = margin;
    return p;
}

MemoryTable rows(int count)
{
    MemoryTable table({ "kod", "cena" });
    for (int i = 0; i < count; ++i)
        table.appendRow({ QString::number(i), double(i) });
    return table;
}

// Where each record landed: page, x, y (template pixels, rounded to 0.01).
struct Spot
{
    int page;
    double x, y;
    bool operator==(const Spot &o) const
    {
        return page == o.page && qAbs(x - o.x) < 0.01 && qAbs(y - o.y) < 0.01;
    }
};

QList<Spot> spotsOf(const PreparedReport &prepared, const QString &bandName)
{
    QList<Spot> spots;
    for (int p = 0; p < prepared.pageCount(); ++p) {
        const PreparedPage &page = prepared.pages[p];
        for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i) {
            const PlacedBand &b = prepared.bands[i];
            if (b.band->name == bandName)
                spots.append({ p, b.x, b.y });
        }
    }
    return spots;
}

} // namespace

namespace QTest {
template<> char *toString(const Spot &s)
{
    return qstrdup(QByteArray("page ") + QByteArray::number(s.page) + " at "
        + QByteArray::number(s.x) + ", " + QByteArray::number(s.y));
}
}

class TestPreparer : public QObject
{
    Q_OBJECT
private slots:
    void bandColumnsFlowAcrossThenDown();
    void pageColumnsFlowDownThenAcross();
    void titleHeaderFooterAndSummary();
    void oneLabelPerPageOnLabelPrinters();
    void bandTallerThanThePageGetsAPageOfItsOwn();
    void emptyListPreparesNoLabels();
    void otherDataSetIsAnError();
    void virtualRecordsAndObjectsOnThePage();
    void filterSkipsRecords();
    void pageBoundToTheListRepeatsPerRecord();
};

void TestPreparer::bandColumnsFlowAcrossThenDown()
{
    Report report;
    ReportPage page = a4(10);
    Band labels = band(BandKind::MasterData, "Labels", 100, "frxDBDataset1");
    labels.columns = 3;
    labels.columnWidth = 200;
    labels.columnGap = 10;
    page.bands.push_back(labels);
    report.pages.push_back(page);
    const MemoryTable table = rows(70);
    const PreparedReport prepared = Preparer::prepare(report, table);

    // (297 - 20) mm hold 10 rows of 100 px: 30 labels a page.
    QCOMPARE(prepared.pageCount(), 3);
    const QList<Spot> spots = spotsOf(prepared, "Labels");
    QCOMPARE(spots.size(), 70);
    const double left = 10 * mm, top = 10 * mm;
    QCOMPARE(spots[0], (Spot { 0, left, top }));
    QCOMPARE(spots[1], (Spot { 0, left + 210, top }));
    QCOMPARE(spots[2], (Spot { 0, left + 420, top }));
    QCOMPARE(spots[3], (Spot { 0, left, top + 100 }));
    QCOMPARE(spots[29], (Spot { 0, left + 420, top + 900 }));
    QCOMPARE(spots[31], (Spot { 1, left + 210, top }));
    QCOMPARE(spots[69], (Spot { 2, left, top + 300 }));
    // Each label shows its own record, in the order of the rows.
    QCOMPARE(prepared.bands[31].row, 31);
    QCOMPARE(prepared.bands[31].line, 32);
}

void TestPreparer::pageColumnsFlowDownThenAcross()
{
    Report report;
    ReportPage page = a4(10);
    page.columns = 2;
    page.columnWidthMm = 95;
    page.columnPositionsMm = { 0, 100 };
    page.bands.push_back(band(BandKind::MasterData, "Labels", 200, "frxDBDataset1"));
    report.pages.push_back(page);
    const MemoryTable table = rows(11);
    const PreparedReport prepared = Preparer::prepare(report, table);

    // 1046.9 px of height hold 5 labels a column, 10 a page.
    const QList<Spot> spots = spotsOf(prepared, "Labels");
    const double left = 10 * mm, top = 10 * mm;
    QCOMPARE(spots[0], (Spot { 0, left, top }));
    QCOMPARE(spots[4], (Spot { 0, left, top + 800 }));
    QCOMPARE(spots[5], (Spot { 0, left + 100 * mm, top }));
    QCOMPARE(spots[9], (Spot { 0, left + 100 * mm, top + 800 }));
    QCOMPARE(spots[10], (Spot { 1, left, top }));
    QCOMPARE(prepared.pageCount(), 2);
}

void TestPreparer::titleHeaderFooterAndSummary()
{
    Report report;
    ReportPage page = a4(10);
    // The order in the file does not matter: bands print by kind.
    page.bands.push_back(band(BandKind::PageFooter, "Footer", 50));
    page.bands.push_back(band(BandKind::MasterData, "Labels", 300, "frxDBDataset1"));
    page.bands.push_back(band(BandKind::ReportSummary, "Summary", 40));
    page.bands.push_back(band(BandKind::PageHeader, "Header", 30));
    page.bands.push_back(band(BandKind::ReportTitle, "Title", 60));
    std::stable_sort(page.bands.begin(), page.bands.end(),
        [](const Band &a, const Band &b) { return a.kind < b.kind; });
    report.pages.push_back(page);
    const MemoryTable table = rows(5);
    const PreparedReport prepared = Preparer::prepare(report, table);

    const double left = 10 * mm, top = 10 * mm, bottom = 287 * mm;
    QCOMPARE(spotsOf(prepared, "Title"), (QList<Spot> { { 0, left, top } }));
    // 1046.9 - 60 - 30 - 50 px leave room for 3 labels on page 1, then 2 + summary on page 2.
    QCOMPARE(
        spotsOf(prepared, "Header"), (QList<Spot> { { 0, left, top + 60 }, { 1, left, top } }));
    QCOMPARE(spotsOf(prepared, "Labels").at(0), (Spot { 0, left, top + 90 }));
    QCOMPARE(spotsOf(prepared, "Labels").at(2), (Spot { 0, left, top + 690 }));
    QCOMPARE(spotsOf(prepared, "Labels").at(3), (Spot { 1, left, top + 30 }));
    QCOMPARE(spotsOf(prepared, "Summary"), (QList<Spot> { { 1, left, top + 630 } }));
    QCOMPARE(spotsOf(prepared, "Footer"),
        (QList<Spot> { { 0, left, bottom - 50 }, { 1, left, bottom - 50 } }));
}

void TestPreparer::oneLabelPerPageOnLabelPrinters()
{
    Report report;
    ReportPage page;
    page.paperWidthMm = 50;
    page.paperHeightMm = 30;
    page.paperSize = 256;
    page.bands.push_back(band(BandKind::MasterData, "Label", 30 * mm, "frxDBDataset1"));
    report.pages.push_back(page);
    const MemoryTable table = rows(4);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 4);
    for (int p = 0; p < 4; ++p) {
        QCOMPARE(prepared.pages[p].bandCount, 1);
        QCOMPARE(spotsOf(prepared, "Label")[p], (Spot { p, 0, 0 }));
        QCOMPARE(prepared.bands[p].row, p);
    }
}

void TestPreparer::bandTallerThanThePageGetsAPageOfItsOwn()
{
    Report report;
    ReportPage page;
    page.paperWidthMm = 30;
    page.paperHeightMm = 19.5;
    page.bands.push_back(band(BandKind::MasterData, "Label", 41 * mm, "frxDBDataset1"));
    report.pages.push_back(page);
    const MemoryTable table = rows(3);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 3);
    QCOMPARE(spotsOf(prepared, "Label").at(2), (Spot { 2, 0, 0 }));
}

void TestPreparer::emptyListPreparesNoLabels()
{
    Report report;
    ReportPage page = a4();
    page.bands.push_back(band(BandKind::PageHeader, "Header", 30));
    page.bands.push_back(band(BandKind::MasterData, "Labels", 100, "frxDBDataset1"));
    report.pages.push_back(page);
    const MemoryTable table = rows(0);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 1);
    QVERIFY(spotsOf(prepared, "Labels").isEmpty());
    QCOMPARE(spotsOf(prepared, "Header").size(), 1);
}

void TestPreparer::otherDataSetIsAnError()
{
    Report report;
    ReportPage page = a4();
    page.bands.push_back(band(BandKind::MasterData, "Labels", 100, "Etiq"));
    report.pages.push_back(page);
    const MemoryTable table = rows(3);
    try {
        Preparer::prepare(report, table);
        QFAIL("a data set that does not exist was accepted");
    } catch (const TemplateError &e) {
        QCOMPARE(e.message(), QString("Datová sada „Etiq“ neexistuje."));
    }
}

void TestPreparer::virtualRecordsAndObjectsOnThePage()
{
    Report report;
    ReportPage page = a4();
    Band block = band(BandKind::MasterData, "Block", 100);
    block.rowCount = 3;
    page.bands.push_back(block);
    ReportObject loose;
    loose.kind = ObjectKind::Memo;
    page.objects.push_back(loose);
    report.pages.push_back(page);
    const MemoryTable table = rows(5);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 1);
    QCOMPARE(spotsOf(prepared, "Block").size(), 3);
    // Objects without a band show the first record.
    QCOMPARE(prepared.pages[0].row, 0);
}

void TestPreparer::filterSkipsRecords()
{
    Report report;
    ReportPage page = a4();
    Band labels = band(BandKind::MasterData, "Labels", 10, "frxDBDataset1");
    labels.filter = "<frxDBDataset1.\"cena\"> >= 7";
    page.bands.push_back(labels);
    report.pages.push_back(page);
    const MemoryTable table = rows(10);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.bands.size(), size_t(3));
    QCOMPARE(prepared.bands[0].row, 7);
    QCOMPARE(prepared.bands[0].line, 1);
}

void TestPreparer::pageBoundToTheListRepeatsPerRecord()
{
    Report report;
    ReportPage page = a4();
    page.dataSetName = "frxDBDataset1";
    ReportObject loose;
    loose.kind = ObjectKind::Memo;
    page.objects.push_back(loose);
    report.pages.push_back(page);
    const MemoryTable table = rows(3);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 3);
    QCOMPARE(prepared.pages[2].row, 2);
}

QTEST_GUILESS_MAIN(TestPreparer)
#include "tst_preparer.moc"
