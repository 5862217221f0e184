#pragma once

#include <QString>

class ListStore;

// Inserts one item of the CSV import into the list. The second code kods is not given by this
// import and stays empty (NULL). A text longer than its field is refused with a StoreError.
void insertCsvItem(ListStore &store, const QString &kod, const QString &nazev, double cena,
    const QString &text1, const QString &text2, const QString &text3, const QString &text4,
    const QString &text5);
