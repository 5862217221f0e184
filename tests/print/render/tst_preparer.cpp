/*
 * Checks how Preparer::prepare lays out a report's bands over pages. Templates are built in code
 * with the band and a4 helpers, or read from fr3 text by TemplateReader, and filled from a
 * MemoryTable made by rows. spotsOf walks each prepared page's slice of the shared bands list,
 * from firstBand to firstBand + bandCount, and turns every placement of one band into a Spot of
 * page index and pixel position, which QCOMPARE prints through the QTest::toString specialization.
 * Positions are template pixels at 96 per inch, so mm converts millimetres into expected values.
 * One test fuzzes random templates and checks only the bounds and ordering of the result.
 */
#include "memorytable.h"
#include "pagepainter.h"
#include "preparer.h"
#include "templateerror.h"
#include "templatereader.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Pixels per millimetre at 96 pixels per inch: 10 * mm is about 37.8 px, and the 277 mm the tests
// expect between 10 mm margins on A4 are about 1046.9 px.
constexpr double mm = 96.0 / 25.4;

// Sets only kind, name, height in template pixels and the data set the band reads; an empty
// dataSet leaves it unbound, as titles, headers and footers are here.
Band band(BandKind kind, const QString &name, double height, const QString &dataSet = {})
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.dataSetName = dataSet;
    return b;
}

// Sets only the four margins and keeps the ReportPage default paper, which the tests below expect
// to be 297 mm tall (bottom edge at 287 mm with 10 mm margins).
ReportPage a4(double margin = 10)
{
    ReportPage p;
    p.leftMarginMm = p.rightMarginMm = p.topMarginMm = p.bottomMarginMm = margin;
    return p;
}

// kod holds the index as text and cena the index as a number, so a filter on cena picks records by
// position: cena >= 7 over 10 rows keeps rows 7, 8 and 9.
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
    // Index of the prepared page, counted from 0.
    int page;
    double x, y;
    // Positions match within 0.01 px, so expected values built from mm conversions such as 10 * mm
    // still compare equal despite floating-point rounding.
    bool operator==(const Spot &o) const
    {
        return page == o.page && qAbs(x - o.x) < 0.01 && qAbs(y - o.y) < 0.01;
    }
};

// Spots come in page order and, within a page, in the order of prepared.bands, so index n is the
// nth print of the band across the whole report. Every page's firstBand range is taken to lie
// inside prepared.bands.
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
// Lets QCOMPARE show a failing Spot as text; QTest frees the qstrdup copy itself.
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
    void headerTallerThanThePagePrintsOnEachPage();
    void childBandsThatNameEachOtherEnd();
    void endlessPageGrowsToItsContent_data();
    void endlessPageGrowsToItsContent();
    void listReachesOnlyTemplatesThatNameIt_data();
    void listReachesOnlyTemplatesThatNameIt();
    void anyTemplateFinishesWithBoundedPages();
    void headerBandsShowTheRecordThatFollows();
};

void TestPreparer::bandColumnsFlowAcrossThenDown()
{
    Report report;
    ReportPage page = a4(10);
    Band labels = band(BandKind::MasterData, "Labels", 100, "frxDBDataset1");
    // Three band columns of 200 px with a 10 px gap: labels step 210 px to the right and wrap to a
    // new 100 px row after the third.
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
    // Label 29 is the last on page 0: row 9, column 2.
    QCOMPARE(spots[29], (Spot { 0, left + 420, top + 900 }));
    // Label 31 is the second on page 1, so column 1 of its first row.
    QCOMPARE(spots[31], (Spot { 1, left + 210, top }));
    // Label 69 is the tenth on page 2 (69 - 60): row 3, column 0, 300 px down.
    QCOMPARE(spots[69], (Spot { 2, left, top + 300 }));
    // Each label shows its own record, in the order of the rows.
    QCOMPARE(prepared.bands[31].row, 31);
    QCOMPARE(prepared.bands[31].line, 32);
}

void TestPreparer::pageColumnsFlowDownThenAcross()
{
    Report report;
    ReportPage page = a4(10);
    // Page columns start at the left margin plus columnPositionsMm, here 0 and 100 mm; records
    // fill the first column down before moving to the second.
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
    // The eleventh label opens page 1 back in the first column.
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
    // stable_sort groups the bands in BandKind order while keeping bands of equal kind in their
    // pushed order.
    std::stable_sort(page.bands.begin(), page.bands.end(),
        [](const Band &a, const Band &b) { return a.kind < b.kind; });
    report.pages.push_back(page);
    const MemoryTable table = rows(5);
    const PreparedReport prepared = Preparer::prepare(report, table);

    // bottom is the paper's lower edge less its 10 mm margin; the page footer is expected its 50
    // px height above it on every page.
    const double left = 10 * mm, top = 10 * mm, bottom = 287 * mm;
    QCOMPARE(spotsOf(prepared, "Title"), (QList<Spot> { { 0, left, top } }));
    // 1046.9 - 60 - 30 - 50 px leave room for 3 labels on page 1, then 2 + summary on page 2.
    QCOMPARE(
        spotsOf(prepared, "Header"), (QList<Spot> { { 0, left, top + 60 }, { 1, left, top } }));
    // The first label sits below the 60 px title and the 30 px page header.
    QCOMPARE(spotsOf(prepared, "Labels").at(0), (Spot { 0, left, top + 90 }));
    // Third label: 90 + 2 × 300 = 690 px below the top margin.
    QCOMPARE(spotsOf(prepared, "Labels").at(2), (Spot { 0, left, top + 690 }));
    // The fourth label opens page 1 under only the 30 px page header, as the title prints on page
    // 0 alone.
    QCOMPARE(spotsOf(prepared, "Labels").at(3), (Spot { 1, left, top + 30 }));
    // The summary follows the fifth label: 30 + 2 × 300 = 630 px.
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
    // Paper 50 × 30 mm with paperSize 256, no margins set and a band as tall as the paper: each of
    // the 4 records fills a page and lands at its corner.
    page.bands.push_back(band(BandKind::MasterData, "Label", 30 * mm, "frxDBDataset1"));
    report.pages.push_back(page);
    const MemoryTable table = rows(4);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 4);
    for (int p = 0; p < 4; ++p) {
        QCOMPARE(prepared.pages[p].bandCount, 1);
        QCOMPARE(spotsOf(prepared, "Label")[p], (Spot { p, 0, 0 }));
        // Placement p is the only one on page p, so its bands index, page and row all equal p.
        QCOMPARE(prepared.bands[p].row, p);
    }
}

void TestPreparer::bandTallerThanThePageGetsAPageOfItsOwn()
{
    Report report;
    ReportPage page;
    page.paperWidthMm = 30;
    page.paperHeightMm = 19.5;
    // A 41 mm band on 19.5 mm paper cannot fit even an empty page, so each of the 3 records takes
    // a page of its own at the top.
    page.bands.push_back(band(BandKind::MasterData, "Label", 41 * mm, "frxDBDataset1"));
    report.pages.push_back(page);
    const MemoryTable table = rows(3);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 3);
    QCOMPARE(spotsOf(prepared, "Label").at(2), (Spot { 2, 0, 0 }));
    // The clipping warning is reported once for the band, not once per record.
    QCOMPARE(prepared.warnings,
        QStringList { "Pás „Label“ se nevejde na stránku, tiskne se oříznutý." });
}

void TestPreparer::emptyListPreparesNoLabels()
{
    Report report;
    ReportPage page = a4();
    page.bands.push_back(band(BandKind::PageHeader, "Header", 30));
    page.bands.push_back(band(BandKind::MasterData, "Labels", 100, "frxDBDataset1"));
    report.pages.push_back(page);
    const MemoryTable table = rows(0);
    // With no rows the page still prints once so the page header shows, while the master band
    // places nothing.
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 1);
    QVERIFY(spotsOf(prepared, "Labels").isEmpty());
    QCOMPARE(spotsOf(prepared, "Header").size(), 1);
}

void TestPreparer::otherDataSetIsAnError()
{
    Report report;
    ReportPage page = a4();
    // The band names a data set other than frxDBDataset1; prepare must throw TemplateError naming
    // it instead of printing.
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
    // An unbound MasterData with rowCount 3 prints three times, whatever the table's 5 rows.
    block.rowCount = 3;
    page.bands.push_back(block);
    ReportObject loose;
    loose.kind = ObjectKind::Memo;
    // A memo placed on the page itself, outside every band.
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
    // The filter is an expression over the record; rows 0 to 6 fail it.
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
    // A bandless page bound to the data set repeats once per record, and pages[p].row tells which
    // record its loose objects show.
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

void TestPreparer::headerTallerThanThePagePrintsOnEachPage()
{
    // A header that does not fit on a fresh page once started a new page for ever.
    Report report;
    ReportPage page;
    page.paperWidthMm = 50;
    page.paperHeightMm = 30;
    page.topMarginMm = 1;
    // 120 px is about 31.75 mm, taller than the 30 mm paper before the 1 mm top margin; the header
    // still prints clipped at the top of each page, and 3 records give 3 pages.
    page.bands.push_back(band(BandKind::PageHeader, "Header", 120));
    page.bands.push_back(band(BandKind::MasterData, "Label", 20, "frxDBDataset1"));
    report.pages.push_back(page);
    const MemoryTable table = rows(3);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 3);
    QCOMPARE(spotsOf(prepared, "Header"),
        (QList<Spot> { { 0, 0, 1 * mm }, { 1, 0, 1 * mm }, { 2, 0, 1 * mm } }));
    QVERIFY(prepared.warnings.contains("Pás „Header“ se nevejde na stránku, tiskne se oříznutý."));
}

void TestPreparer::childBandsThatNameEachOtherEnd()
{
    Report report;
    ReportPage page = a4();
    Band title = band(BandKind::ReportTitle, "Title", 10);
    title.childName = "First";
    Band first = band(BandKind::Child, "First", 10);
    first.childName = "Second";
    Band second = band(BandKind::Child, "Second", 10);
    // Second names First again, a loop of child bands that prepare must leave instead of
    // following.
    second.childName = "First";
    page.bands = { title, first, second };
    report.pages.push_back(page);
    const MemoryTable table = rows(1);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 1);
    QCOMPARE(spotsOf(prepared, "Title").size(), 1);
    // At most the title plus each band once more, so the loop repeats no child.
    QVERIFY(prepared.bands.size() <= 1 + page.bands.size());
}

void TestPreparer::endlessPageGrowsToItsContent_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<double>("heightMm");
    // Margins 5 + 5 mm, a record 100 px, the footer 40 px.
    QTest::newRow("shorter than the paper") << 3 << 10 + 340 / mm;
    // 200 records give 20040 px, about 5302 mm, so the page grows past its declared 3276 mm
    // PaperHeight.
    QTest::newRow("longer than the paper") << 200 << 10 + 20040 / mm;
}

void TestPreparer::listReachesOnlyTemplatesThatNameIt_data()
{
    QTest::addColumn<QByteArray>("dataSets");
    QTest::addColumn<int>("labels");
    QTest::newRow("named in the list") << QByteArray(
        R"(<Datasets><item DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/></Datasets>)")
                                       << 3;
    // The band's data set is missing from the report's list, yet prepare neither throws nor places
    // a label.
    QTest::newRow("another data set only")
        << QByteArray(R"(<Datasets><item DataSet="Zbozi" DataSetName="Zbozi"/></Datasets>)") << 0;
    // Without a Datasets element nothing reaches the band either.
    QTest::newRow("no data set list") << QByteArray() << 0;
}

// The band names the list, but the template's data set list decides whether it gets rows.
void TestPreparer::listReachesOnlyTemplatesThatNameIt()
{
    QFETCH(QByteArray, dataSets);
    QFETCH(int, labels);
    // A 210 × 297 mm page with one 100 px band; only the Datasets element varies between rows.
    const Report report = TemplateReader::read(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.9.15">)"
            + dataSets + R"(
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297">
    <TfrxMasterData Name="Label" Top="20" Width="302" Height="100" DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/>
  </TfrxReportPage>
</TfrxReport>)",
        "seznam.fr3");
    const MemoryTable table = rows(3);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(spotsOf(prepared, "Label").size(), labels);
}

void TestPreparer::endlessPageGrowsToItsContent()
{
    QFETCH(int, records);
    QFETCH(double, heightMm);
    // With EndlessHeight the page stays a single sheet as long as its content, and the 3276 mm
    // PaperHeight does not limit it.
    const Report report = TemplateReader::read(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.9.15">
  <Datasets><item DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/></Datasets>
  <TfrxReportPage Name="Receipt" PaperWidth="80" PaperHeight="3276" TopMargin="5" BottomMargin="5" EndlessHeight="True">
    <TfrxMasterData Name="Line" Top="20" Width="302" Height="100" DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/>
    <TfrxPageFooter Name="Footer" Top="200" Width="302" Height="40"/>
  </TfrxReportPage>
</TfrxReport>)",
        "receipt.fr3");
    const MemoryTable table = rows(records);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 1);
    QVERIFY(prepared.warnings.isEmpty());
    // The page footer follows the last record directly, at 5 mm + records × 100 px, not at the
    // bottom of the paper.
    QCOMPARE(spotsOf(prepared, "Footer"), (QList<Spot> { { 0, 0, 5 * mm + records * 100 } }));
    // PagePainter reports the grown height as the paper size.
    QVERIFY(qAbs(PagePainter(prepared).paperSizeMm(0).height() - heightMm) < 0.01);
}

void TestPreparer::anyTemplateFinishesWithBoundedPages()
{
    // Random pages, endless ones too, and bands taller and shorter than the paper, with margins
    // larger than the paper and child bands that name any band: every layout ends, and every
    // page but the last holds at least one band besides its header and footer.
    QRandomGenerator random(20240917);
    const auto between
        = [&](double low, double high) { return low + random.generateDouble() * (high - low); };
    const BandKind kinds[]
        = { BandKind::ReportTitle, BandKind::PageHeader, BandKind::Header, BandKind::MasterData,
              BandKind::Child, BandKind::Footer, BandKind::ReportSummary, BandKind::PageFooter };
    for (int round = 0; round < 20000; ++round) {
        Report report;
        ReportPage page;
        page.paperWidthMm = between(10, 300);
        page.paperHeightMm = between(5, 300);
        // Top and bottom margins each reach 60 % of the paper, so together they can exceed it.
        page.topMarginMm = between(0, page.paperHeightMm * 0.6);
        page.bottomMarginMm = between(0, page.paperHeightMm * 0.6);
        page.leftMarginMm = between(0, 20);
        // bounded excludes its upper limit: 1 to 3 page columns.
        page.columns = random.bounded(1, 4);
        page.columnWidthMm = between(0, 100);
        page.titleBeforeHeader = random.bounded(2) == 0;
        // In a quarter of rounds the page is named Receipt and the report document gets a
        // TfrxReportPage of that Name carrying EndlessHeight True.
        if (random.bounded(4) == 0) {
            page.name = "Receipt";
            Fr3Element element;
            element.name = "TfrxReportPage";
            element.attributes = { { "Name", "Receipt" }, { "EndlessHeight", "True" } };
            report.document.root.children.append(element);
        }
        const double paperPx = page.paperHeightMm * mm;
        const int bandCount = random.bounded(1, 9);
        for (int b = 0; b < bandCount; ++b) {
            Band next = band(kinds[random.bounded(int(std::size(kinds)))],
                "Band" + QString::number(b), between(0, paperPx * 1.5));
            if (next.isData()) {
                // A third of data bands get 0 to 29 virtual records and no data set; the rest read
                // the table.
                if (random.bounded(3) == 0)
                    next.rowCount = random.bounded(0, 30);
                else
                    next.dataSetName = "frxDBDataset1";
                next.columns = random.bounded(0, 5);
                next.columnWidth = between(0, 200);
                next.startNewPage = random.bounded(4) == 0;
            }
            // childName may name any band, itself included, giving chains and loops.
            if (random.bounded(3) == 0)
                next.childName = "Band" + QString::number(random.bounded(bandCount));
            // Text that grows the band by up to a few pages.
            if (random.bounded(6) == 0) {
                next.stretched = true;
                ReportObject text;
                text.kind = ObjectKind::Memo;
                // The growing memo takes StretchMode 1 or 2; the copy below it does not stretch
                // and takes ShiftMode 0 to 2, starting up to 40 px lower.
                text.stretchMode = StretchMode(random.bounded(1, 3));
                text.top = between(-20, next.height);
                text.width = between(1, 300);
                text.height = between(0, 40);
                // Up to 39 lines of kod, each line growing the memo.
                text.text = QString("[frxDBDataset1.\"kod\"]\n").repeated(random.bounded(0, 40));
                ReportObject below = text;
                below.stretchMode = StretchMode::DontStretch;
                below.shiftMode = ShiftMode(random.bounded(3));
                below.top += between(0, 40);
                next.objects = { text, below };
            }
            page.bands.push_back(next);
        }
        std::stable_sort(page.bands.begin(), page.bands.end(),
            [](const Band &a, const Band &b) { return a.kind < b.kind; });
        report.pages.push_back(page);
        // 0 to 39 records, the empty list included.
        const MemoryTable table = rows(random.bounded(0, 40));
        const PreparedReport prepared = Preparer::prepare(report, table);

        qsizetype content = 0;
        qsizetype next = 0;
        for (const PreparedPage &p : prepared.pages) {
            // Pages must tile prepared.bands in order: each starts where the previous one ended,
            // and the last ends at the list's size.
            QCOMPARE(p.firstBand, next);
            next = p.firstBand + p.bandCount;
            QVERIFY(p.paperHeightMm > 0);
        }
        QCOMPARE(size_t(next), prepared.bands.size());
        // A stretched placement is at least its band's template height, and its boxes, one per
        // object from first, lie inside stretchedBoxes.
        for (const StretchedPlacement &s : prepared.stretched) {
            const Band &grown = *prepared.bands[size_t(s.band)].band;
            QVERIFY(s.height >= grown.height);
            QVERIFY(size_t(s.first) + grown.objects.size() <= prepared.stretchedBoxes.size());
        }
        // content counts placements other than page headers and page footers.
        for (const PlacedBand &placed : prepared.bands)
            if (placed.band->kind != BandKind::PageHeader
                && placed.band->kind != BandKind::PageFooter)
                ++content;
        // No page at all only where the notes say why nothing of the list prints.
        QVERIFY2((prepared.pageCount() >= 1 || !prepared.warnings.isEmpty())
                && prepared.pageCount() <= content + 1,
            qPrintable(QString("round %1: %2 pages for %3 bands")
                           .arg(round)
                           .arg(prepared.pageCount())
                           .arg(content)));
    }
}

// A header "Sklad: [frxDBDataset1."text2"]" printed empty when header bands had no record.
void TestPreparer::headerBandsShowTheRecordThatFollows()
{
    Report report;
    ReportPage page = a4(10);
    page.bands.push_back(band(BandKind::ReportTitle, "Title", 60));
    page.bands.push_back(band(BandKind::PageHeader, "PageHeader", 30));
    page.bands.push_back(band(BandKind::Header, "Header", 30));
    Band labels = band(BandKind::MasterData, "Labels", 300, "frxDBDataset1");
    // Rows 0 and 1 fail the filter.
    labels.filter = "<frxDBDataset1.\"cena\"> >= 2";
    page.bands.push_back(labels);
    page.bands.push_back(band(BandKind::Footer, "Footer", 30));
    report.pages.push_back(page);
    const MemoryTable table = rows(10);
    const PreparedReport prepared = Preparer::prepare(report, table);

    QMap<QString, QList<int>> shown;
    for (const PlacedBand &b : prepared.bands)
        shown[b.band->name].append(b.row);
    // Records 2…9 pass the filter; 3 of them fit on a page.
    QCOMPARE(shown["Title"], QList<int>({ 2 }));
    // The data header, like the title, shows row 2, the first record to pass, not row 0, which the
    // filter drops.
    QCOMPARE(shown["Header"], QList<int>({ 2 }));
    // Title 60, page header 30 and header 30 leave 926.9 px on page 0 for rows 2 to 4; later pages
    // hold three labels under the page header, which shows the first record of its page: 2, 5, 8.
    QCOMPARE(shown["PageHeader"], QList<int>({ 2, 5, 8 }));
    // The footer after the list shows the last record printed, row 9.
    QCOMPARE(shown["Footer"], QList<int>({ 9 }));
}

QTEST_MAIN(TestPreparer)
#include "tst_preparer.moc"
