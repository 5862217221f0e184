#pragma once

#include <QString>
#include <optional>

// One label item: a row of the table seznam. A null QString is a field that holds nothing
// (NULL in the database); an empty one holds an empty text.
struct Item
{
    QString kod;
    QString kods;
    QString nazev;
    std::optional<double> cena;
    QString text1;
    QString text2;
    QString text3;
    QString text4;
    QString text5;
};

// The values of an item as views of texts held elsewhere (the line an import has just read), so
// that writing a row makes no string of each value. A null view holds nothing, as a null QString.
struct ItemView
{
    ItemView() = default;
    ItemView(const Item &item)
        : kod(item.kod)
        , kods(item.kods)
        , nazev(item.nazev)
        , cena(item.cena)
        , text1(item.text1)
        , text2(item.text2)
        , text3(item.text3)
        , text4(item.text4)
        , text5(item.text5)
    { }

    QStringView kod;
    QStringView kods;
    QStringView nazev;
    std::optional<double> cena;
    QStringView text1;
    QStringView text2;
    QStringView text3;
    QStringView text4;
    QStringView text5;
};

// Field positions of seznam, counted from 0 as several operations address them.
namespace ItemField {
enum Position { Id = 0, Kod, Kods, Nazev, Cena, Text1, Text2, Text3, Text4, Text5, Count };
}
