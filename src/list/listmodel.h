#pragma once

#include "item.h"
#include "labelhistory.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>

class ListStore;

// gridtable: the one open view of seznam behind the grid and the printout. It holds the ids in
// the current order and reads the rows themselves in blocks as they are needed, so a list of
// 100,000 rows opens without loading them. Changes of the list are made through ListStore and
// followed by reopen().
//
// Reads for the program's handlers (reopen, field, item, sortBy) throw StoreError. Reads for the
// grid (data) never throw: the grid paints them, and a failure there is reported once through
// readFailed and shows the rows empty until the next reopen. Text sorts in Czech order and prices
// show in Czech number format whatever the system's locale is.
class ListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ListModel(ListStore &store, QObject *parent = nullptr);

    static QStringList fieldNames(); // id, kod, kods, nazev, cena, text1 … text5
    static QStringList columnTitles(); // the grid's titles

    // Reads the ids again in stored order; drops the sort order and moves to the first row.
    // A table that lacks fields of seznam is refused with a text that names them.
    void reopen();
    // Reads the list again keeping the sort order: a change made elsewhere (another PC).
    void refresh();
    bool isOpen() const { return m_open; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The window's language puts its own column titles here.
    bool setHeaderData(
        int section, Qt::Orientation orientation, const QVariant &value, int role) override;

    // The value of a field of a row (row from 0, field by position); a null QVariant for NULL.
    QVariant field(int row, int position) const;
    Item item(int row) const;
    int idAt(int row) const { return m_ids.value(row, 0); }
    int rowOfId(int id) const;

    // Current row, counted from 0; -1 when the list is empty.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    // Sorts by a field (by position) in the given direction; the order holds until reopen().
    void sortBy(int position, bool ascending);
    QString sortOrder() const { return m_sortOrder; } // "nazev ASC", empty when unsorted

    // Shows only the rows worth a new label (see LabelHistory::changedItems), comparing the
    // texts of comparedTexts, with the old price beside the new one; holds through reopen(),
    // refresh() and sorting until switched off. Reads the list again at once.
    void setChangedOnly(bool on, int comparedTexts = ComparedTexts::All);
    bool changedOnly() const { return m_changedOnly; }
    // The change a shown row stands for (only while changedOnly()), else nothing.
    const ChangedItem *changeAt(int row) const;
    // Of the shown rows: how many are new (never printed or without a code), and how many have
    // no code.
    int newCount() const;
    int noCodeCount() const;

signals:
    void currentRowChanged(int row);
    // The grid could not read rows it had to show; text is ready for the user. Emitted once until
    // the next reopen(), and possibly while the grid paints: connect it queued.
    void readFailed(const QString &text) const;

private:
    using Row = QVector<QVariant>;
    // A copy (it shares the kept block's values): reading another row may drop that block.
    Row rowAt(int row) const;
    void loadBlock(int block) const;

    void checkFields() const;
    QVariant changeMark(int row, int role) const;

    ListStore &m_store;
    bool m_open = false;
    mutable bool m_readFailed = false; // the grid's reads failed since the last reopen
    QVector<int> m_ids;
    int m_current = -1;
    QString m_sortOrder;
    QStringList m_titles = columnTitles();
    mutable QHash<int, QVector<Row>> m_blocks; // block number -> rows of that block
    mutable QList<int> m_blockAge; // least recently loaded first
    bool m_changedOnly = false;
    int m_comparedTexts = ComparedTexts::All;
    QHash<int, ChangedItem> m_changes; // id -> its change, while m_changedOnly
};
