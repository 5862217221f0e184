#pragma once

#include <QString>
#include <optional>

// A price value of a CSV file as a number: digits with an optional sign and one decimal
// separator, a comma or a point, whatever the user's or the system's locale is; blanks around
// it are ignored. The number is held to four decimals. Anything else (thousands separators,
// a currency, the empty text) is not a price: nothing is returned.
std::optional<double> csvPrice(const QString &text);
