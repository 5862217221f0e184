#pragma once

#include <QChar>
#include <QString>
#include <optional>

// A price value of a CSV file as a number: digits with an optional sign and one decimal
// separator, which is the user's own (decimalSeparator) or a point; blanks around it are
// ignored. The number is held to four decimals. Anything else, the empty text included, is not
// a price: nothing is returned.
std::optional<double> csvPrice(const QString &text, QChar decimalSeparator);
