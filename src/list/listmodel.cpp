#include "listmodel.h"

#include "liststore.h"

#include <QCollator>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

constexpr int blockSize = 256;
constexpr int cachedBlocks = 64;

const QStringList &names()
{
    static const QStringList list
        = { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" };
    return list;
}

QString selectColumns()
{
    return names().join(QLatin1Char(','));
}

[[noreturn]] void fail(const QSqlQuery &query)
{
    throw StoreError::fromDatabase(query.lastError());
}

} // namespace

ListModel::ListModel(ListStore &store, QObject *parent)
    : QAbstractTableModel(parent)
    , m_store(store)
{ }

QStringList ListModel::fieldNames()
{
    return names();
}

QStringList ListModel::columnTitles()
{
    return { QStringLiteral("id"), QStringLiteral("kód"), QStringLiteral("kods"),
        QStringLiteral("název"), QStringLiteral("cena"), QStringLiteral("text1"),
        QStringLiteral("text2"), QStringLiteral("text3"), QStringLiteral("text4"),
        QStringLiteral("text5") };
}

void ListModel::reopen()
{
    QVector<int> ids;
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select id from seznam order by id")))
        fail(query);
    while (query.next())
        ids.append(query.value(0).toInt());

    beginResetModel();
    m_ids = std::move(ids);
    m_blocks.clear();
    m_blockAge.clear();
    m_sortOrder.clear();
    m_open = true;
    m_current = m_ids.isEmpty() ? -1 : 0;
    endResetModel();
    emit currentRowChanged(m_current);
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ItemField::Count);
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == ItemField::Id || index.column() == ItemField::Cena;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QVariant value = field(index.row(), index.column());
    if (value.isNull())
        return {};
    if (index.column() == ItemField::Cena)
        return QLocale().toString(value.toDouble(), 'f', 2);
    if (index.column() == ItemField::Text5 && role == Qt::DisplayRole) {
        // One grid line shows the lines of the memo side by side.
        QString text = value.toString();
        text.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    return value;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= ItemField::Count)
        return QAbstractTableModel::headerData(section, orientation, role);
    return columnTitles().at(section);
}

QVariant ListModel::field(int row, int position) const
{
    if (row < 0 || row >= m_ids.size() || position < 0 || position >= ItemField::Count)
        return {};
    if (position == ItemField::Id)
        return m_ids.at(row);
    return rowAt(row).at(position);
}

Item ListModel::item(int row) const
{
    auto text = [&](int position) {
        const QVariant v = field(row, position);
        return v.isNull() ? QString() : v.toString();
    };
    Item item;
    item.kod = text(ItemField::Kod);
    item.kods = text(ItemField::Kods);
    item.nazev = text(ItemField::Nazev);
    const QVariant price = field(row, ItemField::Cena);
    if (!price.isNull())
        item.cena = price.toDouble();
    item.text1 = text(ItemField::Text1);
    item.text2 = text(ItemField::Text2);
    item.text3 = text(ItemField::Text3);
    item.text4 = text(ItemField::Text4);
    item.text5 = text(ItemField::Text5);
    return item;
}

int ListModel::rowOfId(int id) const
{
    return int(m_ids.indexOf(id));
}

void ListModel::setCurrentRow(int row)
{
    if (m_ids.isEmpty())
        row = -1;
    else
        row = std::clamp(row, 0, int(m_ids.size()) - 1);
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

const ListModel::Row &ListModel::rowAt(int row) const
{
    const int block = row / blockSize;
    auto it = m_blocks.constFind(block);
    if (it == m_blocks.constEnd()) {
        loadBlock(block);
        it = m_blocks.constFind(block);
    }
    return it->at(row % blockSize);
}

void ListModel::loadBlock(int block) const
{
    const int first = block * blockSize;
    const int count = std::min<int>(blockSize, int(m_ids.size()) - first);

    QString placeholders;
    placeholders.reserve(count * 2);
    for (int i = 0; i < count; ++i)
        placeholders += i ? QStringLiteral(",?") : QStringLiteral("?");
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select %1 from seznam where id in (%2)")
                      .arg(selectColumns(), placeholders));
    for (int i = 0; i < count; ++i)
        query.addBindValue(m_ids.at(first + i));
    if (!query.exec())
        fail(query);

    QHash<int, Row> byId;
    byId.reserve(count);
    while (query.next()) {
        Row row(ItemField::Count);
        for (int f = 0; f < ItemField::Count; ++f)
            row[f] = query.value(f);
        byId.insert(row.at(0).toInt(), row);
    }

    QVector<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int id = m_ids.at(first + i);
        // A row deleted behind the view's back reads as empty until the next reopen.
        rows.append(byId.value(id, Row(ItemField::Count)));
    }

    if (m_blocks.size() >= cachedBlocks && !m_blockAge.isEmpty())
        m_blocks.remove(m_blockAge.takeFirst());
    m_blocks.insert(block, std::move(rows));
    m_blockAge.append(block);
}

void ListModel::sortBy(int position, bool ascending)
{
    if (position < 0 || position >= ItemField::Count)
        return;
    const QString name = names().at(position);

    struct Entry
    {
        int id;
        bool null;
        double number;
        QCollatorSortKey key;
    };
    QCollator collator;
    collator.setNumericMode(false);
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select id,%1 from seznam order by id").arg(name)))
        fail(query);
    const bool numeric = position == ItemField::Id || position == ItemField::Cena;
    std::vector<Entry> entries;
    entries.reserve(m_ids.size());
    while (query.next()) {
        const QVariant value = query.value(1);
        const bool null = value.isNull();
        entries.push_back({ query.value(0).toInt(), null, numeric && !null ? value.toDouble() : 0.0,
            collator.sortKey(numeric || null ? QString() : value.toString()) });
    }

    // Empty fields come first when ascending, as the rest of the order; ties keep stored order.
    auto less = [numeric](const Entry &a, const Entry &b) {
        if (a.null != b.null)
            return a.null;
        if (a.null)
            return false;
        if (numeric)
            return a.number < b.number;
        return a.key.compare(b.key) < 0;
    };
    if (ascending)
        std::stable_sort(entries.begin(), entries.end(), less);
    else
        std::stable_sort(entries.begin(), entries.end(),
            [&](const Entry &a, const Entry &b) { return less(b, a); });

    const int currentId = m_current >= 0 ? m_ids.at(m_current) : -1;
    beginResetModel();
    m_ids.clear();
    m_ids.reserve(int(entries.size()));
    for (const Entry &e : entries)
        m_ids.append(e.id);
    m_blocks.clear();
    m_blockAge.clear();
    m_sortOrder = name + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    m_current = currentId >= 0 ? rowOfId(currentId) : (m_ids.isEmpty() ? -1 : 0);
    endResetModel();
    emit currentRowChanged(m_current);
}
