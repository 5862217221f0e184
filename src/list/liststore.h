#pragma once

#include "item.h"
#include "serversettings.h"
#include "storeerror.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QSqlError;
class QSqlQuery;
class ServerList;
struct sqlite3;
struct sqlite3_stmt;

// The list: the database "lemmik.mdb" (SQLite) in the program folder, or the list on a
// PostgreSQL server shared by several PCs (ServerList), with its one table seznam. Every change
// of the list goes through here, always with bound parameters, whichever holds it. Errors are
// thrown as StoreError.
class ListStore
{
public:
    // Each store uses a connection of its own name, so several stores can be open side by side.
    explicit ListStore(const QString &connectionName = QStringLiteral("lemmik"));
    ~ListStore();
    ListStore(const ListStore &) = delete;
    ListStore &operator=(const ListStore &) = delete;

    static QString databasePath(const QString &programFolder);

    // Creates an empty database file at path; returns the error text, empty on success.
    static QString vytvordatabazi(const QString &path);
    // Closes the connection if open and opens the database file at path. A file that is not a
    // database this program can open is refused and left untouched.
    void connect(const QString &path);
    // Closes the connection if open and connects to the list on a server; creates its tables on
    // an empty database. A refusal (server unreachable, login or certificate refused, a newer
    // schema) throws StoreError with the reason and leaves the store closed.
    void connectServer(const ServerSettings &settings);
    bool isServer() const { return m_server != nullptr; }
    // The server the list is on (meaningful when isServer()).
    ServerSettings serverSettings() const;
    // The database file's path or the server's name, as messages name where the list is.
    QString location() const;
    // True when this build can keep the list on a server at all.
    static bool serverAvailable();
    static QString serverUnavailableText();

    bool TableExists(const QString &tableName) const;
    // The names of the fields of seznam, in lower case (empty when there is no such table).
    QStringList columnNames() const;
    void createTable();
    bool isOpen() const;
    void close();
    QString path() const { return m_path; }

    // Opens the program folder's database as start-up does: create the file when missing,
    // connect, create the table when missing. Used where no window reports the steps one by one.
    void openProgramDatabase(const QString &programFolder);

    // Refuses, with a StoreError that says why, an item the table cannot hold: a text longer
    // than its field or a price outside the field's range. Imports check every item with it
    // before they change anything.
    static void checkItem(const ItemView &item);

    void insertItem(const ItemView &item);
    void updateItem(int id, const Item &item);
    // The version of a row on a server, read when the row is loaded for editing; nothing for the
    // local file (which has no versions) or for a row that is gone.
    std::optional<int> rowVersion(int id);
    // Saves a row loaded at version: on a server, refused (false, nothing written) when another
    // PC changed or deleted the row meanwhile, else version becomes the saved row's; the local
    // file always writes.
    bool updateItemIfUnchanged(int id, const Item &item, std::optional<int> &version);
    void deleteItem(int id);
    // Deletes every row and sets the id counter back so that the next row gets id 1.
    void clearAll();
    int countRows() const;

    // Runs work as one transaction: fast for many statements. When work throws, the rows
    // written before the failure are kept (committed) and the error goes on to the caller.
    void batch(const std::function<void()> &work);

    // Writes an import as one transaction. With replace the list is emptied (and its id counter
    // set back) inside that same transaction, so the list is always either the old one or the
    // complete new one: when work throws, or the program is killed or the disk fills before
    // the commit, nothing changes. Appending keeps the rows written before a failure. The
    // write lock is taken at once, so two imports at once wait for each other.
    void importTransaction(bool replace, const std::function<void()> &work);
    // The same for work that finds out only while it writes whether its rows may stay (an import
    // that checks each line as it inserts it): when work gives false, everything it wrote is
    // rolled back, appending too, and the result is false.
    bool importTransactionUnlessRefused(bool replace, const std::function<bool()> &work);

    // How many rows this store has inserted so far (rows rolled back are not counted): the
    // difference before and after an import is what that import added, whatever other
    // programs write into the same file meanwhile.
    qint64 insertedRows() const { return m_insertedRows; }

    QSqlDatabase database() const;
    // The database's error as the user is shown it, for reads made on database().
    StoreError errorOf(const QSqlError &error) const;
    // Before reading on database(): a server connection that was lost is made again.
    void ensureConnected();

    // Calls onChange (on the thread of context) whenever another program changed the list on the
    // server; nothing for the local file.
    void watchOtherChanges(QObject *context, const std::function<void()> &onChange);

    // While one exists, every read of a server list sees the list as it was when it was made
    // (printing reads all rows in one consistent state while others edit).
    class ReadSnapshot
    {
    public:
        explicit ReadSnapshot(ListStore &store);
        ~ReadSnapshot();
        ReadSnapshot(const ReadSnapshot &) = delete;
        ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    private:
        ListStore &m_store;
    };
    QString connectionName() const { return m_connectionName; }

    // The rows with the given ids, in their order, each with the named columns of the table, as
    // QSqlQuery would give them; an id no longer in the table gives a row of invalid values. One prepared statement looks up each
    // id: printing reads the whole list in blocks, and an "id in (…)" statement through
    // QSqlQuery costs more to prepare and bind than the reading itself.
    QVector<QVector<QVariant>> rowsWithIds(
        const int *ids, qsizetype count, const QStringList &columns) const;

    // Longest text each field takes (0 for no limit), by field position.
    static int maxLength(int fieldPosition);

private:
    void bindItem(QSqlQuery &query, const Item &item) const;
    sqlite3 *handle() const;
    void prepareInsert();
    void deleteAllRows();
    void runStatement(const QString &statement);
    void exec(QSqlQuery &query) const;
    // Throws when no list is open (the server could not be reached at start).
    void requireOpen() const;
    bool serverImportTransaction(bool replace, const std::function<bool()> &work);

    QString m_connectionName;
    QString m_path;
    // Prepared once on the driver's connection and used for every inserted row, with one buffer
    // for the UTF-8 of a row's texts: binding through QSqlQuery costs more than the insert.
    sqlite3_stmt *m_insert = nullptr;
    QByteArray m_rowText;
    int m_batchDepth = 0;
    std::unique_ptr<ServerList> m_server;
    qint64 m_insertedRows = 0;
};
