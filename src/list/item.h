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

// Field positions of seznam, counted from 0 as several operations address them.
namespace ItemField {
enum Position { Id = 0, Kod, Kods, Nazev, Cena, Text1, Text2, Text3, Text4, Text5, Count };
}
