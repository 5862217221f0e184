#pragma once

#include "item.h"

#include <QString>

// One item of the CSV import. The second code kods is not given by this import and stays
// empty (NULL).
Item csvItem(const QString &kod, const QString &nazev, double cena, const QString &text1,
    const QString &text2, const QString &text3, const QString &text4, const QString &text5);
