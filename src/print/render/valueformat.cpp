/*
 * Turns values into display text through three kinds of pattern: printf-like specifiers in
 * formatDelphi(), digit pictures in formatFloat() and date-time patterns in formatDateTime().
 * Numbers in the first two are formatted by QString::number in 'f' form and rebuilt by hand with
 * the Separators, so the system locale never sets grouping or the decimal mark. toNumber() and
 * toText() decide whether a value is numeric and what anything else prints as.
 */
#include "valueformat.h"

#include "renderlimits.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace ValueFormat {

namespace {

// Used only for day and month names and the short date in formatDateTime.
const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);

// Puts the separator before each digit that has a multiple of three digits to its right. Example:
// "1234567" gives "1 234 567"; an empty separator leaves the digits as they are.
QString groupThousands(const QString &digits, const QString &separator)
{
    if (separator.isEmpty())
        return digits;
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// A fixed-point number with the given decimals, grouped and with the chosen separators.
QString fixed(double value, int decimals, bool group, const Separators &s)
{
    // The magnitude is formatted first, so the sign can be decided after rounding: -0.004 with 2
    // decimals prints "0,00", not "-0,00".
    QString t = QString::number(std::fabs(value), 'f', decimals);
    QString integer = t.section(u'.', 0, 0);
    const QString fraction = t.section(u'.', 1, 1);
    if (group)
        integer = groupThousands(integer, s.thousands);
    QString out = integer;
    if (decimals > 0)
        out += s.decimal + fraction;
    const bool negative = value < 0 && out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? u'-' + out : out;
}

}

bool toNumber(const QVariant &value, double *number)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        *number = value.toDouble();
        return true;
    case QMetaType::QString: {
        // Commas become points, and spaces and no-break spaces are removed, so "1 234,5" reads as
        // 1234.5. An empty string is not a number.
        QString t = value.toString().trimmed();
        t.replace(u',', u'.');
        t.remove(u' ');
        t.remove(QChar(0xA0));
        bool ok = false;
        *number = t.toDouble(&ok);
        return ok && !t.isEmpty();
    }
    default:
        return false;
    }
}

QString toText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Up to 15 significant digits with a comma, so 2.5 gives "2,5".
        QString t = QString::number(value.toDouble(), 'g', 15);
        return t.replace(u'.', u',');
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("H:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at midnight prints as the date alone.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy H:mm:ss"));
    }
    default:
        return value.toString();
    }
}

// Only the first specifier takes the value. Later ones still advance pos and so print as nothing,
// while the text between them stays: "%d of %d" with 5 gives "5 of ".
QString formatDelphi(const QString &format, const QVariant &value, const Separators &separators)
{
    static const QRegularExpression formatSpecifier(
        QStringLiteral(R"(%(-?)(\d*)(?:([.,])(\d*))?([dDfFnNmMgGeExXsS]))"));
    QString out;
    qsizetype pos = 0;
    bool used = false;
    auto it = formatSpecifier.globalMatch(format);
    while (it.hasNext()) {
        const auto m = it.next();
        out += format.mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        if (used) // one argument only
            continue;
        used = true;
        Separators s = separators;
        // A ',' between width and precision makes the decimal separator a comma for this
        // specifier.
        if (m.captured(3) == u",")
            s.decimal = u',';
        else if (m.captured(3) == u"." && !m.captured(4).isEmpty() && separators.decimal == u'.')
            s.decimal = u'.';
        const bool hasPrecision = !m.captured(4).isEmpty();
        const int precision = std::min(m.captured(4).toInt(), RenderLimits::maxFormatWidth);
        const QChar type = m.captured(5)[0].toLower();
        double number = 0;
        const bool numeric = toNumber(value, &number);
        QString text;
        // Any specifier falls back to toText() when the value is not numeric, so "%d" of a name
        // prints the name.
        if (type == u's' || !numeric) {
            text = toText(value);
        } else if (type == u'd') {
            text = QString::number(qRound64(number));
            // On %d the precision is a minimum digit count: "%.5d" of 42 gives "00042".
            if (hasPrecision && text.size() < precision)
                text = text.rightJustified(precision, u'0');
        } else if (type == u'x') {
            text = QString::number(qRound64(number), 16).toUpper();
        } else if (type == u'f') {
            // Without a precision, f, n and m show 2 decimals. n and m also group thousands, and m
            // appends a no-break space and "Kč".
            text = fixed(number, hasPrecision ? precision : 2, false, s);
        } else if (type == u'n') {
            text = fixed(number, hasPrecision ? precision : 2, true, s);
        } else if (type == u'm') {
            text
                = fixed(number, hasPrecision ? precision : 2, true, s) + QStringLiteral("\u00A0Kč");
        } else if (type == u'e') {
            text = QString::number(number, 'E', hasPrecision ? precision : 15);
            text.replace(u'.', s.decimal);
        } else { // g
            text = QString::number(number, 'g', hasPrecision && precision > 0 ? precision : 15);
            text.replace(u'.', s.decimal);
        }
        const int width = std::min(m.captured(2).toInt(), RenderLimits::maxFormatWidth);
        // Example: "%8.2f" of 3.14159 gives "3,14", padded on the left to eight characters; a '-'
        // flag pads on the right instead.
        if (text.size() < width)
            text = m.captured(1).isEmpty() ? text.rightJustified(width) : text.leftJustified(width);
        out += text;
    }
    out += format.mid(pos);
    return out;
}

namespace {

// Splits the picture into prefix, digit body and suffix. Quoted text is literal, and '.' or ','
// counts as a placeholder only inside the body or just before '0' or '#'. Once the body ends, any
// later placeholders go to the suffix. Example: "R$ ###,##0.00" has prefix "R$ " and body
// "###,##0.00".
QString formatSection(const QString &picture, double value, const Separators &s)
{
    // Literal parts: quoted text and anything that is not a placeholder.
    QString prefix, suffix, body;
    bool inBody = false, afterBody = false;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = picture.indexOf(c, i + 1);
            const QString literal
                = picture.mid(i + 1, (close < 0 ? picture.size() : close) - i - 1);
            (inBody || afterBody ? suffix : prefix) += literal;
            if (inBody) {
                inBody = false;
                afterBody = true;
            }
            i = close < 0 ? picture.size() : close;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#'
            || ((c == u'.' || c == u',')
                && (inBody
                    || (i + 1 < picture.size()
                        && (picture[i + 1] == u'0' || picture[i + 1] == u'#'))));
        if (placeholder && !afterBody) {
            inBody = true;
            body += c;
        } else {
            if (inBody) {
                inBody = false;
                afterBody = true;
            }
            (afterBody ? suffix : prefix) += c;
        }
    }
    if (body.isEmpty()) // a section of text only, such as "nula"
        return prefix + suffix;
    const qsizetype point = body.indexOf(u'.');
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString fractionPart = point < 0 ? QString() : body.mid(point + 1);
    // A ',' in the integer part turns grouping on. Zeros set the minimum digit counts, and '#' in
    // the fraction adds optional decimals. Example: "#,##0.00" with 1234.5 gives "1 234,50".
    // "0.##" with 3.1 gives "3,1", because trailing zeros beyond the minimum are chopped.
    const bool group = integerPart.contains(u',');
    const int minInteger = int(integerPart.count(u'0'));
    const int minDecimals = int(fractionPart.count(u'0'));
    const int maxDecimals = int(fractionPart.count(u'0') + fractionPart.count(u'#'));

    QString t = QString::number(std::fabs(value), 'f', maxDecimals);
    QString integer = t.section(u'.', 0, 0);
    QString fraction = t.section(u'.', 1, 1);
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // With no required integer digit a zero integer is dropped, so "#.00" of 0.5 gives ",50".
    if (integer == u"0" && minInteger == 0)
        integer.clear();
    if (integer.size() < minInteger)
        integer = integer.rightJustified(minInteger, u'0');
    if (group)
        integer = groupThousands(integer, s.thousands);
    QString number = integer;
    if (!fraction.isEmpty())
        number += s.decimal + fraction;
    if (number.isEmpty())
        number = QStringLiteral("0");
    return prefix + number + suffix;
}

}

QString formatFloat(const QString &picture, double value, const Separators &separators)
{
    // The negative section formats the magnitude, so it shows a minus only if its picture has one.
    // The zero section applies only to exact zero, and empty sections fall back to the first. The
    // first section gets a minus only when its text has a nonzero digit.
    const QStringList sections = picture.split(u';');
    if (sections.size() >= 3 && value == 0 && !sections[2].isEmpty())
        return formatSection(sections[2], value, separators);
    if (sections.size() >= 2 && value < 0 && !sections[1].isEmpty())
        return formatSection(sections[1], value, separators);
    const QString text = formatSection(sections[0], value, separators);
    const bool shownNonZero = text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return value < 0 && shownNonZero ? u'-' + text : text;
}

// Reads the pattern in runs of one letter, case-insensitively, so "DD" is "dd". Quoted text is
// copied, "am/pm" prints am or pm, and characters with no meaning are copied unchanged.
QString formatDateTime(const QString &pattern, const QDateTime &value)
{
    QString out;
    const QString p = pattern;
    bool lastWasHour = false;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i].toLower();
        qsizetype run = 1;
        while (i + run < p.size() && p[i + run].toLower() == c)
            ++run;
        if (c == u'"' || c == u'\'') {
            const qsizetype close = p.indexOf(p[i], i + 1);
            out += p.mid(i + 1, (close < 0 ? p.size() : close) - i - 1);
            i = close < 0 ? p.size() : close + 1;
            continue;
        }
        if (p.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            out += value.time().hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        switch (c.unicode()) {
        case 'd':
            if (run == 1)
                out += QString::number(value.date().day());
            else if (run == 2)
                out += QStringLiteral("%1").arg(value.date().day(), 2, 10, QChar(u'0'));
            else if (run == 3)
                out += czech.dayName(value.date().dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4)
                out += czech.dayName(value.date().dayOfWeek(), QLocale::LongFormat);
            else
                out += czech.toString(value.date(), QLocale::ShortFormat);
            break;
        case 'm':
            // "m" or "mm" after an hour means minutes even across a separator, since separators
            // leave lastWasHour as it was: "hh:mm" gives hour and minute. "n" always means
            // minutes.
            if (lastWasHour && run <= 2) // m right after an hour is minutes
                out += QStringLiteral("%1").arg(value.time().minute(), run, 10, QChar(u'0'));
            else if (run == 1)
                out += QString::number(value.date().month());
            else if (run == 2)
                out += QStringLiteral("%1").arg(value.date().month(), 2, 10, QChar(u'0'));
            else if (run == 3)
                out += czech.monthName(value.date().month(), QLocale::ShortFormat);
            else
                out += czech.standaloneMonthName(value.date().month(), QLocale::LongFormat);
            break;
        case 'y':
            out += run <= 2
                ? QStringLiteral("%1").arg(value.date().year() % 100, 2, 10, QChar(u'0'))
                : QString::number(value.date().year());
            break;
        case 'h':
            out += QStringLiteral("%1").arg(value.time().hour(), run >= 2 ? 2 : 1, 10, QChar(u'0'));
            break;
        case 'n':
            out += QStringLiteral("%1").arg(
                value.time().minute(), run >= 2 ? 2 : 1, 10, QChar(u'0'));
            break;
        case 's':
            out += QStringLiteral("%1").arg(
                value.time().second(), run >= 2 ? 2 : 1, 10, QChar(u'0'));
            break;
        case 'z':
            out += QStringLiteral("%1").arg(value.time().msec(), run >= 3 ? 3 : 1, 10, QChar(u'0'));
            break;
        case '/':
            out += u'.';
            break;
        default:
            out += p.mid(i, run);
        }
        // Separators leave lastWasHour as it was, so it tells whether the last letter run was an
        // hour.
        if (c != u' ' && c != u':' && c != u'.' && c != u'/' && c != u'-')
            lastWasHour = c == u'h';
        i += run;
    }
    return out;
}

}
