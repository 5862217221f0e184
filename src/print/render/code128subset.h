#pragma once

#include <QStringView>
#include <vector>

// Code 128 in one named character subset from start to stop, as templates ask for with Code 128
// A, B or C and GS1-128 A, B or C: the automatic choice of other encoders packs digits in pairs
// and switches subsets, which gives a narrower symbol than the template was designed for.
namespace Code128Subset {

enum class Subset { A, B, C };

// The subset a BarType names ("bcCode128A", "bcCodeEAN128C", …); false for other types.
bool fromBarType(QStringView barType, Subset *subset, bool *gs1);

// Widths in modules of the symbol's elements, bar and space alternating from the first bar:
// start, FNC1 when gs1, the data, check character and stop. Empty when the data does not fit
// the subset (A: ASCII up to underscore and control characters; B: ASCII from space; C: an even
// number of digits).
std::vector<int> elements(Subset subset, QStringView data, bool gs1);

}
