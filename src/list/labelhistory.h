#pragma once

#include "item.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

class ListStore;

// The free texts a comparison looks at, as bits (text1 is bit 0 … text5 is bit 4).
namespace ComparedTexts {
constexpr int None = 0;
constexpr int All = 0x1F;
constexpr int bit(int textNumber) { return 1 << (textNumber - 1); } // textNumber 1 to 5
}

// A row of the list that is worth a new label: its code was never printed, it has no code at
// all (it cannot be matched), or what the last label of its code showed differs now.
struct ChangedItem
{
    int id = 0;
    bool isNew = false; // no label of this code printed yet, or no code
    bool noCode = false;
    std::optional<double> oldPrice; // the price on the last label (changed rows only)
};

// The labels' history: per goods code, what the last printed or exported label showed (name,
// price, the five texts, the template, when). It lives in the table historie beside the list in
// the same database, so importing with replace and clearing the list leave it alone; only
// clear() empties it. One row per code: printing again replaces the code's row.
class LabelHistory
{
public:
    explicit LabelHistory(ListStore &store);

    // Records the printed rows of the list (by id, in the order they were printed) in one
    // transaction, as they stand in the list now; of several rows with the same code the last one
    // printed counts; rows without a code are left out (they cannot be matched).
    void record(const QVector<int> &ids, const QString &templateName, const QDateTime &when);
    void clear();
    int count() const;

    // The rows of the list, by id in stored order, that are new or whose name, price or one of
    // the compared texts differs from the last label of their code. Empty and missing texts are
    // the same.
    QVector<ChangedItem> changedItems(int comparedTexts = ComparedTexts::All) const;

    // The statement that makes the table (the server list makes it with its other tables).
    static const char *createStatement();

private:
    bool tableExists() const;
    void ensureTable();

    ListStore &m_store;
};
