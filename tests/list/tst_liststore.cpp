#include "liststore.h"
#include "programfolder.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

Item named(const QString &nazev)
{
    Item item;
    item.nazev = nazev;
    return item;
}

QList<int> ids(ListStore &store)
{
    QList<int> result;
    QSqlQuery query(store.database());
    query.exec("select id from seznam order by id");
    while (query.next())
        result << query.value(0).toInt();
    return result;
}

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
    void freshDatabase()
    {
        ProgramFolder folder;
        const QString path = ListStore::databasePath(folder.path());
        QCOMPARE(ListStore::vytvordatabazi(path), QString());
        QVERIFY(folder.read("lemmik.mdb").startsWith("SQLite format 3"));

        ListStore store;
        store.connect(path);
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
        ProgramFolder folder;
        ListStore store;
        store.openProgramDatabase(folder.path());
        for (int i = 0; i < 5; ++i)
            store.insertItem(named(QString::number(i)));
        store.deleteItem(5);
        store.deleteItem(2);
        store.insertItem(named("next"));
        QCOMPARE(ids(store), (QList<int> { 1, 3, 4, 6 }));

        store.clearAll();
        QCOMPARE(store.countRows(), 0);
        store.insertItem(named("again"));
        QCOMPARE(ids(store), QList<int> { 1 });
    }

    void tooLongTextIsRefusedNotCut_data()
    {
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
        ProgramFolder folder;
        ListStore store;
        store.openProgramDatabase(folder.path());
        auto withText = [field](const QString &text) {
            Item item;
            QString *target[] = { nullptr, &item.kod, &item.kods, &item.nazev, nullptr, &item.text1,
                &item.text2, &item.text3, &item.text4 };
            *target[field] = text;
            return item;
        };
        store.insertItem(withText(QString(limit, QChar(u'ř')))); // exactly the limit fits
        try {
            store.insertItem(withText(QString(limit + 1, QLatin1Char('x'))));
            QFAIL("a text one character too long was stored");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().contains(QString::number(limit)), qPrintable(error.text()));
        }
        QCOMPARE(store.countRows(), 1);
        // The table refuses it too, whoever writes.
        QSqlQuery raw(store.database());
        raw.prepare(QStringLiteral("insert into seznam(%1) values(?)")
                        .arg(QStringList {
                            "", "kod", "kods", "nazev", "", "text1", "text2", "text3", "text4" }
                                 .at(field)));
        raw.addBindValue(QString(limit + 1, QLatin1Char('x')));
        QVERIFY(!raw.exec());
    }

    void priceHoldsTwoDecimals()
    {
        ProgramFolder folder;
        ListStore store;
        store.openProgramDatabase(folder.path());
        Item item;
        item.cena = 12.345678;
        store.insertItem(item);
        QCOMPARE(valueOf(store, "cena", 1).toDouble(), 12.35);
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
        ProgramFolder folder;
        ListStore store;
        store.openProgramDatabase(folder.path());
        store.insertItem(named("a"));
        store.insertItem(named("b"));
        Item changed = named("B2");
        changed.text5 = "řádek 1\nřádek 2";
        store.updateItem(2, changed);
        QCOMPARE(valueOf(store, "nazev", 1).toString(), QStringLiteral("a"));
        QCOMPARE(valueOf(store, "nazev", 2).toString(), QStringLiteral("B2"));
        QCOMPARE(valueOf(store, "text5", 2).toString(), QStringLiteral("řádek 1\nřádek 2"));
    }

    void batchKeepsRowsWrittenBeforeAFailure()
    {
        ProgramFolder folder;
        ListStore store;
        store.openProgramDatabase(folder.path());
        QVERIFY_THROWS_EXCEPTION(StoreError, store.batch([&] {
            store.insertItem(named("1"));
            store.insertItem(named("2"));
            store.insertItem(named(QString(101, 'x')));
            store.insertItem(named("never"));
        }));
        QCOMPARE(store.countRows(), 2);
        // And what was kept is really on disk for the next connection.
        store.close();
        ListStore again(QStringLiteral("second"));
        again.openProgramDatabase(folder.path());
        QCOMPARE(again.countRows(), 2);
    }

    void foreignFileIsRefusedAndKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("old engine's file")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 19) + QByteArray(2000, '\0');
        QTest::newRow("garbage") << QByteArray(5000, '\x7f');
        QTest::newRow("text") << QByteArray("kod;nazev\n1;a\n");
    }
    void foreignFileIsRefusedAndKept()
    {
        QFETCH(QByteArray, bytes);
        ProgramFolder folder;
        folder.write("lemmik.mdb", bytes);
        ListStore store;
        try {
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
        ProgramFolder folder;
        QByteArray bytes = QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\xEE');
        folder.write("lemmik.mdb", bytes);
        ListStore store;
        QVERIFY_THROWS_EXCEPTION(StoreError, store.connect(ListStore::databasePath(folder.path())));
        QCOMPARE(folder.read("lemmik.mdb"), bytes);
    }

    void lockedDatabaseIsReportedAndLosesNothing()
    {
        ProgramFolder folder;
        ListStore store;
        store.openProgramDatabase(folder.path());
        store.insertItem(named("kept"));

        ListStore other(QStringLiteral("other program"));
        other.connect(ListStore::databasePath(folder.path()));
        QSqlQuery lock(other.database());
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
        store.insertItem(named("after"));
        QCOMPARE(store.countRows(), 2);
    }

    void creationFailsInAFolderThatCannotBeWritten()
    {
        ProgramFolder folder;
        const QString path = folder.file("missing-folder/lemmik.mdb");
        QVERIFY(!ListStore::vytvordatabazi(path).isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestListStore)
#include "tst_liststore.moc"
