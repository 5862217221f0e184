#pragma once

#include <QString>
#include <optional>

// A price text to a number: "." and "," are both taken as the decimal separator, there are no
// thousands separators, and anything that is not such a number (the empty text included) gives
// 0. The result does not depend on the system's or the user's locale.
double parsePrice(QStringView text);

// A whole number: optional leading blanks, an optional sign, digits and nothing after them.
std::optional<int> wholeNumber(const QString &text);

// The number of labels for a count of goods: a whole number as it stands; a fractional count
// (weighed goods: 1.5 kg) of at most 1 gives one label and a larger one is rounded up to whole
// labels; 0 and negative counts give none. Point and comma both serve as the decimal
// separator, blanks around the number are ignored. Nothing for a text that is not a number.
// A count beyond the range of int gives the largest int.
std::optional<int> labelCount(const QString &text);

// The value of the digits a text begins with, after leading blanks ("3x" gives 3, "x" gives 0):
// how a number typed into a count dialog is read.
int leadingNumber(const QString &text);
