#pragma once

#include "datasource.h"

class ListModel;

// The label list as the grid shows it, in the grid's current order: the rows frxDBDataset1 gives
// the templates. cena is a floating-point number; an empty or missing field is null.
class ListModelDataSource : public DataSource
{
public:
    explicit ListModelDataSource(const ListModel &view)
        : m_view(view)
    { }
    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(int row, int field) const override;

private:
    const ListModel &m_view;
};
