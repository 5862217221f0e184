/*
 * Reads numbers written in the list's format: an optional minus, digits that may be grouped in
 * thousands, and an optional decimal comma. read() needs the whole text to be the number.
 * readShowing() finds the number inside a label, checks it against a known value and keeps the
 * text around it. excelFormat() turns decimals, grouping and that text back into a spreadsheet
 * number format.
 */
#include "printednumber.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Sign, whole part (grouped by a space, no-break space or narrow no-break space, or not), decimals.
const QString numberSyntax
    = QStringLiteral("(-?)(\\d{1,3}(?:[ \\x{00A0}\\x{202F}]\\d{3})+|\\d+)(?:,(\\d+))?");

std::optional<PrintedNumber> fromMatch(const QRegularExpressionMatch &match)
{
    QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    PrintedNumber number;
    // Grouping shows in the fourth character from the end: "1 234" has a separator there, while
    // "1234" has a digit.
    number.grouped = whole.size() > 3 && !whole.at(whole.size() - 4).isDigit();
    whole.removeIf([](QChar c) { return !c.isDigit(); });
    // "007" stays text, because a leading zero marks a code; "0" and "0,5" still read as numbers.
    if (whole.size() > 1 && whole.startsWith(u'0'))
        return std::nullopt;
    if (fraction.isEmpty() && whole.size() > 11)
        return std::nullopt;
    // Fifteen digits is the limit: "123456789012,345" has 15 and passes, while one more decimal
    // would fail.
    if (whole.size() + fraction.size() > 15)
        return std::nullopt; // more digits than a double keeps
    bool ok = false;
    number.value = QString(whole + u'.' + (fraction.isEmpty() ? QStringLiteral("0") : fraction))
                       .toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (!match.captured(1).isEmpty())
        number.value = -number.value;
    number.decimals = int(fraction.size());
    return number;
}

QString quoted(QString text)
{
    // Quotes are removed because they would end the quoted literal of the format; text left empty
    // adds nothing.
    text.remove(u'"');
    return text.isEmpty() ? QString() : u'"' + text + u'"';
}

} // namespace

std::optional<PrintedNumber> PrintedNumber::read(const QString &text)
{
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(numberSyntax));
    const QRegularExpressionMatch match = whole.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return fromMatch(match);
}

std::optional<PrintedNumber> PrintedNumber::readShowing(const QString &text, double value)
{
    static const QRegularExpression inside(numberSyntax);
    const QRegularExpressionMatch match = inside.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString prefix = text.left(match.capturedStart());
    const QString suffix = text.mid(match.capturedEnd());
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (prefix.contains(digit) || suffix.contains(digit))
        return std::nullopt;
    std::optional<PrintedNumber> number = fromMatch(match);
    // The number must be within half a unit of its last printed decimal: "24,90" allows 0.005, so
    // a value of 24.899 passes and is kept unrounded.
    if (!number || std::abs(number->value - value) > 0.5 * std::pow(10.0, -number->decimals))
        return std::nullopt;
    number->value = value;
    number->prefix = prefix;
    number->suffix = suffix;
    return number;
}

QString PrintedNumber::excelFormat() const
{
    if (!grouped && decimals == 0 && prefix.isEmpty() && suffix.isEmpty())
        return {};
    // Two decimals, grouping and the suffix " Kč" give #,##0.00" Kč".
    QString body = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        body += u'.' + QString(decimals, u'0');
    return quoted(prefix) + body + quoted(suffix);
}
