#pragma once

#include "liststore.h"

#include <QString>
#include <QStringList>

// The program folder's list filled with one item per name, as the command-line tests start from:
// codes 859000100001, 859000100002, … (twelve digits, the check digit is the bar code's) and
// prices 10.50, 21.00, …
inline void fillProgramList(const QString &folder, const QStringList &names)
{
    ListStore store(QStringLiteral("fillProgramList"));
    store.openProgramDatabase(folder);
    int n = 0;
    for (const QString &name : names) {
        Item item;
        item.kod = QStringLiteral("859000100%1").arg(++n, 3, 10, QChar(u'0'));
        item.nazev = name;
        item.cena = 10.5 * n;
        store.insertItem(item);
    }
    store.close();
}
