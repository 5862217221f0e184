/*
 * Serves the grid's rows to the report templates with typed values: Cena as a double, Id as a
 * 64-bit integer, and every other field as text, with a null value or empty text given as null.
 */
#include "listmodeldatasource.h"

#include "listmodel.h"

int ListModelDataSource::rowCount() const
{
    return m_view.rowCount();
}

QStringList ListModelDataSource::fieldNames() const
{
    return ListModel::fieldNames();
}

QVariant ListModelDataSource::value(int row, int field) const
{
    const QVariant v = m_view.field(row, field);
    if (v.isNull())
        return {};
    if (field == ItemField::Cena)
        return v.toDouble();
    if (field == ItemField::Id)
        return v.toLongLong();
    const QString text = v.toString();
    return text.isEmpty() ? QVariant() : QVariant(text);
}
