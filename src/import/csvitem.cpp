/*
 * Fills a default-constructed Item with the code, name, price and five texts; members not set here
 * keep their defaults.
 */
#include "csvitem.h"

Item csvItem(const QString &kod, const QString &nazev, double cena, const QString &text1,
    const QString &text2, const QString &text3, const QString &text4, const QString &text5)
{
    Item item;
    item.kod = kod;
    item.nazev = nazev;
    item.cena = cena;
    item.text1 = text1;
    item.text2 = text2;
    item.text3 = text3;
    item.text4 = text4;
    item.text5 = text5;
    return item;
}
