#pragma once

// The generated files of the import benchmarks: a Money S3 goods-receipt export whose item
// lines have all of a real export's 81 fields, and the items the shipped configuration
// (moneys3_prijem) makes of it.

#include <QString>
#include <QStringEncoder>
#include <QStringList>

namespace BenchFiles {

// Column names of a goods-receipt item band, in the alphabetical order real exports use.
inline QStringList itemColumns()
{
    QStringList names;
    for (int i = 2; i <= 80; ++i)
        names << QStringLiteral("Sloupec %1").arg(i, 2, 10, QLatin1Char('0'));
    names[2 - 2] = QStringLiteral("Cena bez DPH celkem");
    names[6 - 2] = QStringLiteral("Cena s DPH za MJ");
    names[9 - 2] = QStringLiteral("Čárový kód");
    names[26 - 2] = QStringLiteral("Katalogové číslo");
    names[35 - 2] = QStringLiteral("Počet MJ");
    names[36 - 2] = QStringLiteral("Popis položky");
    names[57 - 2] = QStringLiteral("Text MJ");
    return names;
}

// The values of item number item: code, name, price (as the export writes it), catalogue
// number, unit.
inline QString itemCode(int item)
{
    return QStringLiteral("859%1").arg(item, 10, 10, QLatin1Char('0'));
}
inline QString itemName(int item)
{
    return QStringLiteral("Zboží č. %1; žluté").arg(item);
}
inline QString itemPrice(int item)
{
    return QStringLiteral("%1.%2").arg(item % 1000).arg(item % 100);
}
inline QString itemCatalogue(int item)
{
    return QStringLiteral("KAT-%1").arg(item);
}

// The export of count item lines, in windows-1250 as Money S3 writes it.
inline QByteArray moneyExport(int count)
{
    const QString band = QStringLiteral("Detail 1 - Detail 1 - Detail 1 - Detail 1");
    QString text = band + QStringLiteral(";0;") + itemColumns().join(QLatin1Char(';'))
        + QStringLiteral("\r\n");
    for (int item = 0; item < count; ++item) {
        QStringList values;
        values.reserve(79);
        for (int i = 2; i <= 80; ++i) {
            switch (i) {
            case 6:
                values << itemPrice(item);
                break;
            case 9:
                values << itemCode(item);
                break;
            case 26:
                values << itemCatalogue(item);
                break;
            case 35:
                values << QString::number(1 + item % 5);
                break;
            case 36:
                values << QLatin1Char('"') + itemName(item) + QLatin1Char('"');
                break;
            case 57:
                values << QStringLiteral("ks");
                break;
            default:
                values << QString::number(i * 3 + item % 7);
                break;
            }
        }
        text += band + QStringLiteral(";1;") + values.join(QLatin1Char(';'))
            + QStringLiteral("\r\n");
    }
    QStringEncoder encoder("windows-1250");
    return encoder.encode(text);
}

} // namespace BenchFiles
