#include "labelhistory.h"
#include "listmodel.h"
#include "liststore.h"
#include "serverlist.h"
#include "storednames.h"
#include "testlist.h"
#include "testserver.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {

Item named(const QString &nazev)
{
    Item item;
    item.nazev = nazev;
    return item;
}


// What the server holds, read by psql, not by the program.
QString onServer(const ServerSettings &server, const QString &statement)
{
    return TestServer::instance().sql(server.database, statement);
}

QString refusal(const ServerSettings &settings)
{
    ListStore store(QStringLiteral("refused"));
    try {
        store.connectServer(settings);
    } catch (const StoreError &error) {
        if (store.isOpen())
            return QStringLiteral("open after a refusal");
        return error.text();
    }
    return QStringLiteral("connected");
}

} // namespace

// The list on a server: what only a server has (its refusals, several PCs at once, a lost
// connection, a role with few rights).
class TestServerList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qunsetenv("PGPASSWORD"); }

    void newerSchemaIsRefusedAndNothingWritten()
    {
        TestList list(QStringLiteral("postgresql"));
        {
            ListStore store;
            list.open(store);
            store.insertItem(named("kept"));
        }
        onServer(list.server, "update lemmik_schema set version = 3");
        const QString text = refusal(list.server);
        QVERIFY2(text.contains(QStringLiteral("novější podobu (verze 3)")), qPrintable(text));
        QCOMPARE(onServer(list.server, "select version from lemmik_schema"), QStringLiteral("3"));
        QCOMPARE(onServer(list.server, "select count(*) from seznam"), QStringLiteral("1"));
    }

    // A list made by a program without the labels' history gets it at the next start, keeping
    // its rows (a program of that older kind then meets the refusal above).
    void olderListGetsTheHistory()
    {
        TestList list(QStringLiteral("postgresql"));
        {
            ListStore store;
            list.open(store);
            store.insertItem(named("kept"));
        }
        onServer(list.server, "drop table historie; update lemmik_schema set version = 1");
        {
            ListStore store;
            list.open(store);
            LabelHistory(store).record({ 1 }, QStringLiteral("a.fr3"), QDateTime::currentDateTime());
        }
        QCOMPARE(onServer(list.server, "select version from lemmik_schema"), QStringLiteral("2"));
        QCOMPARE(onServer(list.server, "select count(*) from seznam"), QStringLiteral("1"));
        QCOMPARE(onServer(list.server, "select count(*) from historie"), QStringLiteral("0"));
        QCOMPARE(ServerList::schemaVersion, 2);
    }

    void tableOfSomeoneElseIsRefusedAndKept()
    {
        TestList list(QStringLiteral("postgresql"));
        onServer(list.server, "create table seznam(x integer); insert into seznam values (7)");
        const QString text = refusal(list.server);
        QVERIFY2(text.contains(QStringLiteral("nezaložil tento program")), qPrintable(text));
        QCOMPARE(onServer(list.server, "select x from seznam"), QStringLiteral("7"));
        QCOMPARE(onServer(list.server, "select to_regclass('lemmik_schema') is null"),
            QStringLiteral("t"));
    }

    // Each refusal names the server and says why in the program's words.
    void refusalsSayWhy_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing listens") << "port" << "odmítl spojení na portu";
        QTest::newRow("wrong password") << "password" << "uživatel lemmik_pw nebo heslo nesouhlasí";
        QTest::newRow("no password") << "no password" << "žádá heslo uživatele lemmik_pw";
        QTest::newRow("TLS required, server has none") << "tls" << "šifrování spojení (TLS)";
        QTest::newRow("no such database") << "database" << "Databáze nowhere na serveru neexistuje";
        QTest::newRow("unknown host name") << "host" << "Název serveru nowhere.invalid nelze najít";
    }
    void refusalsSayWhy()
    {
        QFETCH(QString, what);
        QFETCH(QString, reason);
        TestList list(QStringLiteral("postgresql"));
        ServerSettings s = list.server;
        if (what == "port") {
            s.port = TestServer::instance().port() == 1 ? 2 : 1;
        } else if (what == "password" || what == "no password") {
            s.user = TestServer::passwordRole();
            s.password = what == "password" ? QStringLiteral("spatne") : QString();
            qputenv("PGPASSFILE", "/nonexistent");
        } else if (what == "tls") {
            s.sslMode = QStringLiteral("require");
        } else if (what == "database") {
            s.database = QStringLiteral("nowhere");
        } else if (what == "host") {
            s.host = QStringLiteral("nowhere.invalid");
        }
        const QString text = refusal(s);
        qunsetenv("PGPASSFILE");
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(text.contains(s.host), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("spatne")), "the password is shown");
    }

    void theRightPasswordLogsIn()
    {
        TestList list(QStringLiteral("postgresql"));
        onServer(list.server,
            QStringLiteral("grant all on schema public to %1").arg(TestServer::passwordRole()));
        ServerSettings s = list.server;
        s.user = TestServer::passwordRole();
        s.password = QStringLiteral("heslo1");
        ListStore store;
        store.connectServer(s);
        store.insertItem(named("a"));
        QCOMPARE(storedNames(store), QStringList { "a" });
    }

    // A save is refused when another PC changed the row since it was loaded; nothing is
    // overwritten without the user's word.
    void rowVersionCatchesAChangeMadeMeanwhile()
    {
        TestList list(QStringLiteral("postgresql"));
        ListStore first(QStringLiteral("first pc")), second(QStringLiteral("second pc"));
        list.open(first);
        list.open(second);
        first.insertItem(named("mléko"));
        std::optional<int> firstLoaded = first.rowVersion(1);
        std::optional<int> secondLoaded = second.rowVersion(1);
        QVERIFY(firstLoaded);

        QVERIFY(second.updateItemIfUnchanged(1, named("mléko 1 l"), secondLoaded));
        QVERIFY(!first.updateItemIfUnchanged(1, named("mléko 0,5 l"), firstLoaded));
        QCOMPARE(storedNames(first), QStringList { "mléko 1 l" });
        // Saving again after seeing their version: written, and the next save goes on from it.
        firstLoaded = first.rowVersion(1);
        QVERIFY(first.updateItemIfUnchanged(1, named("mléko 0,5 l"), firstLoaded));
        QVERIFY(first.updateItemIfUnchanged(1, named("mléko 0,5 l bio"), firstLoaded));
        QCOMPARE(storedNames(second), QStringList { "mléko 0,5 l bio" });
        // A row deleted meanwhile: refused, and it has no version any more.
        second.deleteItem(1);
        QVERIFY(!first.updateItemIfUnchanged(1, named("zpět"), firstLoaded));
        QCOMPARE(first.rowVersion(1), std::nullopt);
        QCOMPARE(first.countRows(), 0);
    }

    void anotherPcsChangeIsAnnounced()
    {
        TestList list(QStringLiteral("postgresql"));
        ListStore watching(QStringLiteral("watching pc")), writing(QStringLiteral("writing pc"));
        list.open(watching);
        list.open(writing);
        int announced = 0;
        QObject context;
        watching.watchOtherChanges(&context, [&] { ++announced; });

        watching.insertItem(named("own change"));
        QTest::qWait(300);
        QCOMPARE(announced, 0); // its own changes the program shows itself

        writing.importTransaction(false, [&] {
            for (int i = 0; i < 100; ++i)
                writing.insertItem(named(QString::number(i)));
        });
        QTRY_COMPARE_WITH_TIMEOUT(announced, 1, 1000); // one announcement for the whole import
        writing.deleteItem(2);
        QTRY_COMPARE_WITH_TIMEOUT(announced, 2, 1000);
    }

    // A replacing import: other PCs see the old list until the commit, then the whole new one.
    void replacingImportIsSeenWholeOrNotAtAll()
    {
        TestList list(QStringLiteral("postgresql"));
        ListStore importing(QStringLiteral("importing pc")), reading(QStringLiteral("reading pc"));
        list.open(importing);
        list.open(reading);
        for (const char *old : { "old 1", "old 2", "old 3" })
            importing.insertItem(named(old));
        importing.importTransaction(true, [&] {
            for (int i = 0; i < 5000; ++i)
                importing.insertItem(named(QStringLiteral("new %1").arg(i)));
            QCOMPARE(importing.countRows(), 5000); // written, not yet committed
            QCOMPARE(storedNames(reading), (QStringList { "old 1", "old 2", "old 3" }));
        });
        QCOMPARE(reading.countRows(), 5000);
        QCOMPARE(storedNames(reading).first(), QStringLiteral("new 0"));
        QCOMPARE(onServer(list.server, "select min(id), max(id) from seznam"),
            QStringLiteral("1|5000"));
    }

    // Printing reads one state of the list while others change it.
    void aSnapshotReadsOneState()
    {
        TestList list(QStringLiteral("postgresql"));
        ListStore printing(QStringLiteral("printing pc")), editing(QStringLiteral("editing pc"));
        list.open(printing);
        list.open(editing);
        for (int i = 1; i <= 600; ++i)
            printing.insertItem(named(QString::number(i)));
        ListModel view(printing);
        {
            const ListStore::ReadSnapshot snapshot(printing);
            view.reopen();
            QCOMPARE(view.field(0, ItemField::Nazev).toString(), QStringLiteral("1"));
            editing.clearAll();
            editing.insertItem(named("someone else's"));
            // Rows of a block not read before the change still read as they were.
            QCOMPARE(view.field(599, ItemField::Nazev).toString(), QStringLiteral("600"));
            QCOMPARE(printing.countRows(), 600);
        }
        view.reopen();
        QCOMPARE(view.rowCount(), 1);
        QCOMPARE(view.field(0, ItemField::Nazev).toString(), QStringLiteral("someone else's"));
    }

    // The server goes away in the middle of an import: everything of it is rolled back, the
    // user is told, and the program goes on once the server is back.
    void connectionLostDuringAnImportLeavesNothingHalfWritten()
    {
        TestList list(QStringLiteral("postgresql"));
        ListStore store;
        list.open(store);
        store.insertItem(named("before"));
        TestServer &server = TestServer::instance();
        try {
            store.importTransaction(true, [&] {
                for (int i = 0; i < 1000; ++i)
                    store.insertItem(named(QString::number(i)));
                store.countRows(); // the rows so far are on the server, uncommitted
                server.stop();
                for (int i = 0; i < 1000; ++i)
                    store.insertItem(named(QString::number(i)));
                store.countRows();
            });
            server.start();
            QFAIL("the import went on without the server");
        } catch (const StoreError &error) {
            server.start();
            QVERIFY2(error.text().contains(QStringLiteral("se přerušilo")), qPrintable(error.text()));
        }
        QCOMPARE(onServer(list.server, "select string_agg(nazev, ',') from seznam"),
            QStringLiteral("before"));
        // The same store connects again by itself.
        store.insertItem(named("after"));
        QCOMPARE(storedNames(store), (QStringList { "before", "after" }));
    }

    // The README's statements give a role rights on the program's tables and nothing else; the
    // program works under it.
    void programWorksUnderTheReadmeRole()
    {
        QFile readme(qEnvironmentVariable("LEMMIK_TEST_DATA") + "/../../README.md");
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const QRegularExpression block(
            QStringLiteral("<!-- role statements -->\\s*```sql\\n(.*?)```"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = block.match(text);
        QVERIFY2(match.hasMatch(), "the README has no role statements");
        TestList list(QStringLiteral("postgresql"));
        {
            ListStore owner(QStringLiteral("owner"));
            list.open(owner); // the owner's first start makes the tables
        }
        QString statements = match.captured(1);
        statements.replace(QStringLiteral("lemmikdb"), list.server.database);
        onServer(list.server, statements);

        ServerSettings s = list.server;
        s.user = QStringLiteral("lemmik_user");
        s.password = QStringLiteral("heslo-lemmik");
        ListStore store;
        store.connectServer(s);
        store.insertItem(named("a"));
        store.importTransaction(true, [&] {
            store.insertItem(named("b"));
            store.insertItem(named("c"));
        });
        std::optional<int> version = store.rowVersion(2);
        QVERIFY(store.updateItemIfUnchanged(2, named("C"), version));
        store.deleteItem(1);
        QCOMPARE(storedNames(store), QStringList { "C" });
        store.clearAll();
        QCOMPARE(store.countRows(), 0);
        Item coded = named("D");
        coded.kod = QStringLiteral("7");
        store.insertItem(coded);
        LabelHistory history(store);
        history.record({ 1 }, QStringLiteral("a.fr3"), QDateTime::currentDateTime());
        QCOMPARE(history.count(), 1);
        history.clear();
        QCOMPARE(history.count(), 0);
        // Nothing beyond the program's tables.
        QSqlQuery query(store.database());
        QVERIFY(!query.exec("create table other(x integer)"));
        QVERIFY(!query.exec("drop table seznam"));
        QVERIFY(!query.exec("update lemmik_schema set version = 9"));
    }
};

QTEST_GUILESS_MAIN(TestServerList)
#include "tst_serverlist.moc"
