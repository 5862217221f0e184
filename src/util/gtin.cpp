/*
 * Computes GS1 check digits and tests 13-digit codes against them.
 */
#include "gtin.h"

#include <algorithm>

namespace Gtin {

int checkDigit(QStringView digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digits[i].digitValue() * ((digits.size() - i) % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

std::optional<int> wrongEan13CheckDigit(QStringView code)
{
    if (code.size() != 13
        || !std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int expected = checkDigit(code.first(12));
    if (code.back().digitValue() == expected)
        return std::nullopt;
    return expected;
}

}
