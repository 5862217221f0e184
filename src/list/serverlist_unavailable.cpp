// A build without libpq: the list cannot be on a server, and asking for it says so. No server
// list is ever made, so the other members are never reached.
#include "serverlist.h"

#include "liststore.h"

#include <QSocketNotifier>
#include <QTimer>

const char *ServerList::changeChannel()
{
    return "lemmik_seznam";
}

QString serverErrorText(const ServerSettings &, const QString &libpqMessage)
{
    return libpqMessage;
}

ServerList::ServerList(const QString &connectionName, const ServerSettings &settings)
    : m_connectionName(connectionName)
    , m_settings(settings)
{
    throw StoreError(ListStore::serverUnavailableText());
}

ServerList::~ServerList() = default;
QSqlDatabase ServerList::database() const { return {}; }
void ServerList::begin() { }
void ServerList::commit() { }
void ServerList::rollback() { }
void ServerList::insert(const ItemView &) { }
void ServerList::deleteAll() { }
std::optional<int> ServerList::update(int, const Item &, std::optional<int>) { return std::nullopt; }
void ServerList::remove(int) { }
int ServerList::count() { return 0; }
std::optional<int> ServerList::rowVersion(int) { return std::nullopt; }
QVector<QVector<QVariant>> ServerList::rowsWithIds(const int *, qsizetype, const QStringList &)
{
    return {};
}
void ServerList::beginSnapshot() { }
void ServerList::endSnapshot() { }
bool ServerList::connectionLost() const { return true; }
void ServerList::ensureConnected() { }
void ServerList::watchOtherChanges(QObject *, const std::function<void()> &) { }
void ServerList::listen() { }
void ServerList::readAnnouncements() { }
