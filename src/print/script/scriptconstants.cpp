/*
 * Supplies the named colour constants as pairs of a name and the value in decimal text, for
 * scripts to use as variables.
 */
#include "scriptconstants.h"

// The lambda builds the table on the first call; later calls return the same list by reference.
const QList<QPair<QString, QString>> &ScriptConstants::colors()
{
    // Colour numbers are 0x00BBGGRR; clNone (0x1FFFFFFF) means no colour (transparent).
    static const QList<QPair<QString, QString>> table = [] {
        const QList<QPair<const char *, qint64>> named = { { "clBlack", 0x000000 },
            { "clMaroon", 0x000080 }, { "clGreen", 0x008000 }, { "clOlive", 0x008080 },
            { "clNavy", 0x800000 }, { "clPurple", 0x800080 }, { "clTeal", 0x808000 },
            { "clGray", 0x808080 }, { "clGrey", 0x808080 }, { "clSilver", 0xC0C0C0 },
            { "clRed", 0x0000FF }, { "clLime", 0x00FF00 }, { "clYellow", 0x00FFFF },
            { "clBlue", 0xFF0000 }, { "clFuchsia", 0xFF00FF }, { "clAqua", 0xFFFF00 },
            { "clWhite", 0xFFFFFF }, { "clMoneyGreen", 0xC0DCC0 }, { "clSkyBlue", 0xF0CAA6 },
            { "clCream", 0xF0FBFF }, { "clMedGray", 0xA4A0A0 }, { "clNone", 0x1FFFFFFF },
            { "clWindowText", -16777208 }, { "clWindow", -16777211 } };
        QList<QPair<QString, QString>> list;
        // Each value is written in decimal by QString::number, negative values with their minus
        // sign.
        for (const auto &[name, value] : named)
            list.append({ QString::fromLatin1(name), QString::number(value) });
        return list;
    }();
    return table;
}
