#pragma once

#include <QStringView>

struct EncodedBarcode;

// EAN-13 and EAN-8 encoded directly, the codes of nearly every shelf label: a sheet draws
// thousands of them, and the general encoder sets up and tears down a large symbol for each.
// Gives the general encoder's bars and human-readable text exactly (the tests compare the two).
namespace EanEncoder {

// Encodes 12 or 7 digits (the check digit is added) or 13 or 8 digits whose last is the right
// check digit. False for anything else, which the general encoder then handles or refuses with
// its message; out is then unspecified.
bool encode(QStringView digits, bool endsWithCheckDigit, bool humanReadable, EncodedBarcode *out);

}
