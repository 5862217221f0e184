/*
 * Tests that ListModelDataSource hands report preparation the rows a ListModel shows, in the order
 * it shows them. initTestCase fills one ListStore in a temporary folder with three items, inserted
 * out of name order. Each test then builds its own ListModel over that shared store, reopens it
 * and wraps it in a data source. The checks cover field names, value types, empty values reading
 * as null, one MasterData band per row in the model's sort order, and identical items counting as
 * separate rows.
 */
#include "listmodel.h"
#include "listmodeldatasource.h"
#include "liststore.h"
#include "memorytable.h"
#include "preparer.h"
#include "textexpander.h"

#include <QTemporaryDir>
#include <QtTest>

// frxDBDataset1 over the list: the rows the grid shows, in the grid's order.
class TestListViewDataSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fieldsAsTemplatesSeeThem();
    void labelsFollowTheGridsSortOrder();
    void copiesArePrintedAsRows();

private:
    // Kept as a member so the database under it lives through every test function; QTemporaryDir
    // removes the folder when the test object is destroyed.
    QTemporaryDir m_folder;
    std::unique_ptr<ListStore> m_store;
};

void TestListViewDataSource::initTestCase()
{
    m_store = std::make_unique<ListStore>(QStringLiteral("tst_listmodeldatasource"));
    m_store->openProgramDatabase(m_folder.path() + '/');
    // Inserted first, with kod "3", so the unsorted model shows it as row 0 with id 1, and the
    // sorted test must move it last.
    Item a;
    a.kod = "3";
    a.nazev = "Cibule";
    a.cena = 12.5;
    // Set to an empty string so fieldsAsTemplatesSeeThem can check that empty text reads as null,
    // not as "".
    a.text1 = "";
    m_store->insertItem(a);
    Item b;
    b.kod = "1";
    b.nazev = "Ananas";
    // Row 1 has no cena, so it reads as null, and its label in the sorted test prints nothing
    // after the space.
    m_store->insertItem(b); // no price
    Item c;
    c.kod = "2";
    c.nazev = "Banány";
    c.cena = 3;
    m_store->insertItem(c);
}

void TestListViewDataSource::fieldsAsTemplatesSeeThem()
{
    ListModel view(*m_store);
    view.reopen();
    const ListModelDataSource data(view);
    QCOMPARE(data.rowCount(), 3);
    // Only the first five names are pinned; fields after them may be added without breaking this
    // check.
    QCOMPARE(data.fieldNames().mid(0, 5), (QStringList { "id", "kod", "kods", "nazev", "cena" }));
    const QVariant price = data.value(0, data.fieldIndex("cena"));
    // The price arrives as a double, not as text, so a numeric format such as #n%2.2f can act on
    // it.
    QCOMPARE(price.typeId(), int(QMetaType::Double));
    QCOMPARE(price.toDouble(), 12.5);
    QVERIFY(data.value(1, data.fieldIndex("cena")).isNull()); // an empty price is empty
    QVERIFY(data.value(0, data.fieldIndex("text1")).isNull()); // an empty text is empty
    QVERIFY(data.value(0, data.fieldIndex("TEXT5")).isNull());
    // Row 0 is the first inserted item, so the unsorted model keeps insertion order and ids start
    // at 1.
    QCOMPARE(data.value(0, data.fieldIndex("id")).toInt(), 1);
}

void TestListViewDataSource::labelsFollowTheGridsSortOrder()
{
    ListModel view(*m_store);
    view.reopen();
    // With true the rows come out Ananas, Banány, Cibule, as the expected list at the end shows.
    view.sortBy(ItemField::Nazev, true);
    const ListModelDataSource data(view);

    Report report;
    ReportPage page;
    Band band;
    band.kind = BandKind::MasterData;
    band.height = 20;
    // Must match the frxDBDataset1 prefix in the memo text, or the fields would not resolve
    // against this data source.
    band.dataSetName = "frxDBDataset1";
    ReportObject memo;
    memo.kind = ObjectKind::Memo;
    // Two fields separated by a space; the second is formatted with #n%2.2f. Cena 3 prints "3,00",
    // 12.5 prints "12,50", and a null cena prints nothing, leaving "Ananas ".
    memo.text = "[frxDBDataset1.\"nazev\"] [frxDBDataset1.\"cena\" #n%2.2f]";
    band.objects.push_back(memo);
    page.bands.push_back(band);
    report.pages.push_back(page);
    // Places one band per data row; each placed band carries the row it stands for.
    const PreparedReport prepared = Preparer::prepare(report, data);

    QStringList printed;
    for (const PlacedBand &placed : prepared.bands) {
        ExpressionContext ctx;
        ctx.data = &data;
        // placed.row picks the data row, so the text follows the order the Preparer placed the
        // bands in.
        ctx.row = placed.row;
        printed << TextExpander::expand(placed.band->objects.at(0), ctx);
    }
    QCOMPARE(printed, (QStringList { "Ananas ", "Banány 3,00", "Cibule 12,50" }));
}

void TestListViewDataSource::copiesArePrintedAsRows()
{
    // An item entered three times is three rows, and three labels.
    QTemporaryDir folder;
    ListStore store(QStringLiteral("tst_listviewdatasource_copies"));
    store.openProgramDatabase(folder.path() + '/');
    Item item;
    item.nazev = "Máslo";
    for (int i = 0; i < 3; ++i)
        store.insertItem(item);
    ListModel view(store);
    view.reopen();
    const ListModelDataSource data(view);
    Report report;
    ReportPage page;
    Band band;
    band.kind = BandKind::MasterData;
    band.height = 20;
    band.dataSetName = "frxDBDataset1";
    // The band holds no objects, because only the number of placed bands is checked.
    page.bands.push_back(band);
    report.pages.push_back(page);
    QCOMPARE(Preparer::prepare(report, data).bands.size(), size_t(3));
}

QTEST_GUILESS_MAIN(TestListViewDataSource)
#include "tst_listmodeldatasource.moc"
