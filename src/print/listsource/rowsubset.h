#pragma once

#include "datasource.h"

#include <QVector>

// Some rows of another data source, in the order given: the rows of the grid that the user
// selected, printed as a list of their own.
class RowSubset : public DataSource
{
public:
    RowSubset(const DataSource &rows, QVector<int> chosen)
        : m_rows(rows)
        , m_chosen(std::move(chosen))
    { }
    int rowCount() const override { return int(m_chosen.size()); }
    QStringList fieldNames() const override { return m_rows.fieldNames(); }
    QVariant value(int row, int field) const override
    {
        return row >= 0 && row < m_chosen.size() ? m_rows.value(m_chosen.at(row), field)
                                                 : QVariant();
    }

private:
    const DataSource &m_rows;
    QVector<int> m_chosen;
};
