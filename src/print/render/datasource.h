#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Rows that a template prints, under the data set name frxDBDataset1. A value is looked up by field
// name without regard to case; a field that holds nothing gives a null QVariant.
class DataSource
{
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    // The value of field (by its index in fieldNames()) in row (from 0).
    virtual QVariant value(int row, int field) const = 0;

    // The index of a field name, or -1.
    int fieldIndex(const QString &name) const;
};
