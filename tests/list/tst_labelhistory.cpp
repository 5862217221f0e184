// The labels' history and what changed since the last print, through the real database of
// either kind: import, print, import again with changes, and look at what the filter shows.
#include "labelhistory.h"
#include "listmodel.h"
#include "liststore.h"
#include "testlist.h"

#include <QSqlQuery>
#include <QTest>

namespace {

Item item(const QString &kod, const QString &nazev, std::optional<double> cena,
    const QString &text1 = QString(), const QString &text2 = QString())
{
    Item i;
    i.kod = kod;
    i.nazev = nazev;
    i.cena = cena;
    i.text1 = text1;
    i.text2 = text2;
    return i;
}

void importList(ListStore &store, const QVector<Item> &items)
{
    store.importTransaction(true, [&] {
        for (const Item &i : items)
            store.insertItem(i);
    });
}

// The ids of the rows the view shows, as a print of them hands them over.
QVector<int> everyRow(const ListModel &view)
{
    QVector<int> ids;
    for (int row = 0; row < view.rowCount(); ++row)
        ids.append(view.idAt(row));
    return ids;
}

// What the "changed" view shows: each row's name and its price column as the grid shows it.
QStringList shown(ListModel &view)
{
    QStringList rows;
    for (int row = 0; row < view.rowCount(); ++row)
        rows << view.field(row, ItemField::Nazev).toString() + QStringLiteral(" | ")
                + view.data(view.index(row, ItemField::Cena), Qt::DisplayRole).toString();
    return rows;
}

} // namespace

class TestLabelHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestList::addBackendRows(); }

    // One shop's day: the first import is printed whole; the next export of the accounting
    // program changes some items. Only what needs a new label shows, with the old price.
    void changedShowsExactlyWhatNeedsANewLabel()
    {
        const TestList list;
        ListStore store;
        list.open(store);
        ListModel view(store);
        importList(store,
            { item("100", "Mléko", 21.90), item("200", "Chléb", 34.50),
                item("300", "Máslo", 59.90), item("400", "Sýr", 42.00, "Eidam"),
                item("500", "Rohlík", 3.50, QString(), "pečivo"), item("600", "Jogurt", 12.00),
                item(QString(), "Bez kódu", 5.00) });
        view.reopen();
        LabelHistory history(store);
        history.record(everyRow(view), QStringLiteral("cenovky.fr3"),
            QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
        QCOMPARE(history.count(), 6); // the item without a code cannot be matched: not kept

        // Nothing changed yet: only the item without a code shows.
        view.setChangedOnly(true);
        QCOMPARE(shown(view), QStringList { "Bez kódu | bez kódu 5,00" });

        // The next day's export replaces the list.
        importList(store,
            {
                item("100", "Mléko", 21.90), // unchanged
                item("200", "Chléb", 36.90), // repriced
                item("300", "Máslo čerstvé", 59.90), // renamed
                item("400", "Sýr", 42.00, "Gouda"), // a text the template uses
                item("500", "Rohlík", 3.50, QString(), "bílé pečivo"), // a text it does not use
                // 600 is gone from the list
                item("700", "Káva", 129.00), // new
                item("", "Bez kódu", 5.00), // no code: always
                item("200", "Chléb", 36.90), // a second label of the repriced item
            });
        view.setChangedOnly(true, ComparedTexts::bit(1));
        QCOMPARE(shown(view),
            (QStringList { "Chléb | 34,50 → 36,90", "Máslo čerstvé | 59,90", "Sýr | 42,00",
                "Káva | nová 129,00", "Bez kódu | bez kódu 5,00", "Chléb | 34,50 → 36,90" }));
        QCOMPARE(view.newCount(), 2);
        QCOMPARE(view.noCodeCount(), 1);
        // Every text compared: the changed text2 of 500 counts as well.
        view.setChangedOnly(true, ComparedTexts::All);
        QCOMPARE(view.rowCount(), 7);

        // The changed view sorts among its own rows only.
        view.sortBy(ItemField::Nazev, true);
        QCOMPARE(view.field(0, ItemField::Nazev).toString(), QStringLiteral("Bez kódu"));
        QCOMPARE(view.rowCount(), 7);

        // Printing what changed records it: the next look shows only the item without a code.
        history.record(everyRow(view), QStringLiteral("cenovky.fr3"), QDateTime::currentDateTime());
        view.refresh();
        QCOMPARE(shown(view), QStringList { "Bez kódu | bez kódu 5,00" });
        QCOMPARE(history.count(), 7); // one row per code, 600 kept though it left the list

        // The whole list again, without marks.
        view.setChangedOnly(false);
        QCOMPARE(view.rowCount(), 8);
        QCOMPARE(view.data(view.index(1, ItemField::Cena), Qt::DisplayRole).toString(),
            QStringLiteral("36,90"));
    }

    // The history lives beside the list: clearing the list or replacing it keeps it; only
    // clearing the history empties it, and then every item is new again.
    void historySurvivesTheListAndIsClearedOnItsOwn()
    {
        const TestList list;
        ListStore store;
        list.open(store);
        ListModel view(store);
        LabelHistory history(store);
        // No print yet: every row is new, also before the history's table exists.
        importList(store, { item("1", "A", 1.0), item("2", "B", 2.0) });
        QCOMPARE(history.count(), 0);
        QCOMPARE(history.changedItems().size(), 2);

        // The same code twice in one print: the last one printed counts.
        importList(store, { item("1", "A", 1.0), item("2", "B", 2.0), item("2", "B", 9.0) });
        view.reopen();
        history.record({ 1, 3, 2 }, QStringLiteral("x.fr3"), QDateTime::currentDateTime());
        importList(store, { item("1", "A", 1.0), item("2", "B", 2.0) });
        QCOMPARE(history.count(), 2);
        QVERIFY(history.changedItems().isEmpty());

        store.clearAll();
        importList(store, { item("1", "A", 1.0) });
        QCOMPARE(history.count(), 2);
        QVERIFY(history.changedItems().isEmpty());
        QSqlQuery query(store.database());
        QVERIFY(query.exec("select sablona, cena from historie where kod='2'") && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("x.fr3"));
        QCOMPARE(query.value(1).toDouble(), 2.0);

        history.clear();
        QCOMPARE(history.count(), 0);
        const QVector<ChangedItem> changed = history.changedItems();
        QCOMPARE(changed.size(), 1);
        QVERIFY(changed.first().isNew);
    }
};

QTEST_GUILESS_MAIN(TestLabelHistory)
#include "tst_labelhistory.moc"
