#pragma once

#include <QStringView>
#include <span>

// One bar-code type a template can name in its BarType, and how it is printed. The table of all
// types drives the encoder and the designer's list of types.
struct BarcodeType
{
    // The characters the data may hold.
    enum class Charset {
        Digits, // 0-9
        Code39, // 0-9, A-Z, space and - . $ / + %
        Codabar, // 0-9 and - $ : / . +, with start and stop characters A-D
        Ascii, // the 128 ASCII characters
        Latin1, // ASCII and the Western European letters (ISO 8859-1)
        Unicode, // any text, encoded as UTF-8
    };
    // What is done to the data before it is encoded.
    enum class DataRule {
        AsGiven,
        Trimmed, // spaces around the digits are dropped
        // Trimmed; with checkedLength digits the last one is the check digit and is verified,
        // with fewer digits the check digit is computed.
        CheckDigit,
        StartStop, // upper case; start A and stop B are added when the data has none
        // With application identifiers, "(01)…", a GS1-128 code; plain data prints as Code 128.
        Gs1,
    };

    QStringView barType; // the .fr3 BarType value
    int zintSymbology; // the encoder's symbology (for CheckDigit: the one that computes it)
    int zintChecked; // CheckDigit: the symbology that verifies a given check digit, else 0
    int checkedLength; // CheckDigit: number of digits including the check digit, else 0
    bool twoDimensional;
    bool twoWidths; // bars and spaces are narrow or wide, and scanners tell them apart by width
    Charset charset;
    DataRule rule;
    QStringView displayName; // in the designer's property panel
};

namespace BarcodeTypes {
// Every type, in the order the designer lists them; 2-D types last.
std::span<const BarcodeType> all();
// The type a BarType value names, without regard to case and in the spellings of older files
// too; null when no type has that name.
const BarcodeType *find(QStringView barType);
}
