#include "csvprice.h"

#include "trimmed.h"

#include <cmath>

std::optional<double> csvPrice(const QString &text)
{
    const QString value = trimmedText(text);
    QString number; // the value in the C locale's form, for toDouble
    bool digits = false;
    bool separatorSeen = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c >= u'0' && c <= u'9') {
            digits = true;
            number += c;
        } else if ((c == u'+' || c == u'-') && i == 0) {
            number += c;
        } else if ((c == u',' || c == u'.') && !separatorSeen) {
            separatorSeen = true;
            number += u'.';
        } else {
            return std::nullopt;
        }
    }
    // A text made only of a sign or a separator, such as "-" or ",", has no digit and is refused
    // here.
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double price = number.toDouble(&ok);
    if (!ok || !std::isfinite(price))
        return std::nullopt;
    // Scaling by 10000 and rounding keeps four decimals: 12.34567 gives 123456.7, rounds to
    // 123457, so 12.3457.
    return std::round(price * 10000.0) / 10000.0;
}
