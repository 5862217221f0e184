/*
 * Picks, for each test, either a local database file in its ProgramFolder or a new database on the
 * shared TestServer. The choice follows the backend column of the current global data row.
 */
#include "testlist.h"

#include "liststore.h"
#ifndef LEMMIK_NO_TEST_SERVER
#include "testserver.h"
#endif

#include <QTest>

namespace {

QString globalBackend()
{
    QFETCH_GLOBAL(QString, backend);
    return backend;
}

} // namespace

TestList::TestList()
    : TestList(globalBackend())
{ }

TestList::TestList(const QString &backend)
    : m_server(backend == QLatin1String("postgresql"))
{
#ifdef LEMMIK_NO_TEST_SERVER
    if (m_server)
        qFatal("no PostgreSQL server for the tests on this system");
#else
    if (m_server)
        server = TestServer::instance().createDatabase();
#endif
}

void TestList::open(ListStore &store) const
{
    if (m_server)
        store.connectServer(server);
    else
        store.openProgramDatabase(folder.path());
}

bool TestList::globalIsServer()
{
    return globalBackend() == QLatin1String("postgresql");
}

// Without a test server only the sqlite row exists. Asking for the server explicitly then ends the
// program through qFatal.
void TestList::addBackendRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
#ifndef LEMMIK_NO_TEST_SERVER
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
#endif
}
