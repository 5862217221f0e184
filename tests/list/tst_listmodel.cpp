/*
 * Tests ListModel, the row view over a ListStore, once for each backend row that TestList
 * supplies. Rows are inserted through the store or with raw SQL, a ListModel is built on the
 * store, and reopen() is called before any row is read. field() returns the stored values as the
 * Qt SQL driver gives them and throws StoreError when a read fails. data() with DisplayRole
 * formats prices and ids for the grid, and it turns a failed read into a single readFailed signal.
 * The tests also cover sortBy() with Czech order, how reopen() drops a sort and resets the current
 * row, and the refusal of a table without the list's columns.
 */
#include "listmodel.h"
#include "liststore.h"
#include "programfolder.h"
#include "testlist.h"

#include <QLocale>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

class TestListView : public QObject
{
    Q_OBJECT
private:
    // Collects one field of every row as text, in the view's current order, so a whole column can
    // be compared after a sort; an empty view gives an empty list.
    QStringList column(const ListModel &view, int position)
    {
        QStringList values;
        for (int row = 0; row < view.rowCount(); ++row)
            values << view.field(row, position).toString();
        return values;
    }

    // A list of items with the given names, in this order.
    std::unique_ptr<ListStore> storeWithNames(const TestList &list, const QStringList &names)
    {
        auto store = std::make_unique<ListStore>();
        list.open(*store);
        for (const QString &name : names) {
            Item item;
            // An empty name leaves nazev at the Item default, which gives a row without a nazev
            // for the sorts that put empty values first.
            if (!name.isEmpty())
                item.nazev = name;
            // The price is the name's length, so sorting by cena has known values: "ananas" gets
            // 6, "Cukr" 4 and the empty name 0.
            item.cena = name.size();
            // Ids follow the order of the names, starting at 1, as the id column checked after
            // reopen() shows.
            store->insertItem(item);
        }
        return store;
    }

private slots:
    // The default desktop locale of a fresh system: neither Czech order nor a decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // Qt runs every test function once for each global data row added here, so each test runs on
    // each backend that addBackendRows lists.
    void initTestCase_data() { TestList::addBackendRows(); }

    void readsManyRowsInStoredOrder()
    {
        TestList list;
        ListStore store;
        list.open(store);
        store.batch([&] {
            for (int i = 1; i <= 1000; ++i) {
                Item item;
                // Item i gets kod "K<i>" and cena i/4, so the row at index r has id r+1 and kod
                // "K<r+1>".
                item.kod = QStringLiteral("K%1").arg(i);
                item.cena = i / 4.0;
                store.insertItem(item);
            }
        });
        ListModel view(store);
        view.reopen();
        QCOMPARE(view.rowCount(), 1000);
        // A non-empty list starts with row 0 current; emptyList shows -1 when there are no rows.
        QCOMPARE(view.currentRow(), 0);
        // Rows from several blocks, in any order of access.
        for (int row : { 999, 0, 256, 255, 511, 512 }) {
            QCOMPARE(view.field(row, ItemField::Id).toInt(), row + 1);
            QCOMPARE(
                view.field(row, ItemField::Kod).toString(), QStringLiteral("K%1").arg(row + 1));
        }
        // Row 9 holds item 10, whose price 10/4.0 = 2.5 is shown with a decimal comma and two
        // decimals, "2,50", even though initTestCase set the C locale as the default.
        QCOMPARE(view.data(view.index(9, ItemField::Cena), Qt::DisplayRole).toString(),
            QStringLiteral("2,50"));
        // No nazev was set for this row, so field() gives a null value and the grid shows an
        // invalid QVariant rather than an empty string.
        QVERIFY(view.field(3, ItemField::Nazev).isNull());
        QCOMPARE(view.data(view.index(3, ItemField::Nazev), Qt::DisplayRole), QVariant());
    }

    // Rows are read with SQLite's own calls: every kind of stored value must come out as the
    // Qt SQL driver gives it (type and value), as the grid, the labels and the exports expect.
    void readsValuesAsTheSqlDriverDoes()
    {
        LOCAL_FILE_ONLY();
        TestList list;
        ListStore store;
        list.open(store);
        QSqlQuery insert(store.database());
        // Prices as decimals, whole numbers, text and null; texts with Czech letters, a
        // character outside the basic plane, empty and null; other programs write such rows.
        const QByteArray rows[] = {
            "insert into seznam(kod,kods,nazev,cena,text1,text5) values "
            "('8590000100005','','Šunka 🐖 100 g',24.9,'a''b',null)",
            "insert into seznam(kod,nazev,cena,text2) values ('K2','Máslo',12,'x\ny')",
            "insert into seznam(kod,cena) values (null,null)",
            "insert into seznam(kod,cena,text3) values ('K4','24,90',x'00ff')",
            "insert into seznam(kod,cena,text4) values (1234,-0.005,'" + QByteArray(255, 'z')
                + "')",
        };
        for (const QByteArray &row : rows)
            QVERIFY2(insert.exec(QString::fromUtf8(row)), qPrintable(insert.lastError().text()));
        // A gap in the ids and a row deleted after the list was read.
        QVERIFY(insert.exec(QStringLiteral("delete from seznam where id = 3")));
        ListModel view(store);
        view.reopen();
        // Five rows were inserted and id 3 was deleted, so four remain, with ids 1, 2, 4 and 5.
        QCOMPARE(view.rowCount(), 4);
        QSqlQuery read(store.database());
        // The columns are selected in ItemField order, so read.value(f) and view.field(row, f)
        // refer to the same field for each index f.
        QVERIFY(read.exec(QStringLiteral(
            "select id,kod,kods,nazev,cena,text1,text2,text3,text4,text5 from seznam order by id")));
        int row = 0;
        while (read.next()) {
            QCOMPARE(view.field(row, ItemField::Id).toInt(), read.value(0).toInt());
            for (int f = ItemField::Id + 1; f < ItemField::Count; ++f) {
                const QVariant expected = read.value(f), got = view.field(row, f);
                const QByteArray where = QStringLiteral("row %1 field %2").arg(row).arg(f).toUtf8();
                // Whatever type the driver reports for each stored value, the view must report the
                // same type, with no conversion to a common one.
                QVERIFY2(got.metaType() == expected.metaType(),
                    where + " " + got.metaType().name() + " " + expected.metaType().name());
                // Nullness is checked on its own, so that the empty kods and the null text5 of the
                // first row are told apart.
                QVERIFY2(got.isNull() == expected.isNull(), where);
                QVERIFY2(got == expected, where);
            }
            ++row;
        }
        // The loop follows the SQL query, so this confirms it saw exactly the four rows the view
        // counted.
        QCOMPARE(row, 4);
        QCOMPARE(view.field(0, ItemField::Nazev).toString(), QStringLiteral("Šunka 🐖 100 g"));
        // Reading left no transaction open: an import after it writes its own.
        store.importTransaction(false, [&] { store.insertItem(ItemView()); });
        // Four rows already stored plus the one the import appends give 5.
        QCOMPARE(store.countRows(), 5);
    }

    void sortsAndReopenDropsTheOrder()
    {
        TestList list;
        auto owned = storeWithNames(list, { "čaj", "Cukr", "chléb", "banán", "", "ananas" });
        ListStore &store = *owned;
        ListModel view(store);
        view.reopen();
        // Set before sorting, so the checks after sortBy() show the current row follows the item
        // "Cukr" rather than staying at index 1.
        view.setCurrentRow(1); // "Cukr"

        view.sortBy(ItemField::Nazev, true);
        // Czech order, letter case aside, empty first: c < č < ch.
        QCOMPARE(column(view, ItemField::Nazev),
            (QStringList { "", "ananas", "banán", "Cukr", "čaj", "chléb" }));
        QCOMPARE(view.sortOrder(), QStringLiteral("nazev ASC"));
        QCOMPARE(
            view.field(view.currentRow(), ItemField::Nazev).toString(), QStringLiteral("Cukr"));

        // Sorting by price descending: "ananas" has 6 letters, more than any other name, so its 6
        // comes first.
        view.sortBy(ItemField::Cena, false);
        QCOMPARE(column(view, ItemField::Cena).first(), QStringLiteral("6"));
        QCOMPARE(view.sortOrder(), QStringLiteral("cena DESC"));

        // reopen() goes back to id order, clears sortOrder() and makes row 0 current again.
        view.reopen();
        QCOMPARE(column(view, ItemField::Id), (QStringList { "1", "2", "3", "4", "5", "6" }));
        QCOMPARE(view.sortOrder(), QString());
        QCOMPARE(view.currentRow(), 0);
    }

    void sortsInCzechOrderWhateverTheCase()
    {
        TestList list;
        auto store = storeWithNames(list,
            { "Zelí", "chléb", "cukr", "Ihned", "čaj", "hrách", "Dýně", "Ananas", "ábel", "Cukr" });
        ListModel view(*store);
        view.reopen();
        view.sortBy(ItemField::Nazev, true);
        // Č between C and D, ch after h; capitals and accents do not put a word first; equal
        // words keep their stored order.
        QCOMPARE(column(view, ItemField::Nazev),
            (QStringList { "ábel", "Ananas", "cukr", "Cukr", "čaj", "Dýně", "hrách", "chléb",
                "Ihned", "Zelí" }));
        // Descending order reverses the list, so the word that sorted first in ascending order is
        // now last.
        view.sortBy(ItemField::Nazev, false);
        QCOMPARE(column(view, ItemField::Nazev).first(), QStringLiteral("Zelí"));
        QCOMPARE(column(view, ItemField::Nazev).last(), QStringLiteral("ábel"));
    }

    void gridShowsCzechNumbers()
    {
        TestList list;
        ListStore store;
        list.open(store);
        // Rows 0 to 2 get these prices and row 3 gets none; then 1200 rows without a price follow,
        // 1204 rows in all.
        for (double price : { 1234.5, 0.0, -3.25 }) {
            Item item;
            item.cena = price;
            store.insertItem(item);
        }
        store.insertItem(Item {});
        store.batch([&] {
            for (int i = 0; i < 1200; ++i)
                store.insertItem(Item {});
        });
        ListModel view(store);
        view.reopen();
        const auto shown = [&](int row, int column) {
            return view.data(view.index(row, column), Qt::DisplayRole);
        };
        // The price uses a non-breaking space as the group separator and a decimal comma, even
        // though the default locale is C.
        QCOMPARE(shown(0, ItemField::Cena).toString(), QStringLiteral("1\u00a0234,50"));
        QCOMPARE(shown(1, ItemField::Cena).toString(), QStringLiteral("0,00"));
        QCOMPARE(shown(2, ItemField::Cena).toString(), QStringLiteral("-3,25"));
        QCOMPARE(shown(3, ItemField::Cena), QVariant()); // no price: nothing, not 0,00
        // The last row, index 1203, has id 1204, and ids are shown without the group separator
        // that prices get.
        QCOMPARE(shown(1203, ItemField::Id).toString(), QStringLiteral("1204")); // no digit groups
    }

    void tableWithOtherFieldsIsNamed()
    {
        TestList list;
        ListStore store;
        list.open(store);
        QSqlQuery query(store.database());
        // The table is replaced by one that keeps id and kod but has none of the list's other
        // columns.
        QVERIFY(query.exec("drop table seznam"));
        QVERIFY(query.exec("create table seznam(id integer primary key, kod text, name text)"));
        ListModel view(store);
        try {
            view.reopen();
            QFAIL("a table without the list's fields was opened");
        } catch (const StoreError &error) {
            // The error must list the list's columns that the table lacks, in the list's column
            // order.
            QVERIFY2(error.text().contains("nemá pole kods, nazev, cena, text1, text2, text3, "
                                           "text4, text5"),
                qPrintable(error.text()));
        }
    }

    void gridReadsThatFailAreReportedNotThrown()
    {
        LOCAL_FILE_ONLY();
        TestList list;
        auto store = storeWithNames(list, { "mléko", "chléb" });
        ListModel view(*store);
        view.reopen();
        QSignalSpy failures(&view, &ListModel::readFailed);

        // Another program holds the database locked while the grid paints.
        QSqlQuery(store->database()).exec("pragma busy_timeout=0");
        {
            // A second connection to the same file, under its own connection name, takes an
            // exclusive lock; with busy_timeout set to 0, the view's reads fail at once instead of
            // waiting.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other program");
            other.setDatabaseName(store->path());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec("begin exclusive"));

            QCOMPARE(view.data(view.index(0, ItemField::Nazev), Qt::DisplayRole), QVariant());
            QCOMPARE(view.data(view.index(1, ItemField::Nazev), Qt::DisplayRole), QVariant());
            QCOMPARE(failures.size(), 1); // one report, not one per cell
            // The single report carries the expected Czech phrase.
            QVERIFY2(failures[0][0].toString().contains("používá jiný program"),
                qPrintable(failures[0][0].toString()));
            // The program's own handlers still get the error itself.
            QVERIFY_THROWS_EXCEPTION(StoreError, view.field(0, ItemField::Nazev));
            QVERIFY(lock.exec("rollback"));
        }
        // The connection is removed only after the block has ended and other and lock are
        // destroyed, because Qt warns when a connection that is still in use is removed.
        QSqlDatabase::removeDatabase("other program");

        // With the lock released, reopen() reads normally and no further readFailed is emitted.
        view.reopen();
        QCOMPARE(view.data(view.index(1, ItemField::Nazev), Qt::DisplayRole).toString(),
            QStringLiteral("chléb"));
        QCOMPARE(failures.size(), 1);
    }

    void emptyList()
    {
        TestList list;
        ListStore store;
        list.open(store);
        ListModel view(store);
        view.reopen();
        QCOMPARE(view.rowCount(), 0);
        // An empty list has no current row; field() on a row that does not exist returns null
        // rather than throwing, and sorting leaves the list empty.
        QCOMPARE(view.currentRow(), -1);
        QVERIFY(view.field(0, ItemField::Nazev).isNull());
        view.sortBy(ItemField::Kod, true);
        QCOMPARE(view.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestListView)
#include "tst_listmodel.moc"
