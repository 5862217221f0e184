#pragma once

#include <QString>

// Which zint symbology prints a template's bar-code type, for the given data. EAN and UPC take the
// data without its check digit (zint computes it) or with it (zint checks it).
struct BarcodeSymbology
{
    int zintSymbology = 0; // 0: the type is not known
    bool twoDimensional = false;
    bool latin1 = false; // the symbology takes bytes in Latin-1, not UTF-8
    QString data; // the data as zint is to get it
};

namespace BarcodeSymbologies {
BarcodeSymbology choose(const QString &barType, const QString &data);
}
