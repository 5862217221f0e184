#pragma once

#include "liststore.h"

#include <QSqlQuery>
#include <QStringList>

// The names of the items as the list's database holds them, in the order they were added: read
// by the store's own connection, not through the program's model.
inline QStringList storedNames(ListStore &store)
{
    QStringList names;
    QSqlQuery query(store.database());
    query.exec(QStringLiteral("select nazev from seznam order by id"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}
