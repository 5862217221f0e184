/*
 * A table model that keeps only the ids of the shown rows in m_ids and reads the other columns in
 * blocks of 256 rows, keeping at most 64 blocks. reopen() reads the ids, either all of them or
 * those from LabelHistory::changedItems, and resets the model. sortBy() reads one column for the
 * shown rows, sorts the ids in memory and resets again; refresh() runs reopen and then repeats the
 * remembered sort. data(), field() and item() go through rowAt(), which loads a missing block with
 * ListStore::rowsWithIds and drops the oldest loaded block. The current row is kept as an index
 * and announced through currentRowChanged after every reset.
 */
#include "listmodel.h"

#include "liststore.h"
#include "uitext.h"

#include <QCollator>
#include <QColor>
#include <QDir>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// At most 64 × 256 = 16,384 rows of values are held at a time.
constexpr int blockSize = 256;
constexpr int cachedBlocks = 64;

const QStringList &names()
{
    // field() indexes a block row by ItemField position, and each block is read with this column
    // list, so the order must match those positions.
    static const QStringList list
        = { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" };
    return list;
}

// Sorting and number format are Czech whatever the system's locale is: the list is a Czech shop's.
const QLocale &czech()
{
    static const QLocale locale(QLocale::Czech, QLocale::Czechia);
    return locale;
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

void ListModel::checkFields() const
{
    // columnNames() returns lowercase names and is empty when seznam does not exist. That case is
    // reported as a missing table rather than as every field missing.
    const QStringList present = m_store.columnNames();
    QStringList missing;
    for (const QString &name : names())
        if (!present.contains(name))
            missing << name;
    if (present.isEmpty())
        throw StoreError(uiText("store.noTable")
                             .arg(m_store.location()));
    if (!missing.isEmpty())
        throw StoreError(
            uiText("store.missingFields")
                .arg(m_store.location(), missing.join(QStringLiteral(", "))));
}

void ListModel::refresh()
{
    // Copied because reopen() clears m_sortOrder.
    const QString order = m_sortOrder;
    reopen();
    // For "nazev DESC" the first word gives position 3 and the ending picks descending. A name not
    // in names() gives -1, and the list then stays in stored order.
    const int position = int(names().indexOf(order.section(QLatin1Char(' '), 0, 0)));
    if (!order.isEmpty() && position >= 0)
        sortBy(position, order.endsWith(QLatin1String(" ASC")));
}

void ListModel::reopen()
{
    // With the store closed the grid is emptied first, so it shows no stale rows, and then the
    // failure is thrown.
    if (!m_store.isOpen()) {
        beginResetModel();
        m_ids.clear();
        m_blocks.clear();
        m_blockAge.clear();
        m_open = false;
        m_current = -1;
        endResetModel();
        throw StoreError(uiText("server.listUnavailable"));
    }
    m_store.ensureConnected();
    checkFields();
    QVector<int> ids;
    QHash<int, ChangedItem> changes;
    // In changed-only mode the ids come in id order from changedItems, and each change is kept by
    // id for changeMark and the counts.
    if (m_changedOnly) {
        const QVector<ChangedItem> changed = LabelHistory(m_store).changedItems(m_comparedTexts);
        ids.reserve(changed.size());
        changes.reserve(changed.size());
        for (const ChangedItem &item : changed) {
            ids.append(item.id);
            changes.insert(item.id, item);
        }
    } else {
        QSqlQuery query(m_store.database());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("select id from seznam order by id")))
            throw m_store.errorOf(query.lastError());
        while (query.next())
            ids.append(query.value(0).toInt());
    }

    // The ids are read completely before the reset, so a failed read throws and leaves the old
    // view intact.
    beginResetModel();
    m_ids = std::move(ids);
    m_changes = std::move(changes);
    m_blocks.clear();
    m_blockAge.clear();
    m_sortOrder.clear();
    m_open = true;
    // Cleared so that the grid reads from the database again after an earlier failure.
    m_readFailed = false;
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
    // In changed-only mode the background of every column and the cena column come from
    // changeMark. When it has nothing for the row, the normal value follows.
    if (m_changedOnly && (role == Qt::BackgroundRole || index.column() == ItemField::Cena)) {
        if (const QVariant mark = changeMark(index.row(), role); mark.isValid())
            return mark;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    QVariant value;
    if (index.column() == ItemField::Id) {
        value = m_ids.value(index.row());
    } else {
        // After a failed read the grid shows empty rows instead of asking the database again on
        // every paint; the next reopen tries again.
        const int block = index.row() / blockSize;
        if (m_readFailed && !m_blocks.contains(block))
            return {};
        // field() may load a block and throw. The error is reported through readFailed, and
        // m_readFailed then limits later paints to blocks already held.
        try {
            value = field(index.row(), index.column());
        } catch (const StoreError &error) {
            m_readFailed = true;
            emit readFailed(error.text());
            return {};
        }
    }
    if (value.isNull())
        return {};
    if (index.column() == ItemField::Id)
        return QString::number(value.toInt()); // an id is a name, not an amount: no digit groups
    if (index.column() == ItemField::Cena)
        return czech().toString(value.toDouble(), 'f', 2);
    if (index.column() == ItemField::Text5 && role == Qt::DisplayRole) {
        // One grid line shows the lines of the memo side by side.
        QString text = value.toString();
        // \r\n is replaced first, so a Windows line end becomes one space, not two.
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
    return m_titles.at(section);
}

bool ListModel::setHeaderData(
    int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= ItemField::Count)
        return false;
    // Indexed by section after the range check above, so m_titles keeps its ItemField::Count
    // entries.
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

QVariant ListModel::field(int row, int position) const
{
    // An out-of-range row or position gives a null QVariant instead of throwing. The id comes from
    // m_ids without reading the database.
    if (row < 0 || row >= m_ids.size() || position < 0 || position >= ItemField::Count)
        return {};
    if (position == ItemField::Id)
        return m_ids.at(row);
    return rowAt(row).at(position);
}

Item ListModel::item(int row) const
{
    // Each field goes through rowAt, so the row's block is read at most once for all fields. NULL
    // texts become null QStrings, and a NULL cena leaves cena unset.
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

QVariant ListModel::changeMark(int row, int role) const
{
    const ChangedItem *change = changeAt(row);
    if (!change)
        return {};
    if (role == Qt::BackgroundRole)
        return QColor(change->isNew ? 0xE2F4DC : 0xFFF3C4); // new: green, changed: yellow
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // now is formatted like the grid cell, and the old price is formatted the same way below, so
    // the two compare as text: 12.0 and 12.00 both give 12,00.
    const QVariant price = field(row, ItemField::Cena);
    const QString now = price.isNull() ? QString() : czech().toString(price.toDouble(), 'f', 2);
    if (change->noCode)
        return role == Qt::DisplayRole ? uiText("changed.noCodeMark").arg(now)
                                       : uiText("changed.noCodeTip");
    if (change->isNew)
        return role == Qt::DisplayRole ? uiText("changed.newMark").arg(now)
                                       : uiText("changed.newTip");
    const QString before
        = change->oldPrice ? czech().toString(*change->oldPrice, 'f', 2) : QString();
    // Equal at two decimals, so the row was listed for its name or a compared text; only the
    // current price is shown.
    if (before == now)
        return role == Qt::DisplayRole ? QVariant(now) : QVariant(uiText("changed.otherTip"));
    return uiText(role == Qt::DisplayRole ? "changed.priceMark" : "changed.priceTip")
        .arg(before, now);
}

const ChangedItem *ListModel::changeAt(int row) const
{
    if (!m_changedOnly || row < 0 || row >= m_ids.size())
        return nullptr;
    // m_changes is keyed by id, not by row, so the mark follows its row through sorting.
    const auto found = m_changes.constFind(m_ids.at(row));
    return found == m_changes.constEnd() ? nullptr : &*found;
}

int ListModel::newCount() const
{
    // Counted over m_changes, which is empty outside changed-only mode, so both counts are then 0.
    return int(std::count_if(m_changes.cbegin(), m_changes.cend(),
        [](const ChangedItem &change) { return change.isNew; }));
}

int ListModel::noCodeCount() const
{
    return int(std::count_if(m_changes.cbegin(), m_changes.cend(),
        [](const ChangedItem &change) { return change.noCode; }));
}

void ListModel::setChangedOnly(bool on, int comparedTexts)
{
    // The mode and the text mask are stored before reopen(), which may throw; the next reopen then
    // uses them.
    m_changedOnly = on;
    m_comparedTexts = comparedTexts;
    if (!on)
        m_changes.clear();
    reopen();
}

int ListModel::rowOfId(int id) const
{
    // A linear search over m_ids; -1 when the id is not shown.
    return int(m_ids.indexOf(id));
}

void ListModel::setCurrentRow(int row)
{
    // The row is clamped into range: -5 becomes 0, and 1000 in a list of 10 becomes 9. No signal
    // is sent when the row stays the same.
    if (m_ids.isEmpty())
        row = -1;
    else
        row = std::clamp(row, 0, int(m_ids.size()) - 1);
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

ListModel::Row ListModel::rowAt(int row) const
{
    // Row 600 lies in block 2 at offset 600 − 512 = 88.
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
    // The last block can be short: with 1000 ids, block 3 covers rows 768 to 999, so count is 232.
    const int count = std::min<int>(blockSize, int(m_ids.size()) - first);

    // A row deleted behind the view's back reads as empty until the next reopen.
    QVector<Row> rows = m_store.rowsWithIds(m_ids.constData() + first, count, names());

    // Blocks are evicted in load order, not by use, so the oldest loaded block goes even if it was
    // read a moment ago.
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

    QCollator collator(czech());
    // Case-insensitive Czech collation without numeric mode, so A10 sorts before A9.
    collator.setNumericMode(false);
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    // name is one of the fixed entries of names(), reached only after the range check above.
    if (!query.exec(QStringLiteral("select id,%1 from seznam order by id").arg(name)))
        throw m_store.errorOf(query.lastError());
    const bool numeric = position == ItemField::Id || position == ItemField::Cena;
    // Sort keys are made once per row (and once per run of equal texts, as copies of an item
    // stand next to each other); the sort then moves only row numbers.
    QVector<int> ids;
    std::vector<char> nulls;
    std::vector<double> numbers;
    std::vector<QCollatorSortKey> keys;
    ids.reserve(m_ids.size());
    QString previousText;
    while (query.next()) {
        // Only the rows shown are sorted: the changed ones while they alone show.
        if (m_changedOnly && !m_changes.contains(query.value(0).toInt()))
            continue;
        const QVariant value = query.value(1);
        const bool null = value.isNull();
        ids.append(query.value(0).toInt());
        nulls.push_back(null);
        if (numeric) {
            numbers.push_back(null ? 0.0 : value.toDouble());
        } else {
            const QString text = null ? QString() : value.toString();
            if (keys.empty() || text != previousText)
                keys.push_back(collator.sortKey(text));
            else
                keys.push_back(keys.back());
            previousText = text;
        }
    }

    // Empty fields come first when ascending, as the rest of the order; ties keep stored order.
    const auto compare = [&](int a, int b) {
        // NULL orders before any value. Ascending compares (a, b), which puts NULLs first;
        // descending compares (b, a), which puts them last.
        if (nulls[a] != nulls[b])
            return nulls[a] ? -1 : 1;
        if (nulls[a])
            return 0;
        if (numeric)
            return numbers[a] < numbers[b] ? -1 : (numbers[b] < numbers[a] ? 1 : 0);
        return keys[size_t(a)].compare(keys[size_t(b)]);
    };
    std::vector<int> order(size_t(ids.size()));
    std::iota(order.begin(), order.end(), 0);
    // The sort moves positions 0…n−1 of ids. Equal keys fall back to position, which is id order,
    // so ties keep stored order in both directions.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = ascending ? compare(a, b) : compare(b, a);
        return c != 0 ? c < 0 : a < b;
    });

    // The current row is remembered by id and found again after the reorder. An id that is no
    // longer among the rows read gives -1 from rowOfId.
    const int currentId = m_current >= 0 ? m_ids.at(m_current) : -1;
    beginResetModel();
    m_ids.clear();
    m_ids.reserve(ids.size());
    for (int index : order)
        m_ids.append(ids.at(index));
    m_blocks.clear();
    m_blockAge.clear();
    m_sortOrder = name + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    m_current = currentId >= 0 ? rowOfId(currentId) : (m_ids.isEmpty() ? -1 : 0);
    endResetModel();
    emit currentRowChanged(m_current);
}
