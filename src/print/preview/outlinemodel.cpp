/*
 * Lists one row per page of the prepared report and formats each row only when a view asks for it.
 * setPrepared resets the model; the report is held by pointer and not owned.
 */
#include "outlinemodel.h"

OutlineModel::OutlineModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void OutlineModel::setPrepared(const PreparedReport *prepared)
{
    beginResetModel();
    m_prepared = prepared;
    endResetModel();
}

int OutlineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_prepared ? 0 : m_prepared->pageCount();
}

QVariant OutlineModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return entry(index.row());
}

QString OutlineModel::entry(int pageIndex) const
{
    const PreparedPage &page = m_prepared->pages.at(size_t(pageIndex));
    int first = -1, last = -1;
    // Rows are 0-based and shown 1-based: data rows 10 to 19 on page 2 give "Strana 2: štítky
    // 11–20". A page without data bands shows only its name.
    for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i) {
        const PlacedBand &placed = m_prepared->bands[size_t(i)];
        if (!placed.band->isData() || placed.row < 0)
            continue;
        first = first < 0 ? placed.row : std::min(first, placed.row);
        last = std::max(last, placed.row);
    }
    const QString name = tr("Strana %1").arg(pageIndex + 1);
    if (first < 0)
        return name;
    if (first == last)
        return tr("%1: štítek %2").arg(name).arg(first + 1);
    return tr("%1: štítky %2–%3").arg(name).arg(first + 1).arg(last + 1);
}
