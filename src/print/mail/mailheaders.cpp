/*
 * Turns free-text entries from the dialog into header bytes that stay in US-ASCII and on one line.
 * Every path first replaces CR and LF with spaces through oneLine(). partsOf() splits an entry
 * into a display name and an angle address; address(), mailbox() and messageId() build on it.
 * text() wraps non-ASCII names and subjects in base64 UTF-8 encoded words. date() formats the Date
 * value, and bodyText() normalises the message body to CR LF.
 */
#include "mailheaders.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>

namespace MailHeaders {

namespace {

// A header value without line breaks: a line break in an entry must not start a header of its
// own.
QByteArray oneLine(const QString &value)
{
    QString line = value;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.toUtf8();
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
}

// The address and the display name of an entry.
struct Parts
{
    QString name;
    QString address;
};

Parts partsOf(const QString &mailbox)
{
    const QString entry = mailbox.trimmed();
    // The last angle pair is used. If there is no '<', or no '>' after it, the whole trimmed entry
    // is taken as the address.
    const qsizetype open = entry.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = entry.lastIndexOf(QLatin1Char('>'));
    if (open < 0 || close < open)
        return { QString(), entry };
    QString name = entry.left(open).trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2).replace(QLatin1String("\\\""), QLatin1String("\""));
    return { name, entry.mid(open + 1, close - open - 1).trimmed() };
}

} // namespace

QByteArray text(const QString &value)
{
    const QByteArray utf8 = oneLine(value);
    if (isAscii(utf8))
        return utf8;
    // Encoded words of at most 45 bytes of text each, split between characters.
    QByteArray words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        // A 100-byte UTF-8 text gives chunks that start near 0, 45 and 90. An end that lands on a
        // continuation byte (10xxxxxx) moves back, at most three bytes, to a lead byte. So no
        // character is split, and every chunk is non-empty. 45 bytes become 60 base64 characters.
        qsizetype end = qMin(start + 45, utf8.size());
        while (end < utf8.size() && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end;
        if (!words.isEmpty())
            words += ' ';
        words += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return words;
}

QByteArray address(const QString &mailbox)
{
    return '<' + oneLine(partsOf(mailbox).address) + '>';
}

QByteArray mailbox(const QString &entry)
{
    const Parts parts = partsOf(entry);
    const QByteArray angle = '<' + oneLine(parts.address) + '>';
    const QByteArray name = oneLine(parts.name).trimmed();
    if (name.isEmpty())
        return angle;
    if (!isAscii(name))
        return text(parts.name) + ' ' + angle;
    // Characters that end a plain name ("Novák, Jan", "J. Novák") need the name quoted.
    static const QByteArray specials = "()<>[]:;@\\,.\"";
    // name is ASCII here, so the byte-wise test is exact.
    if (std::none_of(name.cbegin(), name.cend(), [](char c) { return specials.contains(c); }))
        return name + ' ' + angle;
    QByteArray quoted = name;
    // Backslashes are doubled first, so the backslashes added before quotes are not doubled again.
    quoted.replace("\\", "\\\\").replace("\"", "\\\"");
    return '"' + quoted + "\" " + angle;
}

QByteArray messageId(const QString &from)
{
    const QString address = partsOf(from).address;
    // The domain is what follows the last '@'. Without an '@', lastIndexOf gives -1 and mid(0)
    // would return the whole address, which the next line throws away.
    QByteArray domain = oneLine(address.mid(address.lastIndexOf(QLatin1Char('@')) + 1)).trimmed();
    if (!address.contains(QLatin1Char('@')))
        domain.clear();
    // A domain that is empty, non-ASCII, or contains '>' or a space would break the angle
    // brackets, so it becomes localhost.
    if (domain.isEmpty() || !isAscii(domain) || domain.contains('>') || domain.contains(' '))
        domain = "localhost";
    const quint64 random = QRandomGenerator::global()->generate64();
    // Milliseconds since the epoch and a random 64-bit number, both in base 36, form the left
    // part. Two messages sent in the same millisecond still differ by the random part.
    return '<' + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36) + '.'
        + QByteArray::number(random, 36) + '@' + domain + '>';
}

QByteArray date(const QDateTime &when)
{
    static const char *const days[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    static const char *const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDate day = when.date();
    // offsetFromUtc is in seconds. For example, 3600 becomes 60 minutes and gives +0100, and
    // -16200 becomes -270 and gives -0430.
    const int offset = when.offsetFromUtc() / 60;
    const int hours = std::abs(offset) / 60, minutes = std::abs(offset) % 60;
    // dayOfWeek() runs from 1 (Monday) to 7, and month() from 1 to 12; the tables are indexed from
    // 0, with fixed English names whatever the locale.
    return QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
        .arg(QLatin1String(days[day.dayOfWeek() - 1]))
        .arg(day.day())
        .arg(QLatin1String(months[day.month() - 1]))
        .arg(day.year())
        .arg(when.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray bodyText(const QString &text)
{
    QString lines = text;
    // CR LF and lone CR become LF first, so the next replacement gives exactly one CR LF per
    // break. Without this step, a CR LF would become CR CR LF.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return lines.toUtf8();
}

}
