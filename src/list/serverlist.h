#pragma once

#include "item.h"
#include "serversettings.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
class QObject;
class QSocketNotifier;
class QTimer;
class StoreError;

// The list on a PostgreSQL server: the connection (a QSqlDatabase of the QPSQL driver, so the
// program's plain reads work on it as on the local file) and the statements that differ from
// the local database, run through libpq with every value bound. Rows are written with COPY:
// they are gathered in a buffer and sent when it is full or before anything else runs.
// Ids come from a counter row that a writing transaction locks, so ids stay consecutive, are
// never reused (clearing sets the counter back) and a rolled-back import gives none away.
class ServerList
{
public:
    static constexpr int schemaVersion = 2;
    static const char *changeChannel(); // the NOTIFY channel of every change of seznam

    // Connects, creates the tables on an empty database and checks the schema version; throws
    // StoreError with the reason in the program's words (nothing is written on a refusal).
    ServerList(const QString &connectionName, const ServerSettings &settings);
    ~ServerList();
    ServerList(const ServerList &) = delete;
    ServerList &operator=(const ServerList &) = delete;

    QSqlDatabase database() const;
    const ServerSettings &settings() const { return m_settings; }

    // A transaction that writes: takes the id counter (other writers wait) and ends with commit
    // or rollback. Statements outside one run on their own.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    void insert(const ItemView &item); // inside a transaction
    void deleteAll(); // inside a transaction; the next id is 1 again
    // Writes the row if its version is still expected (any version when none is given).
    // Returns the row's new version, or nothing when the row changed or went meanwhile.
    std::optional<int> update(int id, const Item &item, std::optional<int> expectedVersion);
    void remove(int id);
    int count();
    // The version of a row (nothing for a row no longer there).
    std::optional<int> rowVersion(int id);
    QVector<QVector<QVariant>> rowsWithIds(
        const int *ids, qsizetype count, const QStringList &columns);

    // A snapshot for reading the whole list in one consistent state (printing): until
    // endSnapshot, every read sees the list as it was at beginSnapshot.
    void beginSnapshot();
    void endSnapshot();

    // True once the connection to the server is gone; the next transaction tries to reconnect.
    bool connectionLost() const;
    // Connects again when the connection was lost; throws when the server still cannot be reached.
    void ensureConnected();

    // Calls onChange (while context lives) when another connection changed the list. The
    // announcements are read when the connection's socket has data and, as they may also come
    // in while a statement of this program runs, looked for again several times a second.
    void watchOtherChanges(QObject *context, const std::function<void()> &onChange);

private:
    void open();
    void ensureSchema();
    int storedSchemaVersion();
    void upgradeSchema();
    PGconn *conn() const;
    PGresult *run(const char *sql, std::initializer_list<QByteArray> values = {});
    void runCommand(const char *sql, std::initializer_list<QByteArray> values = {});
    void flush();
    [[noreturn]] void fail(const QString &what);
    void listen();
    void readAnnouncements();

    struct Watcher
    {
        QPointer<QObject> context;
        std::function<void()> onChange;
    };
    std::vector<Watcher> m_watchers;
    std::unique_ptr<QSocketNotifier> m_socketWatch;
    std::unique_ptr<QTimer> m_poll;

    QString m_connectionName;
    ServerSettings m_settings;
    bool m_inTransaction = false;
    bool m_inSnapshot = false;
    qint64 m_nextId = 1; // in a transaction: the id the next inserted row gets
    qint64 m_counterTaken = 0; // the counter as the transaction found it
    QByteArray m_copyBuffer; // rows waiting to be sent with COPY
};

// The reason a server refused or lost the connection, in the program's words, with the
// server's own text after it.
QString serverErrorText(const ServerSettings &settings, const QString &libpqMessage);
