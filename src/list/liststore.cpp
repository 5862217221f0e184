/*
 * Opens and writes the list seznam, either in a local SQLite file through Qt SQL and the sqlite3
 * API, or through a ServerList to which most calls pass when m_server is set. Opening a local file
 * checks its header and reads sqlite_master before the connection is kept. Writes first check
 * lengths and the price range, and store lone UTF-16 surrogate halves as U+FFFD. Local bulk
 * inserts use one persistent sqlite3 statement bound from a reused UTF-8 buffer. m_batchDepth
 * tracks the open batch or import: nested batches join the outer one, while an import refuses to
 * start inside one.
 */
#include "liststore.h"

#include "serverlist.h"
#include "uitext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QUuid>

#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace {

// bindItem binds these placeholders by position 0…8, so the column order here must stay as it is;
// the raw insert numbers them 1…9.
const char *const insertStatement
    = "insert into seznam(kod,kods,nazev,cena,text1,text2,text3,text4,text5) "
      "values(:pkod,:pkods,:pnazev,:pcena,:ptext1,:ptext2,:ptext3,:ptext4,:ptext5)";
// updateItem binds :pid as position 9, the tenth placeholder.
const char *const updateStatement
    = "update seznam set kod=:pkod,kods=:pkods,nazev=:pnazev,cena=:pcena,text1=:ptext1,"
      "text2=:ptext2,text3=:ptext3,text4=:ptext4,text5=:ptext5 where id=:pid";

// The table keeps the lengths itself too, so no writer can store a text that is too long.
const char *const createStatement = "create table seznam("
                                    "id integer primary key autoincrement,"
                                    "kod varchar(50) check(length(kod)<=50),"
                                    "kods varchar(50) check(length(kods)<=50),"
                                    "nazev varchar(100) check(length(nazev)<=100),"
                                    "cena decimal(10,2) check(cena is null or abs(cena)<100000000),"
                                    "text1 varchar(255) check(length(text1)<=255),"
                                    "text2 varchar(255) check(length(text2)<=255),"
                                    "text3 varchar(255) check(length(text3)<=255),"
                                    "text4 varchar(255) check(length(text4)<=255),"
                                    " text5 text)";

// The first 16 bytes of an SQLite 3 file; the explicit length keeps the closing zero byte.
const QByteArray sqliteHeader("SQLite format 3\0", 16);

// The largest price the field holds: ten digits, two of them after the point.
constexpr double priceLimit = 100000000.0;

// A half of a UTF-16 surrogate pair without its other half (from a damaged UTF-16 file) would
// reach the database as bytes that are not UTF-8, and every program reading the row afterwards
// fails on it; it is stored as U+FFFD, the replacement character, instead.
bool hasSurrogate(QStringView text)
{
    // (c & 0xF800) == 0xD800 holds exactly for 0xD800 to 0xDFFF, both halves of a pair. A text
    // with a valid pair therefore also takes the slow path below, which keeps the pair.
    const char16_t *const begin = text.utf16();
    return std::any_of(
        begin, begin + text.size(), [](char16_t c) { return (c & 0xF800) == 0xD800; });
}

QString withoutLoneSurrogates(const QString &text)
{
    // Nearly every text has no surrogate at all: found out by one quick look.
    if (!hasSurrogate(text))
        return text;
    // result stays null until the first lone half; a text with only valid pairs is returned as it
    // was.
    QString result;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        bool lone = false;
        if (c.isHighSurrogate()) {
            if (i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                // Pairs before the first lone half are not appended here, because text.left(i)
                // copies them later.
                if (!result.isNull())
                    result.append(c).append(text.at(i + 1));
                ++i;
                continue;
            }
            lone = true;
        } else if (c.isLowSurrogate()) {
            lone = true;
        }
        // "ab", then a lone 0xD800, then "c" gives result "ab", then U+FFFD is appended, then "c".
        if (lone && result.isNull())
            result = text.left(i); // the first lone half: copy what came before it
        if (!result.isNull())
            result.append(lone ? QChar(QChar::ReplacementCharacter) : c);
    }
    return result.isNull() ? text : result;
}

QVariant textValue(const QString &text)
{
    // A null QString is bound as a typed NULL, so the column gets NULL, while an empty one is
    // stored as empty text.
    if (text.isNull())
        return QVariant(QMetaType::fromType<QString>());
    return withoutLoneSurrogates(text);
}

// The field as the grid's column title names it, in the current language.
QString fieldTitle(int position)
{
    return uiText(QStringLiteral("DBGrid1.column%1").arg(position));
}

void checkLength(QStringView value, int position)
{
    // maxLength is 0 for id, cena and text5, which leaves them out; the message quotes at most the
    // first 30 units of the value.
    const int limit = ListStore::maxLength(position);
    if (limit > 0 && value.size() > limit)
        throw StoreError(
            uiText("store.textTooLong")
                .arg(fieldTitle(position))
                .arg(value.size())
                .arg(limit)
                .arg(value.left(30)));
}

} // namespace

StoreError StoreError::fromDatabase(const QSqlError &error)
{
    // The driver's own message is preferred, with the whole error text as fallback.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    // The causes a user can do something about, said in the program's words; the database's own
    // text follows for whoever has to look deeper.
    const char *cause = nullptr;
    // The low byte of an SQLite extended code is its primary code, so the extended code 5 + 256 =
    // 261 still reads as busy. A code that is not a number gives 0 and the plain message.
    switch (error.nativeErrorCode().toInt() & 0xFF) {
    case 5: // busy
    case 6: // locked
        cause = "store.busy";
        break;
    case 8: // read-only
        cause = "store.readOnly";
        break;
    case 10: // input/output error
    case 13: // full
        cause = "store.full";
        break;
    case 14: // cannot open
        cause = "store.cannotOpen";
        break;
    case 11: // corrupt
    case 26: // not a database
        cause = "store.corrupt";
        break;
    default:
        break;
    }
    return StoreError(cause ? uiText("store.errorWithCause").arg(uiText(cause), text)
                            : uiText("store.error").arg(text));
}

namespace {

QString databaseErrorText(const QSqlError &error)
{
    return StoreError::fromDatabase(error).text();
}

} // namespace

ListStore::ListStore(const QString &connectionName)
    : m_connectionName(connectionName)
{ }

ListStore::~ListStore()
{
    close();
}

QString ListStore::databasePath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("lemmik.mdb"));
}

int ListStore::maxLength(int fieldPosition)
{
    // 0 means no limit; the other values match the varchar sizes in createStatement.
    switch (fieldPosition) {
    case ItemField::Kod:
    case ItemField::Kods:
        return 50;
    case ItemField::Nazev:
        return 100;
    case ItemField::Text1:
    case ItemField::Text2:
    case ItemField::Text3:
    case ItemField::Text4:
        return 255;
    default:
        return 0;
    }
}

QString ListStore::vytvordatabazi(const QString &path)
{
    // A unique connection name, so creating the file never touches the store's own connection.
    const QString name
        = QStringLiteral("lemmik-create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = databaseErrorText(db.lastError());
        } else {
            // Writing the header makes the file a database at once instead of an empty file.
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("pragma user_version=1")))
                error = databaseErrorText(query.lastError());
        }
        // db is destroyed at the end of the block, before removeDatabase, so no handle on the
        // connection is left.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The path must be a file and not an empty one. An empty file is removed, so the next
    // openProgramDatabase creates it again instead of connecting to it.
    if (error.isEmpty() && !QFileInfo(path).isFile())
        error = uiText("store.notCreated").arg(QDir::toNativeSeparators(path));
    if (error.isEmpty() && QFileInfo(path).size() == 0) {
        QFile::remove(path);
        error = uiText("store.notWritten").arg(QDir::toNativeSeparators(path));
    }
    return error;
}

void ListStore::connect(const QString &path)
{
    // The previous connection, local or server, is closed even if this call then fails.
    close();

    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw StoreError(uiText("store.cannotRead")
                                 .arg(QDir::toNativeSeparators(path), file.errorString()));
        const QByteArray head = file.read(16);
        file.close();
        // An empty file passes, since SQLite takes it as a new database. Anything else must start
        // with the 16-byte header, so a text file given this name is refused before SQLite opens
        // it.
        if (!head.isEmpty() && head != sqliteHeader)
            throw StoreError(uiText("store.notADatabase")
                    .arg(QDir::toNativeSeparators(path)));
    }

    QString error;
    {
        // Every handle on the connection is gone at the end of this block, so a refused file
        // closes the connection cleanly (no "connection still in use" behind the message).
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        // A statement waits up to 3000 ms for a lock held by another program before it fails as
        // busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        if (!db.open()) {
            error = databaseErrorText(db.lastError());
        } else {
            // Opening is lazy; reading the schema proves the file is a sound database.
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")))
                error = databaseErrorText(probe.lastError());
        }
    }
    if (!error.isEmpty()) {
        // close() removes the connection made above, so isOpen() is false afterwards.
        close();
        throw StoreError(error);
    }
    // Set only after the file proved sound; location() shows this path.
    m_path = path;
}

bool ListStore::isOpen() const
{
    if (m_server)
        return database().isOpen();
    // Locally the connection name must still exist, because close() removes it.
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

void ListStore::close()
{
    sqlite3_finalize(m_insert); // a statement left open would keep the file from closing
    m_insert = nullptr;
    // A server store holds no local connection of its own, so resetting the ServerList ends
    // everything.
    if (m_server) {
        m_server.reset(); // closes and removes its connection
        m_path.clear();
        return;
    }
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_path.clear();
}

QSqlDatabase ListStore::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void ListStore::connectServer(const ServerSettings &settings)
{
    close();
    m_server = std::make_unique<ServerList>(m_connectionName, settings);
}

ServerSettings ListStore::serverSettings() const
{
    return m_server ? m_server->settings() : ServerSettings();
}

QString ListStore::location() const
{
    return m_server ? m_server->settings().displayName() : QDir::toNativeSeparators(m_path);
}

bool ListStore::serverAvailable()
{
#ifdef LEMMIK_WITH_POSTGRESQL
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
#else
    return false;
#endif
}

QString ListStore::serverUnavailableText()
{
    return uiText("server.notInThisBuild");
}

QStringList ListStore::columnNames() const
{
    // record() gives no fields for a missing table, so an empty result means seznam is absent.
    const QSqlRecord record = database().record(QStringLiteral("seznam"));
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    return names;
}

StoreError ListStore::errorOf(const QSqlError &error) const
{
    if (!m_server)
        return StoreError::fromDatabase(error);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    // A lost connection gets serverErrorText; other errors name the server, followed by the
    // database text with its whitespace collapsed.
    if (m_server->connectionLost())
        return StoreError(
            serverErrorText(m_server->settings(), QStringLiteral("no connection to the server: ") + text));
    return StoreError(uiText("server.databaseError")
                          .arg(m_server->settings().displayName(), text.simplified()));
}

void ListStore::ensureConnected()
{
    // Runs only outside a server transaction; the local file needs nothing here.
    if (m_server && !m_server->inTransaction())
        m_server->ensureConnected();
}

void ListStore::watchOtherChanges(QObject *context, const std::function<void()> &onChange)
{
    if (m_server)
        m_server->watchOtherChanges(context, onChange);
}

ListStore::ReadSnapshot::ReadSnapshot(ListStore &store)
    : m_store(store)
{
    // The snapshot spans the object's lifetime, so it must outlive every read meant to be
    // consistent; locally it does nothing.
    if (m_store.m_server)
        m_store.m_server->beginSnapshot();
}

ListStore::ReadSnapshot::~ReadSnapshot()
{
    if (m_store.m_server)
        m_store.m_server->endSnapshot();
}

std::optional<int> ListStore::rowVersion(int id)
{
    if (!m_server)
        return std::nullopt;
    return m_server->rowVersion(id);
}

bool ListStore::updateItemIfUnchanged(int id, const Item &item, std::optional<int> &version)
{
    // Locally there is no row version: the update is made unconditionally and counts as saved. On
    // the server, nullopt from update returns false and leaves version unchanged; otherwise
    // version takes the saved value for the next call.
    if (!m_server) {
        updateItem(id, item);
        return true;
    }
    checkItem(item);
    const std::optional<int> saved = m_server->update(id, item, version);
    if (!saved)
        return false;
    version = saved;
    return true;
}

bool ListStore::TableExists(const QString &tableName) const
{
    // Compared without regard to case, so SEZNAM matches seznam.
    const QStringList tables = database().tables(QSql::Tables);
    for (const QString &table : tables) {
        if (table.compare(tableName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void ListStore::createTable()
{
    if (m_server)
        return; // made with the other tables of the server list when it connected
    QSqlQuery query(database());
    if (!query.exec(QString::fromLatin1(createStatement)))
        throw StoreError(databaseErrorText(query.lastError()));
}

void ListStore::openProgramDatabase(const QString &programFolder)
{
    const QString path = databasePath(programFolder);
    // Only a missing file is created; an existing one, even an empty one, goes straight to
    // connect.
    if (!QFileInfo::exists(path)) {
        const QString error = vytvordatabazi(path);
        if (!error.isEmpty())
            throw StoreError(error);
    }
    connect(path);
    // A new file gets seznam here; historie is made later by LabelHistory when it is first
    // written.
    if (!TableExists(QStringLiteral("seznam")))
        createTable();
}

void ListStore::exec(QSqlQuery &query) const
{
    if (!query.exec())
        throw StoreError(databaseErrorText(query.lastError()));
}

void ListStore::checkItem(const ItemView &item)
{
    checkLength(item.kod, ItemField::Kod);
    checkLength(item.kods, ItemField::Kods);
    checkLength(item.nazev, ItemField::Nazev);
    checkLength(item.text1, ItemField::Text1);
    checkLength(item.text2, ItemField::Text2);
    checkLength(item.text3, ItemField::Text3);
    checkLength(item.text4, ItemField::Text4);
    if (item.cena) {
        // Rounded to cents before the check, as it is stored: 99999999.996 rounds to 100000000.00
        // and is refused. NaN and infinity fail isfinite.
        const double rounded = std::round(*item.cena * 100.0) / 100.0;
        if (!std::isfinite(rounded) || std::fabs(rounded) >= priceLimit)
            throw StoreError(uiText("store.priceTooLarge")
                    .arg(*item.cena, 0, 'f', 2));
    }
}

void ListStore::bindItem(QSqlQuery &query, const Item &item) const
{
    checkItem(item);
    // A typed NULL double when cena is unset, so the column gets NULL rather than 0.
    QVariant price(QMetaType::fromType<double>());
    if (item.cena)
        price = std::round(*item.cena * 100.0) / 100.0;

    // By position (:pkod is 0 … :ptext5 is 8): looking the names up costs more than the insert
    // itself when a big import binds 100,000 rows.
    query.bindValue(0, textValue(item.kod));
    query.bindValue(1, textValue(item.kods));
    query.bindValue(2, textValue(item.nazev));
    query.bindValue(3, price);
    query.bindValue(4, textValue(item.text1));
    query.bindValue(5, textValue(item.text2));
    query.bindValue(6, textValue(item.text3));
    query.bindValue(7, textValue(item.text4));
    query.bindValue(8, textValue(item.text5));
}

sqlite3 *ListStore::handle() const
{
    // Only the QSQLITE driver hands out a sqlite3*; for any other driver the type name differs and
    // nullptr is returned.
    const QVariant handle = database().driver() ? database().driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

namespace {

StoreError sqliteError(sqlite3 *db)
{
    // The extended code is passed as the native code, so fromDatabase maps it like an error from
    // Qt SQL.
    return StoreError::fromDatabase(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)),
        QSqlError::StatementError, QString::number(sqlite3_extended_errcode(db))));
}

} // namespace

void ListStore::prepareInsert()
{
    sqlite3 *db = handle();
    if (!db)
        throw StoreError(uiText("store.notOpen"));
    // Flagged for long reuse: the statement stays prepared across rows and imports until close()
    // finalizes it.
    if (sqlite3_prepare_v3(db, insertStatement, -1, SQLITE_PREPARE_PERSISTENT, &m_insert, nullptr)
        != SQLITE_OK) {
        m_insert = nullptr;
        throw sqliteError(db);
    }
}

void ListStore::insertItem(const ItemView &item)
{
    checkItem(item);
    if (m_server) {
        // Each server insert runs in batch(), which joins an import's transaction when one is open
        // and otherwise commits that single row.
        batch([&] { m_server->insert(item); });
        ++m_insertedRows;
        return;
    }
    if (!m_insert)
        prepareInsert();
    const QStringView *texts[] = { &item.kod, &item.kods, &item.nazev, &item.text1, &item.text2,
        &item.text3, &item.text4, &item.text5 };
    constexpr int parameters[] = { 1, 2, 3, 5, 6, 7, 8, 9 }; // :pcena is 4

    // The UTF-8 of all texts one after the other in one buffer kept from row to row.
    qsizetype room = 0;
    // UTF-8 needs at most 3 bytes per UTF-16 unit (a pair of two units becomes 4 bytes), so size ×
    // 3 is always enough: texts of 10 and 20 units reserve 90 bytes.
    for (const QStringView *text : texts)
        room += text->size() * 3;
    // The buffer only grows, so after the largest row no further allocation happens.
    if (m_rowText.size() < room)
        m_rowText.resize(room);
    QStringEncoder utf8(QStringEncoder::Utf8);
    char *out = m_rowText.data();
    for (int i = 0; i < 8; ++i) {
        const QStringView text = *texts[i];
        // A null view binds NULL; an empty but non-null view is stored as empty text.
        if (text.isNull()) {
            sqlite3_bind_null(m_insert, parameters[i]);
            continue;
        }
        char *start = out;
        // appendToBuffer returns the end of what it wrote, so out advances and every text gets its
        // own slice of the buffer.
        out = hasSurrogate(text) ? utf8.appendToBuffer(out, withoutLoneSurrogates(text.toString()))
                                 : utf8.appendToBuffer(out, text);
        // With SQLITE_STATIC SQLite does not copy the bytes. m_rowText must therefore not be
        // resized between binding and sqlite3_step, which is why all the room is made before this
        // loop.
        sqlite3_bind_text(m_insert, parameters[i], start, int(out - start), SQLITE_STATIC);
    }
    if (item.cena)
        sqlite3_bind_double(m_insert, 4, std::round(*item.cena * 100.0) / 100.0);
    else
        sqlite3_bind_null(m_insert, 4);

    if (sqlite3_step(m_insert) != SQLITE_DONE) {
        // Read before the reset, so the message belongs to the failed step.
        const StoreError error = sqliteError(handle());
        sqlite3_reset(m_insert);
        throw error;
    }
    // The reset readies the statement for the next row; the old bindings stay but are all
    // overwritten then.
    sqlite3_reset(m_insert);
    ++m_insertedRows;
}

void ListStore::updateItem(int id, const Item &item)
{
    requireOpen();
    if (m_server) {
        checkItem(item);
        m_server->update(id, item, std::nullopt);
        return;
    }
    QSqlQuery query(database());
    if (!query.prepare(QString::fromLatin1(updateStatement)))
        throw StoreError(databaseErrorText(query.lastError()));
    bindItem(query, item);
    query.bindValue(9, id); // :pid
    exec(query);
}

void ListStore::deleteItem(int id)
{
    requireOpen();
    if (m_server) {
        m_server->remove(id);
        return;
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("delete from seznam where id=:pid"));
    // Bound by name here, unlike the position binding of bindItem.
    query.bindValue(QStringLiteral(":pid"), id);
    exec(query);
}

void ListStore::deleteAllRows()
{
    if (m_server) {
        m_server->deleteAll();
        return;
    }
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("delete from seznam")))
        throw StoreError(databaseErrorText(query.lastError()));
    // The id counter starts again at 1.
    if (!query.exec(QStringLiteral("delete from sqlite_sequence where name='seznam'")))
        throw StoreError(databaseErrorText(query.lastError()));
}

void ListStore::clearAll()
{
    // Both deletes run in one transaction, or join the outer one when called inside a batch.
    batch([this] { deleteAllRows(); });
}

int ListStore::countRows() const
{
    requireOpen();
    if (m_server)
        return m_server->count();
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("select count(*) from seznam")) || !query.next())
        throw StoreError(databaseErrorText(query.lastError()));
    return query.value(0).toInt();
}

void ListStore::requireOpen() const
{
    // Checks only that a connection with this store's name exists, not that it is open.
    if (!QSqlDatabase::contains(m_connectionName))
        throw StoreError(uiText("server.listUnavailable"));
}

void ListStore::batch(const std::function<void()> &work)
{
    // Inside another batch or import the work just runs, and the outer level commits or keeps its
    // writes.
    if (m_batchDepth > 0) {
        work();
        return;
    }
    requireOpen();
    if (m_server) {
        m_server->begin();
        ++m_batchDepth;
        try {
            work();
        } catch (...) {
            --m_batchDepth;
            // What was written before the failure stays, as on the local file, unless the
            // server cannot take it any more (a lost connection rolls everything back).
            try {
                if (m_server->inTransaction())
                    m_server->commit();
            } catch (const StoreError &) {
            }
            throw;
        }
        --m_batchDepth;
        m_server->commit();
        return;
    }
    QSqlDatabase db = database();
    // The local path opens a transaction through the driver and raises m_batchDepth, so nested
    // batch() calls join it.
    if (!db.transaction())
        throw StoreError(databaseErrorText(db.lastError()));
    ++m_batchDepth;
    try {
        work();
    } catch (...) {
        --m_batchDepth;
        // The original exception goes on after the earlier writes are committed.
        db.commit(); // what was written before the failure stays
        throw;
    }
    --m_batchDepth;
    // A failed commit is rolled back, so the file is not left inside a transaction, and the
    // commit's own message is thrown.
    if (!db.commit()) {
        const QString text = databaseErrorText(db.lastError());
        db.rollback();
        throw StoreError(text);
    }
}

void ListStore::runStatement(const QString &statement)
{
    QSqlQuery query(database());
    if (!query.exec(statement))
        throw StoreError(databaseErrorText(query.lastError()));
}

void ListStore::importTransaction(bool replace, const std::function<void()> &work)
{
    // A plain import never refuses, so it always commits unless something throws.
    importTransactionUnlessRefused(replace, [&] {
        work();
        return true;
    });
}

bool ListStore::importTransactionUnlessRefused(bool replace, const std::function<bool()> &work)
{
    // SQLite cannot begin a transaction inside another, so an import inside a write is turned down
    // before anything is written.
    if (m_batchDepth > 0)
        throw StoreError(uiText("store.importInsideWrite"));
    requireOpen();
    if (m_server)
        return serverImportTransaction(replace, work);
    // "immediate": the write lock is taken now, not at the first insert, so another program
    // writing at the same moment makes this one wait (up to the busy timeout) rather than fail
    // half-way.
    runStatement(QStringLiteral("begin immediate"));
    // m_insertedRows is restored whenever the rows are rolled back, so it counts only rows that
    // stayed.
    const qint64 insertedBefore = m_insertedRows;
    const auto rollback = [&] {
        QSqlQuery query(database());
        query.exec(QStringLiteral("rollback"));
        m_insertedRows = insertedBefore;
    };
    ++m_batchDepth;
    bool keep = true;
    try {
        // The old rows are deleted inside the same transaction, so a failure or a refusal from
        // work brings them back.
        if (replace)
            deleteAllRows();
        keep = work();
    } catch (...) {
        --m_batchDepth;
        if (replace) {
            // A replacing import never keeps a part: the old list returns whole.
            rollback();
        } else {
            // Appending keeps what was written before the failure.
            QSqlQuery query(database());
            // If even the commit fails, everything is rolled back and the count is restored.
            if (!query.exec(QStringLiteral("commit")))
                rollback();
        }
        throw;
    }
    --m_batchDepth;
    // work returning false rolls back even an appending import and reports false.
    if (!keep) {
        rollback();
        return false;
    }
    QSqlQuery commit(database());
    if (!commit.exec(QStringLiteral("commit"))) {
        const QString text = databaseErrorText(commit.lastError());
        rollback();
        throw StoreError(text);
    }
    return true;
}

bool ListStore::serverImportTransaction(bool replace, const std::function<bool()> &work)
{
    // One transaction on the server: the other PCs see the old list until the commit, then the
    // whole new one.
    m_server->begin();
    const qint64 insertedBefore = m_insertedRows;
    const auto rollback = [&] {
        m_server->rollback();
        m_insertedRows = insertedBefore;
    };
    ++m_batchDepth;
    bool keep = true;
    try {
        if (replace)
            deleteAllRows();
        keep = work();
    } catch (...) {
        --m_batchDepth;
        // A transaction the server no longer holds can only be rolled back, even when appending.
        if (replace || !m_server->inTransaction()) {
            rollback();
        } else {
            try {
                m_server->commit(); // appending keeps what was written before the failure
            } catch (const StoreError &) {
                // The commit failed, so nothing was kept and the count goes back; the first
                // exception is the one rethrown.
                m_insertedRows = insertedBefore;
            }
        }
        throw;
    }
    --m_batchDepth;
    if (!keep) {
        rollback();
        return false;
    }
    try {
        m_server->commit();
    } catch (...) {
        m_insertedRows = insertedBefore;
        throw;
    }
    return true;
}

namespace {

// A column's value as the SQLite driver of Qt SQL gives it.
QVariant columnValue(sqlite3_stmt *statement, int column)
{
    // Mirrors Qt's SQLite driver: integers come as qlonglong, NULL as a null QString-typed
    // QVariant (so isNull() holds), and text is read as UTF-16, where bytes16/2 is the length in
    // units.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
            sqlite3_column_bytes(statement, column)));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default: {
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(statement, column));
        return QVariant(QString(text, sqlite3_column_bytes16(statement, column) / 2));
    }
    }
}

struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

} // namespace

QVector<QVector<QVariant>> ListStore::rowsWithIds(
    const int *ids, qsizetype count, const QStringList &columns) const
{
    if (m_server)
        return m_server->rowsWithIds(ids, count, columns);
    sqlite3 *db = handle();
    if (!db)
        throw StoreError(uiText("store.notOpen"));
    // The column names go straight into the statement text; the model passes its fixed names().
    const QByteArray sql = "select " + columns.join(u',').toUtf8() + " from seznam where id = ?";
    const int columnCount = int(columns.size());
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK)
        throw sqliteError(db);
    const std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(prepared);
    // All lookups in one read transaction: outside one, every lookup takes and gives back the
    // file's lock and reads its header again, system calls that cost more than the lookup.
    const bool ownTransaction = sqlite3_get_autocommit(db)
        && sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs both on return and on a throw from the loop. The statement is reset first so that
    // nothing is still reading when the transaction ends.
    const auto endTransaction = qScopeGuard([&] {
        if (ownTransaction) {
            sqlite3_reset(prepared);
            // Never leave it open: the next import would find a transaction it did not begin.
            if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
                sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        }
    });
    QVector<QVector<QVariant>> rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        sqlite3_bind_int64(prepared, 1, ids[i]);
        QVector<QVariant> row(columnCount);
        const int step = sqlite3_step(prepared);
        // An id without a row gives SQLITE_DONE and a row of empty values of the right width, so
        // positions in the block still match m_ids.
        if (step == SQLITE_ROW) {
            for (int c = 0; c < columnCount; ++c)
                row[c] = columnValue(prepared, c);
        } else if (step != SQLITE_DONE) {
            throw sqliteError(db);
        }
        // Reset before the next id is bound; a statement that is still stepping cannot be rebound.
        sqlite3_reset(prepared);
        rows.append(std::move(row));
    }
    return rows;
}
