#include "liststore.h"
#include "listmodel.h"
#include "programfolder.h"

#include <QLocale>
#include <QTest>

class TestListView : public QObject
{
    Q_OBJECT
private:
    QStringList column(const ListModel &view, int position)
    {
        QStringList values;
        for (int row = 0; row < view.rowCount(); ++row)
            values << view.field(row, position).toString();
        return values;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia)); }

    void readsManyRowsInStoredOrder()
    {
        ProgramFolder folder;
        ListStore store;
        store.openProgramDatabase(folder.path());
        store.batch([&] {
            for (int i = 1; i <= 1000; ++i) {
                Item item;
                item.kod = QStringLiteral("K%1").arg(i);
                item.cena = i / 4.0;
                store.insertItem(item);
            }
        });
        ListModel view(store);
        view.reopen();
        QCOMPARE(view.rowCount(), 1000);
        QCOMPARE(view.currentRow(), 0);
        // Rows from several blocks, in any order of access.
        for (int row : { 999, 0, 256, 255, 511, 512 }) {
            QCOMPARE(view.field(row, ItemField::Id).toInt(), row + 1);
            QCOMPARE(
                view.field(row, ItemField::Kod).toString(), QStringLiteral("K%1").arg(row + 1));
        }
        QCOMPARE(view.data(view.index(9, ItemField::Cena), Qt::DisplayRole).toString(),
            QStringLiteral("2,50"));
        QVERIFY(view.field(3, ItemField::Nazev).isNull());
        QCOMPARE(view.data(view.index(3, ItemField::Nazev), Qt::DisplayRole), QVariant());
    }

    void sortsAndReopenDropsTheOrder()
    {
        ProgramFolder folder;
        ListStore store;
        store.openProgramDatabase(folder.path());
        const QStringList names = { "čaj", "Cukr", "chléb", "banán", "", "ananas" };
        for (const QString &name : names) {
            Item item;
            if (!name.isEmpty())
                item.nazev = name;
            item.cena = name.size();
            store.insertItem(item);
        }
        ListModel view(store);
        view.reopen();
        view.setCurrentRow(1); // "Cukr"

        view.sortBy(ItemField::Nazev, true);
        // Czech order, letter case aside, empty first: c < č < ch.
        QCOMPARE(column(view, ItemField::Nazev),
            (QStringList { "", "ananas", "banán", "Cukr", "čaj", "chléb" }));
        QCOMPARE(view.sortOrder(), QStringLiteral("nazev ASC"));
        QCOMPARE(
            view.field(view.currentRow(), ItemField::Nazev).toString(), QStringLiteral("Cukr"));

        view.sortBy(ItemField::Cena, false);
        QCOMPARE(column(view, ItemField::Cena).first(), QStringLiteral("6"));
        QCOMPARE(view.sortOrder(), QStringLiteral("cena DESC"));

        view.reopen();
        QCOMPARE(column(view, ItemField::Id), (QStringList { "1", "2", "3", "4", "5", "6" }));
        QCOMPARE(view.sortOrder(), QString());
        QCOMPARE(view.currentRow(), 0);
    }

    void emptyList()
    {
        ProgramFolder folder;
        ListStore store;
        store.openProgramDatabase(folder.path());
        ListModel view(store);
        view.reopen();
        QCOMPARE(view.rowCount(), 0);
        QCOMPARE(view.currentRow(), -1);
        QVERIFY(view.field(0, ItemField::Nazev).isNull());
        view.sortBy(ItemField::Kod, true);
        QCOMPARE(view.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestListView)
#include "tst_listmodel.moc"
