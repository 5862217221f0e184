#include "numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// A price of the usual form, digits with at most one separator between digits, computed
// directly: the digits as a whole number up to 2^53 and a power of ten up to 10^22 are both
// exact doubles, so their one quotient is rounded exactly as the general parser rounds. Nothing
// for any other text.
std::optional<double> plainPrice(QStringView text)
{
    static constexpr double powers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
        1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    constexpr quint64 exactLimit = quint64(1) << 53;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (negative)
        text = text.sliced(1);
    // A leading zero before another digit is left to the general parser.
    if (text.isEmpty() || (text.size() > 1 && text[0] == u'0' && text[1].isDigit()))
        return std::nullopt;
    quint64 digits = 0;
    int decimals = -1; // -1: no separator yet
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (digits >= exactLimit / 10)
                return std::nullopt;
            digits = digits * 10 + (c - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if ((c == u'.' || c == u',') && decimals < 0 && i > 0 && i + 1 < text.size()) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (decimals > 22)
        return std::nullopt;
    const double value = double(digits) / powers[std::max(0, decimals)];
    return negative ? -value : value;
}

} // namespace

double parsePrice(QStringView text)
{
    text = text.trimmed();
    if (const std::optional<double> value = plainPrice(text))
        return *value;
    QString number = text.toString();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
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
    double value = 0;
    if (const std::optional<double> plain = plainPrice(number)) {
        value = *plain;
    } else {
        QString cLocale = number;
        cLocale.replace(u',', u'.');
        bool ok = false;
        value = QLocale::c().toDouble(cLocale, &ok);
        if (!ok || std::isnan(value))
            return std::nullopt;
    }
    if (value <= 0)
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // 1.5 makes two labels, 0.25 one; "3.0" is a whole count of three.
    return fraction ? int(std::ceil(value)) : int(value);
}
