#include "csvtablemodel.h"

#include "csvdocument.h"

CsvTableModel::CsvTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_rows(512)
{ }

void CsvTableModel::setDocument(const CsvDocument *document)
{
    beginResetModel();
    m_document = document;
    m_rows.clear();
    endResetModel();
}

QString CsvTableModel::columnName(int column)
{
    return QStringLiteral("sloupec") + QString::number(column);
}

int CsvTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_document ? 0 : m_document->rowCount();
}

int CsvTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_document ? 0 : qMin(m_document->columnCount(), maxPreviewColumns);
}

QStringList CsvTableModel::rowValues(int row) const
{
    if (const QStringList *cached = m_rows.object(row))
        return *cached;
    // A copy is kept and another returned: the cache may drop what it is given at once.
    const QStringList values = m_document->values(row, maxPreviewColumns);
    m_rows.insert(row, new QStringList(values));
    return values;
}

QVariant CsvTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_document || !index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return rowValues(index.row()).value(index.column());
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columnName(section);
    // Rows are numbered by their line in the file, so a message naming a line can be found here.
    if (m_document && section < m_document->rowCount())
        return m_document->lineNumber(section);
    return {};
}
