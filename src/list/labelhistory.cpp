/*
 * Keeps the table historie, one row per kod with what its last label showed, and compares seznam
 * against it. record() copies rows of seznam into historie with an insert-select followed by an
 * upsert. On the local file each statement carries one id; on the server each carries a block of
 * ids. changedItems() runs a single left join that returns, per row, the id, a new flag, the old
 * cena and a no-code flag, and turns each result row into a ChangedItem. Every public method first
 * calls ensureConnected on the shared ListStore; record and clear make the table when it is
 * missing, while count and changedItems treat a missing table as an empty history.
 */
#include "labelhistory.h"

#include "liststore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <QStringList>

#include <algorithm>

namespace {

// The order here must match the ten select columns of both copy statements: eight columns from
// seznam, then the two bound values, the template name for sablona and the time for vytisknuto.
const char *const historyFields = "kod,nazev,cena,text1,text2,text3,text4,text5,sablona,vytisknuto";
// Since kod is the primary key, printing a code again overwrites its row instead of failing;
// excluded stands for the values the insert tried to write.
const char *const takeNewValues
    = " on conflict(kod) do update set nazev=excluded.nazev,cena=excluded.cena,"
      "text1=excluded.text1,text2=excluded.text2,text3=excluded.text3,text4=excluded.text4,"
      "text5=excluded.text5,sablona=excluded.sablona,vytisknuto=excluded.vytisknuto";

// The local file: one row at a time, in the order printed, so the last one of a code counts.
const char *const copyRowLocal
    = "select kod,nazev,cena,text1,text2,text3,text4,text5,?,? from seznam "
      "where id=? and trim(kod)<>''";

// The server: a block of rows per statement (a statement per row would wait for the network
// each time); one row per code, the last printed, as one statement may not update a row twice.
const char *const copyRowsServer
    = "select distinct on (s.kod) s.kod,s.nazev,s.cena,s.text1,s.text2,s.text3,"
      "s.text4,s.text5,?,? from unnest(?::integer[]) with ordinality as p(id,n) "
      "join seznam s on s.id=p.id where trim(s.kod)<>'' order by s.kod, p.n desc";

// Ids per server statement: 12,000 printed ids become three statements of 5000, 5000 and 2000 ids.
constexpr int serverBlock = 5000;

QString insertStatement(const char *select)
{
    // Gives "insert into historie(kod,…,vytisknuto) select … on conflict(kod) do update set …"; no
    // space is needed before the upsert clause because takeNewValues begins with one.
    return QStringLiteral("insert into historie(%1) %2%3")
        .arg(QLatin1String(historyFields), QLatin1String(select), QLatin1String(takeNewValues));
}

// Each text is compared only when its flag (a bound 1 or 0) asks for it.
const char *const changedStatement
    = "select s.id, case when h.kod is null then 1 else 0 end, h.cena, "
      "case when s.kod is null or trim(s.kod)='' then 1 else 0 end "
      "from seznam s left join historie h on h.kod=s.kod "
      "where s.kod is null or trim(s.kod)='' or h.kod is null "
      "or s.cena is distinct from h.cena "
      "or coalesce(s.nazev,'')<>coalesce(h.nazev,'') "
      "or (?=1 and coalesce(s.text1,'')<>coalesce(h.text1,'')) "
      "or (?=1 and coalesce(s.text2,'')<>coalesce(h.text2,'')) "
      "or (?=1 and coalesce(s.text3,'')<>coalesce(h.text3,'')) "
      "or (?=1 and coalesce(s.text4,'')<>coalesce(h.text4,'')) "
      "or (?=1 and coalesce(s.text5,'')<>coalesce(h.text5,'')) "
      "order by s.id";

// Without a history every row is new: no label has been printed from this database yet.
const char *const everyRowStatement
    = "select id, 1, null, case when kod is null or trim(kod)='' then 1 else 0 end "
      "from seznam order by id";

} // namespace

LabelHistory::LabelHistory(ListStore &store)
    : m_store(store)
{ }

// The columns mirror the text fields of seznam, but the table has no id and kod is its key.
// History therefore still matches rows after seznam is cleared and refilled, which starts its ids
// again at 1.
const char *LabelHistory::createStatement()
{
    return "create table historie("
           "kod varchar(50) primary key,"
           "nazev varchar(100),"
           "cena decimal(10,2),"
           "text1 varchar(255),"
           "text2 varchar(255),"
           "text3 varchar(255),"
           "text4 varchar(255),"
           "text5 text,"
           "sablona text,"
           "vytisknuto varchar(40))";
}

bool LabelHistory::tableExists() const
{
    // On the server the table is made with the other tables at connect, so the database is not
    // asked; only the local file can lack it.
    return m_store.isServer() || m_store.TableExists(QStringLiteral("historie"));
}

void LabelHistory::ensureTable()
{
    if (tableExists())
        return;
    // Runs only on a local file without historie, so record and clear work on a file that has none
    // yet.
    QSqlQuery query(m_store.database());
    if (!query.exec(QString::fromLatin1(createStatement())))
        throw m_store.errorOf(query.lastError());
}

void LabelHistory::record(
    const QVector<int> &ids, const QString &templateName, const QDateTime &when)
{
    m_store.ensureConnected();
    ensureTable();
    // Stored as ISO text of the form yyyy-MM-ddTHH:mm:ss, which fits the varchar(40) of
    // vytisknuto.
    const QString time = when.toString(Qt::ISODate);
    // All statements run in one batch. Ids are executed in the given order, so on the local file
    // the last print of a code is the last upsert and wins. An empty ids runs no statement but
    // still opens and commits the batch.
    m_store.batch([&] {
        QSqlQuery query(m_store.database());
        // Prepared once, then executed per id or per block; the store kind picks the select.
        if (!query.prepare(insertStatement(m_store.isServer() ? copyRowsServer : copyRowLocal)))
            throw m_store.errorOf(query.lastError());
        // Parameters 0 and 1 are the two ? in the select list; they stay bound across every exec
        // of the loop, and only parameter 2 changes.
        query.bindValue(0, templateName);
        query.bindValue(1, time);
        const qsizetype step = m_store.isServer() ? serverBlock : 1;
        // Locally step is 1, so each id gets its own exec. On the server first runs 0, 5000,
        // 10000…, and each block covers the ids from first up to min(size, first+5000).
        for (qsizetype first = 0; first < ids.size(); first += step) {
            if (m_store.isServer()) {
                QStringList block;
                for (qsizetype i = first; i < std::min(ids.size(), first + step); ++i)
                    block << QString::number(ids.at(i));
                // The ids become an array literal such as {12,7,12}, cast by ?::integer[]. With
                // ordinality numbers them 1, 2 and 3, so distinct on with p.n desc keeps the copy
                // at n=3, the last one printed of that kod.
                query.bindValue(2, QStringLiteral("{%1}").arg(block.join(u',')));
            } else {
                query.bindValue(2, ids.at(first));
            }
            if (!query.exec())
                throw m_store.errorOf(query.lastError());
        }
    });
}

void LabelHistory::clear()
{
    m_store.ensureConnected();
    // The table is made first so that the delete cannot fail on a file without historie.
    ensureTable();
    m_store.batch([&] {
        QSqlQuery query(m_store.database());
        if (!query.exec(QStringLiteral("delete from historie")))
            throw m_store.errorOf(query.lastError());
    });
}

int LabelHistory::count() const
{
    m_store.ensureConnected();
    // A missing table counts as an empty history; being const, count does not create it.
    if (!tableExists())
        return 0;
    QSqlQuery query(m_store.database());
    if (!query.exec(QStringLiteral("select count(*) from historie")) || !query.next())
        throw m_store.errorOf(query.lastError());
    return query.value(0).toInt();
}

QVector<ChangedItem> LabelHistory::changedItems(int comparedTexts) const
{
    m_store.ensureConnected();
    QSqlQuery query(m_store.database());
    // Rows are read once from first to last, so the driver need not keep earlier rows.
    query.setForwardOnly(true);
    if (tableExists()) {
        if (!query.prepare(QString::fromLatin1(changedStatement)))
            throw m_store.errorOf(query.lastError());
        // Binds the five ?=1 flags of changedStatement in order: i=0 is text1, tested with
        // bit(1)=1, and i=4 is text5, tested with bit(5)=16. With comparedTexts 5 (binary 00101)
        // only text1 and text3 are compared.
        for (int i = 0; i < 5; ++i)
            query.bindValue(i, (comparedTexts & ComparedTexts::bit(i + 1)) ? 1 : 0);
        if (!query.exec())
            throw m_store.errorOf(query.lastError());
    } else if (!query.exec(QString::fromLatin1(everyRowStatement))) {
        throw m_store.errorOf(query.lastError());
    }
    QVector<ChangedItem> changed;
    while (query.next()) {
        ChangedItem item;
        item.id = query.value(0).toInt();
        item.isNew = query.value(1).toInt() != 0;
        item.noCode = query.value(3).toInt() != 0;
        // A row whose kod is NULL or blank cannot be matched by the join, so it is reported as new
        // whatever column 1 says.
        item.isNew = item.isNew || item.noCode;
        const QVariant price = query.value(2);
        // oldPrice is set only for changed rows with a stored cena; new rows and a NULL old price
        // leave it empty.
        if (!item.isNew && !price.isNull())
            item.oldPrice = price.toDouble();
        changed.append(item);
    }
    return changed;
}
