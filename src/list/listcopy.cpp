/*
 * Copies seznam from one ListStore into another. Every source row is read in id order under a read
 * snapshot and inserted through the target's insertItem inside one replacing import transaction.
 * The target's row count is then checked against the source count taken under the same snapshot.
 */
#include "listcopy.h"

#include "liststore.h"
#include "uitext.h"

#include <QSqlError>
#include <QSqlQuery>

int copyList(ListStore &from, ListStore &to)
{
    from.ensureConnected();
    // One consistent state of the source, however others change it meanwhile.
    const ListStore::ReadSnapshot snapshot(from);
    // Counted inside the snapshot, so on a server it matches the rows read below even while other
    // PCs write.
    const int expected = from.countRows();
    QSqlQuery rows(from.database());
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral(
            "select kod,kods,nazev,cena,text1,text2,text3,text4,text5 from seznam order by id")))
        throw from.errorOf(rows.lastError());
    const auto text = [&](int column) {
        const QVariant value = rows.value(column);
        return value.isNull() ? QString() : value.toString();
    };
    // The source query has already run; stepping it inside the import puts every insert into the
    // target's one transaction.
    to.importTransaction(true, [&] {
        while (rows.next()) {
            Item item;
            item.kod = text(0);
            item.kods = text(1);
            item.nazev = text(2);
            if (!rows.value(3).isNull())
                item.cena = rows.value(3).toDouble();
            item.text1 = text(4);
            item.text2 = text(5);
            item.text3 = text(6);
            item.text4 = text(7);
            item.text5 = text(8);
            to.insertItem(item);
        }
        // next() returning false can also mean a failed read. Throwing here makes the replacing
        // import roll back, which restores the target's old rows instead of committing a partial
        // copy.
        if (rows.lastError().isValid())
            throw from.errorOf(rows.lastError());
    });
    const int copied = to.countRows();
    // The check follows the commit, so the target already holds the copy when this throws.
    if (copied != expected)
        throw StoreError(uiText("server.copyCountsDiffer").arg(expected).arg(copied));
    return copied;
}
