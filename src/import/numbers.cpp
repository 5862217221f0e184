#include "numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

double parsePrice(const QString &text)
{
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(number.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value;
}

std::optional<int> wholeNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const QStringView rest = QStringView(text).mid(i);
    if (rest.isEmpty())
        return std::nullopt;
    for (qsizetype k = 0; k < rest.size(); ++k) {
        const QChar c = rest.at(k);
        const bool sign
            = k == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && rest.size() > 1;
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    const int value = rest.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

int leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
         ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return int(value);
}

std::optional<int> labelCount(const QString &text)
{
    const QString number = text.trimmed();
    bool digits = false;
    bool separator = false;
    bool fraction = false; // a non-zero digit after the separator
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        if (c >= u'0' && c <= u'9') {
            digits = true;
            fraction = fraction || (separator && c != u'0');
        } else if ((c == u'-' || c == u'+') && i == 0) {
            continue;
        } else if ((c == u'.' || c == u',') && !separator) {
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    QString cLocale = number;
    cLocale.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(cLocale, &ok);
    if (!ok || std::isnan(value))
        return std::nullopt;
    if (value <= 0)
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // 1.5 makes two labels, 0.25 one; "3.0" is a whole count of three.
    return fraction ? int(std::ceil(value)) : int(value);
}
