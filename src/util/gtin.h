#pragma once

#include <QStringView>
#include <optional>

// The check digit of EAN and UPC codes (GS1): the last digit of a code, computed from the others.
namespace Gtin {

// The check digit for digits (all of the code before it): the rightmost digit weighs 3, the
// next 1, and so on.
int checkDigit(QStringView digits);

// For a code of exactly 13 digits (an EAN-13 with its check digit) whose last digit is wrong:
// the digit it should be. Nothing for a right code and for anything that is no EAN-13.
std::optional<int> wrongEan13CheckDigit(QStringView code);

}
