/*
 * Keeps the list on a PostgreSQL server: Qt's QPSQL driver opens the connection, and libpq runs
 * the statements, COPY and notifications on that same connection. The constructor opens the
 * connection and creates or upgrades the tables. begin locks the id counter row. insert gives each
 * row the next id and buffers it as COPY text. run sends that buffer ahead of any other statement,
 * and commit sends it and stores the counter. update checks the row version verze, and snapshots
 * are read-only transactions that begin ends. Change notices from other sessions reach the
 * watchers through a socket notifier and a 250 ms timer.
 */
#include "serverlist.h"

#include "liststore.h"
#include "storeerror.h"
#include "uitext.h"

#include <QHash>
#include <QSocketNotifier>
#include <QTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QVarLengthArray>

#include <cmath>
#include <libpq-fe.h>

namespace {

// The tables of the list on a server. The row version (verze) grows with every saved change,
// so a save can tell whether the row changed since it was loaded. The trigger tells every
// listening program that the list changed (delivered at commit, once per transaction).
const char *const createSchema = R"(
create table seznam(
  id integer primary key,
  kod varchar(50), kods varchar(50), nazev varchar(100), cena numeric(10,2),
  text1 varchar(255), text2 varchar(255), text3 varchar(255), text4 varchar(255), text5 text,
  verze integer not null default 1);
create table lemmik_counter(last_id integer not null);
insert into lemmik_counter values(0);
create function lemmik_seznam_changed() returns trigger language plpgsql as
  $$begin perform pg_notify('lemmik_seznam', ''); return null; end$$;
create trigger seznam_changed after insert or update or delete or truncate on seznam
  for each statement execute function lemmik_seznam_changed();
create table lemmik_schema(version integer not null);
insert into lemmik_schema values(1);
)";

// Version 2 adds the labels' history (what the last label of each code showed). A list of
// version 1 gets it at the next start of a program that knows it; an older program then finds
// version 2 and refuses the list with its message instead of printing without the history.
const char *const addHistory = R"(
create table historie(
  kod varchar(50) primary key, nazev varchar(100), cena numeric(10,2),
  text1 varchar(255), text2 varchar(255), text3 varchar(255), text4 varchar(255), text5 text,
  sablona text, vytisknuto varchar(40));
update lemmik_schema set version=2;
)";

// COPY's text format: a backslash, tab, line feed and carriage return inside a value are
// written as escapes; \N is NULL.
void appendCopyText(QByteArray &out, QStringView text)
{
    // A null view writes \N, so the column gets NULL; an empty non-null text writes nothing
    // between the tabs and is stored as an empty string.
    if (text.isNull()) {
        out.append("\\N", 2);
        return;
    }
    // Escaping runs over UTF-8 bytes; bytes of multi-byte characters are never these ASCII values,
    // so they pass unchanged. Example: a, tab, b becomes a, backslash, t, b.
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '\\': out.append("\\\\", 2); break;
        case '\t': out.append("\\t", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        default: out.append(c);
        }
    }
}

// A null QString gives a null QByteArray, which run binds as a null pointer, that is SQL NULL; an
// empty non-null text binds an empty string.
QByteArray bound(const QString &text)
{
    return text.isNull() ? QByteArray() : text.toUtf8();
}

// The price is rounded to cents and written with two decimals, e.g. 12.3456 gives round(1234.56) =
// 1235, then "12.35"; no price binds NULL.
QByteArray bound(std::optional<double> price)
{
    return price ? QByteArray::number(std::round(*price * 100.0) / 100.0, 'f', 2) : QByteArray();
}

// Checks run in this order and the first match wins, so the specific TLS cases come before the
// general "certificate"/"SSL" test. An empty result means no known reason.
QString reasonOf(const ServerSettings &s, const QString &message)
{
    const auto has = [&](const char *text) { return message.contains(QLatin1String(text), Qt::CaseInsensitive); };
    if (has("could not translate host name"))
        return uiText("server.reason.unknownHost").arg(s.host);
    if (has("Connection refused"))
        return uiText("server.reason.refused").arg(s.host).arg(s.port);
    if (has("timeout expired") || has("timed out"))
        return uiText("server.reason.timeout").arg(s.host);
    if (has("No route to host") || has("Network is unreachable"))
        return uiText("server.reason.unreachable").arg(s.host);
    if (has("password authentication failed"))
        return uiText("server.reason.badPassword").arg(s.user);
    if (has("no password supplied") || has("fe_sendauth"))
        return uiText("server.reason.noPassword").arg(s.user);
    if (has("does not support SSL") || has("SSL off") || has("no encryption"))
        return uiText("server.reason.tlsMismatch");
    if (has("does not match host name"))
        return uiText("server.reason.certificateName").arg(s.host);
    if (has("certificate") || has("SSL"))
        return uiText("server.reason.certificate");
    if (has("no pg_hba.conf entry"))
        return uiText("server.reason.notAllowed").arg(s.user);
    if (has("database") && has("does not exist"))
        return uiText("server.reason.noDatabase").arg(s.database);
    if (has("role") && has("does not exist"))
        return uiText("server.reason.noRole").arg(s.user);
    if (has("server closed the connection") || has("no connection to the server")
        || has("terminating connection") || has("connection to server") || has("could not receive") || has("could not send"))
        return uiText("server.reason.lost").arg(s.host);
    return QString();
}

} // namespace

// The whitespace-collapsed libpq message is always part of the text; a recognised reason is shown
// before it.
QString serverErrorText(const ServerSettings &settings, const QString &libpqMessage)
{
    const QString own = libpqMessage.simplified();
    const QString reason = reasonOf(settings, own);
    if (reason.isEmpty())
        return uiText("server.error").arg(settings.displayName(), own);
    return uiText("server.errorWithReason").arg(settings.displayName(), reason, own);
}

// Must match the channel in the "listen" statement and in pg_notify in createSchema.
const char *ServerList::changeChannel()
{
    return "lemmik_seznam";
}

// An sslMode that is not in sslModes() and is not disable, allow or verify-ca is replaced with
// prefer before connecting.
ServerList::ServerList(const QString &connectionName, const ServerSettings &settings)
    : m_connectionName(connectionName)
    , m_settings(settings)
{
    if (!ServerSettings::sslModes().contains(m_settings.sslMode)
        && m_settings.sslMode != QLatin1String("disable") && m_settings.sslMode != QLatin1String("allow")
        && m_settings.sslMode != QLatin1String("verify-ca"))
        m_settings.sslMode = QStringLiteral("prefer");
    // On any failure the named connection is closed and removed, so the name can be added again,
    // and the error goes on to the caller.
    try {
        open();
        ensureSchema();
    } catch (...) {
        if (QSqlDatabase::contains(m_connectionName)) {
            QSqlDatabase::database(m_connectionName, false).close();
            QSqlDatabase::removeDatabase(m_connectionName);
        }
        throw;
    }
}

// The notifier and the timer go first, so neither calls readAnnouncements during teardown; an open
// transaction or snapshot is rolled back before the connection closes.
ServerList::~ServerList()
{
    m_socketWatch.reset();
    m_poll.reset();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    if (m_inTransaction || m_inSnapshot)
        PQclear(PQexec(conn(), "rollback"));
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void ServerList::open()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw StoreError(ListStore::serverUnavailableText());
    // The QSqlDatabase handle lives in an inner scope, so no copy of it remains when the
    // constructor's cleanup removes the connection.
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(m_settings.host);
        db.setPort(m_settings.port);
        db.setDatabaseName(m_settings.database);
        db.setUserName(m_settings.user);
        db.setPassword(m_settings.password);
        // connect_timeout=5 limits the wait for an unreachable server to five seconds.
        db.setConnectOptions(QStringLiteral("sslmode=%1;connect_timeout=5;application_name=lemmik")
                                 .arg(m_settings.sslMode));
        if (!db.open())
            error = db.lastError().databaseText();
    }
    if (!error.isEmpty())
        throw StoreError(serverErrorText(m_settings, error));
}

QSqlDatabase ServerList::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// The driver's handle is accepted only when its type name is "pg_conn*"; otherwise, for example
// when no driver is loaded, the result is null.
PGconn *ServerList::conn() const
{
    const QVariant handle = database().driver() ? database().driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// A missing connection counts as lost too.
bool ServerList::connectionLost() const
{
    PGconn *c = conn();
    return !c || PQstatus(c) == CONNECTION_BAD;
}

// The socket notifier is dropped before close because the socket goes away. LISTEN belongs to the
// session, so it is sent again after reopening when anyone watches.
void ServerList::ensureConnected()
{
    if (!connectionLost())
        return;
    QString error;
    {
        QSqlDatabase db = database();
        m_socketWatch.reset(); // the socket goes with the connection
        db.close();
        if (!db.open())
            error = db.lastError().databaseText();
    }
    if (!error.isEmpty())
        throw StoreError(serverErrorText(m_settings, error));
    if (!m_watchers.empty())
        listen();
}

// Only the first watcher starts listening; later ones share the same channel and notifier.
void ServerList::watchOtherChanges(QObject *context, const std::function<void()> &onChange)
{
    const bool first = m_watchers.empty();
    m_watchers.push_back({ context, onChange });
    if (first)
        listen();
}

// The timer is made once and survives reconnects: notices that libpq already read while running
// other statements do not wake the socket, so the poll picks them up.
void ServerList::listen()
{
    runCommand("listen lemmik_seznam");
    PGconn *c = conn();
    m_socketWatch = std::make_unique<QSocketNotifier>(PQsocket(c), QSocketNotifier::Read);
    QObject::connect(m_socketWatch.get(), &QSocketNotifier::activated, m_socketWatch.get(),
        [this] { readAnnouncements(); });
    if (!m_poll) {
        m_poll = std::make_unique<QTimer>();
        m_poll->setInterval(250);
        QObject::connect(m_poll.get(), &QTimer::timeout, m_poll.get(), [this] { readAnnouncements(); });
        m_poll->start();
    }
}

// Nothing happens while the connection is not OK or a command is still running. Notices sent by
// this session's own commits are ignored, and any number of notices from others calls each watcher
// once. The watchers are copied first, so a callback that adds a watcher does not disturb the
// loop.
void ServerList::readAnnouncements()
{
    PGconn *c = conn();
    if (!c || PQstatus(c) != CONNECTION_OK || PQisBusy(c))
        return;
    PQconsumeInput(c);
    bool other = false;
    while (PGnotify *note = PQnotifies(c)) {
        if (note->be_pid != PQbackendPID(c))
            other = true;
        PQfreemem(note);
    }
    if (!other)
        return;
    const std::vector<Watcher> watchers = m_watchers;
    for (const Watcher &watcher : watchers) {
        if (watcher.context)
            watcher.onChange();
    }
}

// Always throws. The COPY buffer is dropped in both cases; on a lost connection the transaction
// and snapshot flags are cleared because the server has ended them.
void ServerList::fail(const QString &what)
{
    const bool lost = connectionLost();
    m_copyBuffer.clear();
    if (lost) {
        m_inTransaction = false;
        m_inSnapshot = false;
        throw StoreError(
            uiText("server.connectionLost")
                .arg(m_settings.displayName(), what.simplified()));
    }
    throw StoreError(uiText("server.databaseError")
                         .arg(m_settings.displayName(), what.simplified()));
}

// Flushing first writes buffered rows before this statement, so for example a count inside an
// import sees them. Parameters go as text with types left to the server. The caller must PQclear
// the result; on error it is cleared here and fail throws.
PGresult *ServerList::run(const char *sql, std::initializer_list<QByteArray> values)
{
    flush();
    PGconn *c = conn();
    if (!c)
        fail(QStringLiteral("no connection to the server"));
    QVarLengthArray<const char *, 16> pointers;
    for (const QByteArray &value : values)
        pointers.append(value.isNull() ? nullptr : value.constData());
    // A statement without values may be several (the schema); one with values is one statement
    // with every value bound.
    PGresult *result = values.size() == 0
        ? PQexec(c, sql)
        : PQexecParams(c, sql, int(values.size()), nullptr, pointers.constData(), nullptr, nullptr, 0);
    // libpq gives a fatal status for a null result, so a failed send also reaches fail.
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(c));
        PQclear(result);
        fail(message);
    }
    return result;
}

void ServerList::runCommand(const char *sql, std::initializer_list<QByteArray> values)
{
    PQclear(run(sql, values));
}

void ServerList::ensureSchema()
{
    // to_regclass gives NULL for a missing table, so each column reads 't' or 'f'.
    PGresult *found = run("select to_regclass('lemmik_schema') is not null, "
                          "to_regclass('seznam') is not null");
    const bool hasSchema = PQgetvalue(found, 0, 0)[0] == 't';
    const bool hasList = PQgetvalue(found, 0, 1)[0] == 't';
    PQclear(found);
    // A seznam table without lemmik_schema was not made here and is refused rather than changed.
    if (!hasSchema) {
        if (hasList)
            throw StoreError(uiText("server.foreignTable").arg(m_settings.displayName()));
        // Two programs starting at once on an empty database: the second waits, then finds
        // the tables made.
        runCommand("begin");
        try {
            // The advisory lock lasts until commit or rollback; the check is repeated under it, so
            // a second starter finds the tables and only commits.
            runCommand("select pg_advisory_xact_lock(7324101)");
            PGresult *again = run("select to_regclass('lemmik_schema') is not null");
            const bool madeMeanwhile = PQgetvalue(again, 0, 0)[0] == 't';
            PQclear(again);
            if (!madeMeanwhile) {
                // A new list gets both scripts in one transaction and so starts at version 2.
                runCommand(createSchema);
                runCommand(addHistory);
            }
            runCommand("commit");
        } catch (const StoreError &error) {
            // The rollback is sent straight to the connection, because the transaction flags were
            // never set for this transaction.
            PQclear(PQexec(conn(), "rollback"));
            throw StoreError(uiText("server.cannotCreate")
                                 .arg(m_settings.displayName(), error.text()));
        }
    }
    // A newer stored version is refused; a version below 2 is upgraded.
    const int stored = storedSchemaVersion();
    if (stored > schemaVersion)
        throw StoreError(
            uiText("server.newerSchema")
                .arg(m_settings.displayName())
                .arg(stored)
                .arg(schemaVersion));
    if (stored < 2)
        upgradeSchema();
}

int ServerList::storedSchemaVersion()
{
    // max gives one number however many rows there are; an empty table gives NULL, which reads as
    // 0.
    PGresult *version = run("select max(version) from lemmik_schema");
    const int stored = QByteArray(PQgetvalue(version, 0, 0)).toInt();
    PQclear(version);
    return stored;
}

void ServerList::upgradeSchema()
{
    // Under the same lock as the first start: two programs upgrading at once do it once.
    runCommand("begin");
    try {
        runCommand("select pg_advisory_xact_lock(7324101)");
        // The version is read again under the lock, so a program that waited for another's upgrade
        // finds 2 and only commits.
        if (storedSchemaVersion() < 2)
            runCommand(addHistory);
        runCommand("commit");
    } catch (const StoreError &error) {
        PQclear(PQexec(conn(), "rollback"));
        throw StoreError(uiText("server.cannotUpgrade")
                             .arg(m_settings.displayName(), error.text()));
    }
}

// A snapshot is ended first because a write cannot run inside the read-only transaction. FOR
// UPDATE holds the counter row until commit or rollback, so another PC's begin waits and ids never
// collide. Example: last_id 41 makes the first inserted row 42.
void ServerList::begin()
{
    if (m_inSnapshot)
        endSnapshot();
    ensureConnected();
    runCommand("begin");
    m_inTransaction = true;
    try {
        PGresult *counter = run("select last_id from lemmik_counter for update");
        m_counterTaken = QByteArray(PQgetvalue(counter, 0, 0)).toLongLong();
        PQclear(counter);
    } catch (...) {
        rollback();
        throw;
    }
    m_nextId = m_counterTaken + 1;
}

// The counter is written only when it moved. Example: taken 41, three inserts leave m_nextId 45,
// and last_id becomes 44. After deleteAll with no inserts, last_id becomes 0. On failure
// everything rolls back and the error goes on.
void ServerList::commit()
{
    try {
        flush();
        if (m_nextId - 1 != m_counterTaken)
            runCommand("update lemmik_counter set last_id=$1", { QByteArray::number(m_nextId - 1) });
        runCommand("commit");
    } catch (...) {
        rollback();
        throw;
    }
    m_inTransaction = false;
}

// The rollback is sent only on a working connection, because a lost one has no transaction left;
// buffered rows are discarded either way.
void ServerList::rollback()
{
    m_copyBuffer.clear();
    if (PGconn *c = conn(); c && PQstatus(c) == CONNECTION_OK)
        PQclear(PQexec(c, "rollback"));
    m_inTransaction = false;
}

// Needs begin, so that m_nextId starts from the counter. Each row becomes one COPY line in the
// column order of flush's statement, and nothing reaches the server until the buffer reaches 4 MiB
// or another statement runs.
void ServerList::insert(const ItemView &item)
{
    m_copyBuffer.append(QByteArray::number(m_nextId++));
    const QStringView *texts[] = { &item.kod, &item.kods, &item.nazev };
    for (const QStringView *text : texts) {
        m_copyBuffer.append('\t');
        appendCopyText(m_copyBuffer, *text);
    }
    m_copyBuffer.append('\t');
    if (item.cena)
        m_copyBuffer.append(QByteArray::number(std::round(*item.cena * 100.0) / 100.0, 'f', 2));
    else
        m_copyBuffer.append("\\N", 2);
    const QStringView *more[] = { &item.text1, &item.text2, &item.text3, &item.text4, &item.text5 };
    for (const QStringView *text : more) {
        m_copyBuffer.append('\t');
        appendCopyText(m_copyBuffer, *text);
    }
    m_copyBuffer.append('\n');
    if (m_copyBuffer.size() >= 4 * 1024 * 1024)
        flush();
}

// The buffer is moved out before sending, so it is empty even when the send fails. Every result is
// read until none is left, as libpq needs before the next command, and the first error is kept.
void ServerList::flush()
{
    if (m_copyBuffer.isEmpty())
        return;
    PGconn *c = conn();
    const QByteArray rows = std::move(m_copyBuffer);
    m_copyBuffer = QByteArray();
    PGresult *start = PQexec(c,
        "copy seznam(id,kod,kods,nazev,cena,text1,text2,text3,text4,text5) from stdin");
    const bool copying = PQresultStatus(start) == PGRES_COPY_IN;
    PQclear(start);
    if (!copying)
        fail(QString::fromUtf8(PQerrorMessage(c)));
    bool sent = PQputCopyData(c, rows.constData(), int(rows.size())) == 1;
    // When sending failed, the COPY is ended with an error message so the server aborts it.
    sent = PQputCopyEnd(c, sent ? nullptr : "send failed") == 1 && sent;
    QString error;
    while (PGresult *result = PQgetResult(c)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && error.isEmpty())
            error = QString::fromUtf8(PQresultErrorMessage(result));
        PQclear(result);
    }
    if (!sent && error.isEmpty())
        error = QString::fromUtf8(PQerrorMessage(c));
    if (!error.isEmpty())
        fail(error);
}

// Only the next id is reset; commit then stores last_id 0 unless rows were inserted after this.
void ServerList::deleteAll()
{
    runCommand("delete from seznam");
    m_nextId = 1;
}

// A null $11 saves without a check; otherwise only the row still at that version matches. Example:
// loaded at 3, another PC saved 4, no row matches, and nothing is returned. The same happens for a
// deleted row.
std::optional<int> ServerList::update(int id, const Item &item, std::optional<int> expectedVersion)
{
    ensureConnected();
    PGresult *result = run(
        "update seznam set kod=$1,kods=$2,nazev=$3,cena=$4,text1=$5,text2=$6,text3=$7,text4=$8,"
        "text5=$9,verze=verze+1 where id=$10 and ($11::integer is null or verze=$11) "
        "returning verze",
        { bound(item.kod), bound(item.kods), bound(item.nazev), bound(item.cena),
            bound(item.text1), bound(item.text2), bound(item.text3), bound(item.text4),
            bound(item.text5), QByteArray::number(id),
            expectedVersion ? QByteArray::number(*expectedVersion) : QByteArray() });
    std::optional<int> version;
    if (PQntuples(result) == 1)
        version = QByteArray(PQgetvalue(result, 0, 0)).toInt();
    PQclear(result);
    return version;
}

void ServerList::remove(int id)
{
    ensureConnected();
    runCommand("delete from seznam where id=$1", { QByteArray::number(id) });
}

int ServerList::count()
{
    ensureConnected();
    PGresult *result = run("select count(*) from seznam");
    const int rows = QByteArray(PQgetvalue(result, 0, 0)).toInt();
    PQclear(result);
    return rows;
}

std::optional<int> ServerList::rowVersion(int id)
{
    ensureConnected();
    PGresult *result = run("select verze from seznam where id=$1", { QByteArray::number(id) });
    std::optional<int> version;
    if (PQntuples(result) == 1)
        version = QByteArray(PQgetvalue(result, 0, 0)).toInt();
    PQclear(result);
    return version;
}

// The ids go as one array literal parameter, e.g. {5,7,9}. Result rows are matched by id, not by
// order, so a repeated id gets the same values twice, and a missing id gets a row of invalid
// values.
QVector<QVector<QVariant>> ServerList::rowsWithIds(
    const int *ids, qsizetype count, const QStringList &columns)
{
    QByteArray idArray = "{";
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            idArray.append(',');
        idArray.append(QByteArray::number(ids[i]));
    }
    idArray.append('}');
    // The column names are the program's own (the fields of seznam), never a user's text.
    const QByteArray sql
        = "select id," + columns.join(u',').toUtf8() + " from seznam where id = any($1::integer[])";
    PGresult *result = run(sql.constData(), { idArray });
    const int columnCount = int(columns.size());
    QHash<int, int> rowOfId;
    const int found = PQntuples(result);
    for (int r = 0; r < found; ++r)
        rowOfId.insert(QByteArray(PQgetvalue(result, r, 0)).toInt(), r);
    QVector<QVector<QVariant>> rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        QVector<QVariant> row(columnCount);
        const auto at = rowOfId.constFind(ids[i]);
        if (at != rowOfId.constEnd()) {
            for (int c = 0; c < columnCount; ++c) {
                // Field 0 of the result is id, so the requested columns start at 1.
                const int field = c + 1;
                // SQL NULL becomes a null QVariant of type QString.
                if (PQgetisnull(result, *at, field)) {
                    row[c] = QVariant(QMetaType::fromType<QString>());
                    continue;
                }
                const char *value = PQgetvalue(result, *at, field);
                const QString &name = columns.at(c);
                if (name == QLatin1String("id") || name == QLatin1String("verze"))
                    row[c] = QVariant(qlonglong(QByteArray(value).toLongLong()));
                else if (name == QLatin1String("cena"))
                    row[c] = QVariant(QByteArray(value).toDouble());
                else
                    row[c] = QVariant(QString::fromUtf8(value, PQgetlength(result, *at, field)));
            }
        }
        rows.append(std::move(row));
    }
    PQclear(result);
    return rows;
}

// Nothing happens inside a write transaction or an existing snapshot. Repeatable read makes every
// read see the state at the first read.
void ServerList::beginSnapshot()
{
    if (m_inTransaction || m_inSnapshot)
        return;
    ensureConnected();
    runCommand("begin isolation level repeatable read read only");
    m_inSnapshot = true;
}

void ServerList::endSnapshot()
{
    if (!m_inSnapshot)
        return;
    // The flag is cleared before the commit, so the store leaves the snapshot even when the
    // connection was lost.
    m_inSnapshot = false;
    if (PGconn *c = conn(); c && PQstatus(c) == CONNECTION_OK)
        PQclear(PQexec(c, "commit"));
}
