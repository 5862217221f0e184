#include "testlist.h"

#include "liststore.h"
#include "testserver.h"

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
    if (m_server)
        server = TestServer::instance().createDatabase();
}

void TestList::open(ListStore &store) const
{
    if (m_server)
        store.connectServer(server);
    else
        store.openProgramDatabase(folder.path());
}

void TestList::addBackendRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}
