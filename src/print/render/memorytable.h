#pragma once

#include "datasource.h"

#include <QList>

// A table of rows held in memory: for tests and for printing without the list database.
class MemoryTable : public DataSource
{
public:
    explicit MemoryTable(const QStringList &fieldNames = {})
        : m_fieldNames(fieldNames)
    { }
    void appendRow(const QVariantList &values) { m_rows.append(values); }

    int rowCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fieldNames; }
    QVariant value(int row, int field) const override { return m_rows.value(row).value(field); }

private:
    QStringList m_fieldNames;
    QList<QVariantList> m_rows;
};
