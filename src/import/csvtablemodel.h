#pragma once

#include <QAbstractTableModel>
#include <QCache>
#include <QStringList>

class CsvDocument;

// The most columns the preview shows and the assignment lists offer. A file may hold more (a
// line of 500,000 separators); those columns stay importable by typing their name, but a
// preview of them would cost gigabytes of widgets and help no one.
constexpr int maxPreviewColumns = 1000;

// The preview grid's rows: the rows of a CsvDocument, cut into values only when the grid shows
// them. Columns are titled sloupec0, sloupec1, … as the assignments name them; at most
// maxPreviewColumns of them are shown.
class CsvTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CsvTableModel(QObject *parent = nullptr);

    // The document shown (nullptr for none); it must outlive its use here.
    void setDocument(const CsvDocument *document);
    const CsvDocument *document() const { return m_document; }

    static QString columnName(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList rowValues(int row) const;

    const CsvDocument *m_document = nullptr;
    // The grid asks for every cell of a row in turn; the rows on screen are cut only once.
    mutable QCache<int, QStringList> m_rows;
};
