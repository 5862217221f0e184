/*
 * Tests ListStore directly: it connects to or creates the list database, the seznam table's id
 * counter, the length and price limits it enforces, single-row updates, and how batch() and
 * importTransaction() keep or roll back rows when a write fails, the disk fills or another
 * connection holds a lock. The small helpers read results with plain QSqlQuery on the store's own
 * connection, so each check looks at what the table holds rather than at ListStore's own readers.
 * Several tests close the store and open a second ListStore under another connection name to
 * confirm that what was kept is on disk. Foreign or damaged files must be refused and left exactly
 * as they were.
 */
#include "liststore.h"
#include "programfolder.h"
#include "testlist.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {

// An Item with only nazev set; every other field keeps its default.
Item named(const QString &nazev)
{
    Item item;
    item.nazev = nazev;
    return item;
}

// All ids in the table in ascending order, used to check which ids were given and whether any were
// reused.
QList<int> ids(ListStore &store)
{
    QList<int> result;
    QSqlQuery query(store.database());
    query.exec("select id from seznam order by id");
    while (query.next())
        result << query.value(0).toInt();
    return result;
}

// Reads one column of the row with the given id. The column name goes into the SQL text because a
// column name cannot be a bound parameter; only the id is bound. A row that does not exist gives
// an invalid QVariant.
QVariant valueOf(ListStore &store, const QString &column, int id)
{
    QSqlQuery query(store.database());
    query.prepare(QStringLiteral("select %1 from seznam where id=?").arg(column));
    query.addBindValue(id);
    query.exec();
    return query.next() ? query.value(0) : QVariant();
}

} // namespace

class TestListStore : public QObject
{
    Q_OBJECT
private slots:
    // Every test runs once for each backend row that TestList::addBackendRows adds.
    void initTestCase_data() { TestList::addBackendRows(); }

    void freshServerDatabase()
    {
        // This test only applies to the server backend; on any other backend it is skipped.
        if (!TestList::globalIsServer())
            QSKIP("about the server");
        TestList list;
        ListStore store;
        list.open(store); // makes the tables on the empty database
        // TableExists finds the table whatever the case of the name, here and in freshDatabase.
        QVERIFY(store.TableExists("SEZNAM"));
        store.insertItem(named("první"));
        QCOMPARE(ids(store), QList<int> { 1 });
        QVERIFY(valueOf(store, "kod", 1).isNull());
        QCOMPARE(valueOf(store, "nazev", 1).toString(), QStringLiteral("první"));
        // Connecting again finds the tables and keeps the rows.
        store.close();
        list.open(store);
        QCOMPARE(store.countRows(), 1);
    }

    void freshDatabase()
    {
        LOCAL_FILE_ONLY();
        ProgramFolder folder;
        const QString path = ListStore::databasePath(folder.path());
        // vytvordatabazi returns an empty string on success; a non-empty string is the error text,
        // as creationFailsInAFolderThatCannotBeWritten relies on.
        QCOMPARE(ListStore::vytvordatabazi(path), QString());
        // The created file starts with the SQLite header.
        QVERIFY(folder.read("lemmik.mdb").startsWith("SQLite format 3"));

        ListStore store;
        store.connect(path);
        // Creating the database file makes no table; only createTable() does.
        QVERIFY(!store.TableExists("seznam"));
        store.createTable();
        QVERIFY(store.TableExists("SEZNAM"));
        QVERIFY(store.TableExists("Seznam"));

        store.insertItem(named("první"));
        QCOMPARE(ids(store), QList<int> { 1 });
        QVERIFY(valueOf(store, "kod", 1).isNull()); // a field nobody set stays empty
        QCOMPARE(valueOf(store, "nazev", 1).toString(), QStringLiteral("první"));
    }

    void idsAreNotReusedUntilTheListIsCleared()
    {
        TestList list;
        ListStore store;
        list.open(store);
        for (int i = 0; i < 5; ++i)
            store.insertItem(named(QString::number(i)));
        // Five inserts give ids 1 to 5. After 5 (the highest) and 2 are deleted, the next insert
        // takes 6 rather than 5 or 2, so the ids are 1, 3, 4 and 6.
        store.deleteItem(5);
        store.deleteItem(2);
        store.insertItem(named("next"));
        QCOMPARE(ids(store), (QList<int> { 1, 3, 4, 6 }));

        // clearAll() empties the table and also restarts the counter, so the next id is 1.
        store.clearAll();
        QCOMPARE(store.countRows(), 0);
        store.insertItem(named("again"));
        QCOMPARE(ids(store), QList<int> { 1 });
    }

    void tooLongTextIsRefusedNotCut_data()
    {
        // Each row pairs an ItemField index with the largest number of characters that field
        // accepts.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("limit");
        QTest::newRow("kod") << int(ItemField::Kod) << 50;
        QTest::newRow("kods") << int(ItemField::Kods) << 50;
        QTest::newRow("nazev") << int(ItemField::Nazev) << 100;
        QTest::newRow("text4") << int(ItemField::Text4) << 255;
    }
    void tooLongTextIsRefusedNotCut()
    {
        QFETCH(int, field);
        QFETCH(int, limit);
        TestList list;
        ListStore store;
        list.open(store);
        auto withText = [field](const QString &text) {
            Item item;
            // The array is indexed by ItemField value; the null slots sit at Id and Cena, which no
            // data row uses.
            QString *target[] = { nullptr, &item.kod, &item.kods, &item.nazev, nullptr, &item.text1,
                &item.text2, &item.text3, &item.text4 };
            *target[field] = text;
            return item;
        };
        // ř takes two bytes in UTF-8, so this insert passing shows the limit counts characters,
        // not bytes.
        store.insertItem(withText(QString(limit, QChar(u'ř')))); // exactly the limit fits
        try {
            store.insertItem(withText(QString(limit + 1, QLatin1Char('x'))));
            QFAIL("a text one character too long was stored");
        } catch (const StoreError &error) {
            // The error must name the limit, and the refused insert adds no row, so the count
            // stays at 1.
            QVERIFY2(error.text().contains(QString::number(limit)), qPrintable(error.text()));
        }
        QCOMPARE(store.countRows(), 1);
        // The table refuses it too, whoever writes.
        QSqlQuery raw(store.database());
        // A bound text one character over the limit, written straight through SQL with id 1000,
        // must also fail; the column names follow the same ItemField indexes as the array above.
        raw.prepare(QStringLiteral("insert into seznam(id,%1) values(1000,?)")
                        .arg(QStringList {
                            "", "kod", "kods", "nazev", "", "text1", "text2", "text3", "text4" }
                                 .at(field)));
        raw.addBindValue(QString(limit + 1, QLatin1Char('x')));
        QVERIFY(!raw.exec());
    }

    void priceHoldsTwoDecimals()
    {
        TestList list;
        ListStore store;
        list.open(store);
        Item item;
        item.cena = 12.345678;
        store.insertItem(item);
        // 12.345678 is stored rounded to two decimals, 12.35.
        QCOMPARE(valueOf(store, "cena", 1).toDouble(), 12.35);
        // 99999999.99 is accepted, while 100000000.0 and NaN both throw, so only two rows end up
        // stored.
        item.cena = 99999999.99;
        store.insertItem(item);
        item.cena = 100000000.0;
        QVERIFY_THROWS_EXCEPTION(StoreError, store.insertItem(item));
        item.cena = std::nan("");
        QVERIFY_THROWS_EXCEPTION(StoreError, store.insertItem(item));
        QCOMPARE(store.countRows(), 2);
    }

    void updateChangesOneRow()
    {
        TestList list;
        ListStore store;
        list.open(store);
        store.insertItem(named("a"));
        store.insertItem(named("b"));
        Item changed = named("B2");
        changed.text5 = "řádek 1\nřádek 2";
        // Only the row with id 2 changes: row 1 must keep "a", and the line break in text5 must
        // survive.
        store.updateItem(2, changed);
        QCOMPARE(valueOf(store, "nazev", 1).toString(), QStringLiteral("a"));
        QCOMPARE(valueOf(store, "nazev", 2).toString(), QStringLiteral("B2"));
        QCOMPARE(valueOf(store, "text5", 2).toString(), QStringLiteral("řádek 1\nřádek 2"));
    }

    void batchKeepsRowsWrittenBeforeAFailure()
    {
        TestList list;
        ListStore store;
        list.open(store);
        QVERIFY_THROWS_EXCEPTION(StoreError, store.batch([&] {
            store.insertItem(named("1"));
            store.insertItem(named("2"));
            // A nazev of 101 characters is one over its limit, so this insert throws and the
            // fourth never runs, while the two rows written before it stay.
            store.insertItem(named(QString(101, 'x')));
            store.insertItem(named("never"));
        }));
        QCOMPARE(store.countRows(), 2);
        // And what was kept is really on disk for the next connection.
        store.close();
        // A second ListStore under its own connection name reads the file afresh.
        ListStore again(QStringLiteral("second"));
        list.open(again);
        QCOMPARE(again.countRows(), 2);
    }

    // An import is one transaction: replacing leaves the old list or the whole new one; an
    // append that fails keeps the rows written before the failure.
    void importTransaction_data()
    {
        // replace: the import clears the list first; fails: the work ends with a nazev that is too
        // long; names: nazev of every row on disk afterwards, in id order; inserted: how much
        // insertedRows() grows during the import.
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("inserted");
        QTest::newRow("replace") << true << false << QStringList { "1", "2" } << 2;
        // A replacing import that fails is rolled back to just "old", and the two rolled-back rows
        // are not counted in insertedRows().
        QTest::newRow("replace fails: the old list") << true << true << QStringList { "old" } << 0;
        QTest::newRow("append") << false << false << QStringList { "old", "1", "2" } << 2;
        // An append that fails keeps "1" and "2" after "old", and both of them are counted.
        QTest::newRow("append fails: rows before stay")
            << false << true << QStringList { "old", "1", "2" } << 2;
    }
    void importTransaction()
    {
        QFETCH(bool, replace);
        QFETCH(bool, fails);
        QFETCH(QStringList, names);
        QFETCH(int, inserted);
        TestList list;
        ListStore store;
        list.open(store);
        store.insertItem(named("old"));
        // insertedRows() is a running total, so the test compares the difference before and after
        // the import.
        const qint64 before = store.insertedRows();
        const auto work = [&] {
            store.insertItem(named("1"));
            store.insertItem(named("2"));
            // The nazev that is too long throws after two good inserts.
            if (fails)
                store.insertItem(named(QString(101, 'x')));
        };
        if (fails)
            QVERIFY_THROWS_EXCEPTION(StoreError, store.importTransaction(replace, work));
        else
            store.importTransaction(replace, work);
        // What a new connection sees is what is on disk.
        store.close();
        ListStore again(QStringLiteral("again"));
        list.open(again);
        QStringList stored;
        QSqlQuery query(again.database());
        QVERIFY(query.exec("select nazev from seznam order by id"));
        while (query.next())
            stored << query.value(0).toString();
        QCOMPARE(stored, names);
        QCOMPARE(store.insertedRows() - before, qint64(inserted));
        if (replace && !fails)
            QCOMPARE(ids(again), (QList<int> { 1, 2 })); // the counter starts again at 1
    }

    // A replacing import that meets a full disk leaves the old list whole.
    void fullDiskWhileReplacingKeepsTheOldList()
    {
        LOCAL_FILE_ONLY();
        TestList list;
        ListStore store;
        list.open(store);
        store.insertItem(named("old"));
        QSqlQuery pages(store.database());
        QVERIFY(pages.exec("pragma page_count") && pages.next());
        // The file may grow by only one page past its current size, far less than 500 rows of
        // about 2100 characters need, so the import must hit the limit.
        QVERIFY(
            pages.exec(QStringLiteral("pragma max_page_count=%1").arg(pages.value(0).toInt() + 1)));
        try {
            store.importTransaction(true, [&] {
                Item item = named(QString(100, 'n'));
                item.text5 = QString(2000, 't');
                for (int i = 0; i < 500; ++i)
                    store.insertItem(item);
            });
            QFAIL("the writes past the limit succeeded");
        } catch (const StoreError &error) {
            // The error carries the expected phrase, and the old row is still the only one, with
            // id 1.
            QVERIFY2(error.text().contains("je na disku místo"), qPrintable(error.text()));
        }
        QCOMPARE(store.countRows(), 1);
        QCOMPARE(valueOf(store, "nazev", 1).toString(), QStringLiteral("old"));
    }

    // Another program writing at the same moment makes an import wait, not fail half-way; when
    // it holds the list too long, the import says so and nothing changes.
    void anImportWaitsForAnotherWriter()
    {
        LOCAL_FILE_ONLY();
        TestList list;
        ListStore store;
        list.open(store);
        store.insertItem(named("old"));
        ListStore other(QStringLiteral("other program"));
        // A second store on the same file takes the write lock with begin immediate before the
        // import starts.
        other.connect(ListStore::databasePath(list.folder.path()));
        QSqlQuery lock(other.database());
        QVERIFY(lock.exec("begin immediate"));
        try {
            store.importTransaction(true, [&] { store.insertItem(named("new")); });
            QFAIL("imported into a list another program was writing");
        } catch (const StoreError &error) {
            // The import throws with a message naming another program; after the rollback the old
            // row is still the only one.
            QVERIFY2(error.text().contains("jiný program"), qPrintable(error.text()));
        }
        QVERIFY(lock.exec("rollback"));
        QCOMPARE(store.countRows(), 1);
        // With the lock released the same import succeeds, and because it replaces the list, the
        // new row gets id 1.
        store.importTransaction(true, [&] { store.insertItem(named("new")); });
        QCOMPARE(valueOf(store, "nazev", 1).toString(), QStringLiteral("new"));
    }

    void foreignFileIsRefusedAndKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row is a file that is not a usable SQLite database; after the refusal the file's
        // bytes must be exactly the ones written.
        QTest::newRow("old engine's file")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 19) + QByteArray(2000, '\0');
        QTest::newRow("garbage") << QByteArray(5000, '\x7f');
        QTest::newRow("text") << QByteArray("kod;nazev\n1;a\n");
    }
    void foreignFileIsRefusedAndKept()
    {
        LOCAL_FILE_ONLY();
        QFETCH(QByteArray, bytes);
        ProgramFolder folder;
        folder.write("lemmik.mdb", bytes);
        ListStore store;
        try {
            // The refusal must name the file, leave the store closed and leave the file unchanged.
            store.connect(ListStore::databasePath(folder.path()));
            QFAIL("a foreign file was opened as the list database");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().contains("lemmik.mdb"), qPrintable(error.text()));
        }
        QVERIFY(!store.isOpen());
        QCOMPARE(folder.read("lemmik.mdb"), bytes);
    }

    void damagedDatabaseIsRefusedAndKept()
    {
        LOCAL_FILE_ONLY();
        ProgramFolder folder;
        // A 16-byte SQLite header followed by filler, so the file starts like a database but
        // cannot be read as one.
        QByteArray bytes = QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\xEE');
        folder.write("lemmik.mdb", bytes);
        // The refusal closes its connection cleanly: no warning about a connection in use.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
        ListStore store;
        QVERIFY_THROWS_EXCEPTION(StoreError, store.connect(ListStore::databasePath(folder.path())));
        QVERIFY(!store.isOpen());
        QCOMPARE(folder.read("lemmik.mdb"), bytes);
    }

    void lockedDatabaseIsReportedAndLosesNothing()
    {
        LOCAL_FILE_ONLY();
        TestList list;
        ListStore store;
        list.open(store);
        store.insertItem(named("kept"));

        ListStore other(QStringLiteral("other program"));
        other.connect(ListStore::databasePath(list.folder.path()));
        QSqlQuery lock(other.database());
        // An exclusive lock held by a second connection blocks the insert: the error names another
        // program, and the failed insert leaves only the one kept row.
        QVERIFY(lock.exec("begin exclusive"));
        try {
            store.insertItem(named("new"));
            QFAIL("wrote into a locked database");
        } catch (const StoreError &error) {
            QVERIFY2(
                error.text().contains(QStringLiteral("jiný program")), qPrintable(error.text()));
        }
        QVERIFY(lock.exec("rollback"));
        QCOMPARE(store.countRows(), 1);
        // Once the lock is rolled back, writes succeed again on the same store.
        store.insertItem(named("after"));
        QCOMPARE(store.countRows(), 2);
    }

    void creationFailsInAFolderThatCannotBeWritten()
    {
        LOCAL_FILE_ONLY();
        ProgramFolder folder;
        // The file would go into a subfolder that does not exist, so creation must return error
        // text and leave no file behind.
        const QString path = folder.file("missing-folder/lemmik.mdb");
        QVERIFY(!ListStore::vytvordatabazi(path).isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestListStore)
#include "tst_liststore.moc"
