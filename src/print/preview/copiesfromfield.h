#pragma once

#include "datasource.h"

#include <QList>

// The rows of a list with each row repeated as often as one of its fields says: a quantity of
// goods in text4 prints that many labels. The count is read as the imports read a count of
// pieces: a whole number as it stands, a fraction of weighed goods rounded up to whole labels, 0
// or less gives no label; an empty field gives one label. A count that is no number or larger
// than maxCopiesPerRow, or more labels in all than the engine lays out, stops the printing with a
// text for the user (TemplateError) that names the row and the value. rows must outlive this.
class CopiesFromField : public DataSource
{
public:
    // The most labels one row may ask for, as an import allows for one line.
    static constexpr int maxCopiesPerRow = 100000;
    CopiesFromField(const DataSource &rows, const QString &fieldName);

    int rowCount() const override { return int(m_sourceRow.size()); }
    QStringList fieldNames() const override { return m_rows.fieldNames(); }
    QVariant value(int row, int field) const override
    {
        return m_rows.value(m_sourceRow.value(row, -1), field);
    }

private:
    const DataSource &m_rows;
    QList<int> m_sourceRow; // for each printed row, the row of the list it repeats
};
