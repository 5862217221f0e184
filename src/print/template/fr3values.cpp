/*
 * Converts template attribute text to values and back, in the spellings the format uses: numbers
 * with either decimal separator, True/False or 1/0, Delphi or ARGB colours, enumerations by
 * identifier or ordinal, and line lists. Each reader returns its fallback for text it cannot
 * parse.
 */
#include "fr3values.h"

#include <array>

namespace Fr3Values {

double toNumber(const QString &text, double fallback, bool *ok)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool good = false;
    const double v = t.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : fallback;
}

QString fromNumber(double value, bool decimalComma)
{
    // Fifteen significant digits give the shortest faithful text for most values: 0.1 is written
    // as "0.1", and very large values get an exponent.
    QString t = QString::number(value, 'g', 15);
    if (decimalComma)
        t.replace(u'.', u',');
    return t;
}

QString fromBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool toBool(const QString &text, bool fallback)
{
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1")
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0")
        return false;
    return fallback;
}

namespace {
constexpr quint32 clNone = 0x1FFFFFFF;
constexpr quint32 clDefault = 0x20000000;
// The default Windows system colours, by index (COLOR_SCROLLBAR = 0 … COLOR_MENUBAR = 30).
constexpr std::array<QRgb, 31> systemColors = {
    0xC8C8C8,
    0x000000,
    0x99B4D1,
    0xBFCDDB,
    0xF0F0F0,
    0xFFFFFF,
    0x646464,
    0x000000,
    0x000000,
    0x000000,
    0xB4B4B4,
    0xF4F7FC,
    0xABABAB,
    0x0078D7,
    0xFFFFFF,
    0xF0F0F0,
    0xA0A0A0,
    0x6D6D6D,
    0x000000,
    0x000000,
    0xFFFFFF,
    0x696969,
    0xE3E3E3,
    0x000000,
    0xFFFFE1,
    0x000000,
    0x0066CC,
    0xB9D1EA,
    0xD7E4F2,
    0xF0F0F0,
    0xF0F0F0,
};
}

QColor toColor(const QString &text, const QColor &fallback, bool argb)
{
    bool ok = false;
    // The text is read as 64 bits and cut to 32, so the signed and unsigned spellings give the
    // same bits: "-16777201" and "4278190095" both become 0xFF00000F.
    const qint64 wide = text.trimmed().toLongLong(&ok);
    if (!ok)
        return fallback;
    const auto v = static_cast<quint32>(static_cast<qint32>(wide));
    if (argb)
        return QColor::fromRgba(v);
    if (v == clNone || v == clDefault)
        return QColor(Qt::transparent);
    if (wide == -1)
        return QColor(Qt::black);
    // A high byte of 0xFF or 0x80 marks a system colour; its low byte indexes the table
    // (0xFF00000F gives entry 15), and an index past the table reads as black.
    if ((v & 0xFF000000) == 0xFF000000 || (v & 0xFF000000) == 0x80000000) {
        const quint32 index = v & 0xFF;
        return index < systemColors.size() ? QColor(systemColors[index]) : QColor(Qt::black);
    }
    // Delphi stores 0x00BBGGRR, so 255 reads as pure red.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString fromColor(const QColor &color, bool argb)
{
    // Written signed, as the format stores it: opaque white 0xFFFFFFFF becomes "-1".
    if (argb)
        return QString::number(static_cast<qint32>(color.rgba()));
    // Only a fully transparent colour becomes clNone; partial alpha is dropped below.
    if (color.alpha() == 0)
        return QString::number(clNone);
    const QRgb rgb = color.rgb();
    return QString::number(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16);
}

QString fromEnum(int ordinal, const QStringList &names)
{
    return ordinal >= 0 && ordinal < names.size() ? names.at(ordinal) : QString();
}

int toEnum(const QString &text, const QStringList &names, int fallback)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(t, Qt::CaseInsensitive) == 0)
            return i;
    bool ok = false;
    const int ordinal = t.toInt(&ok);
    return ok && ordinal >= 0 && ordinal < names.size() ? ordinal : fallback;
}

QStringList toLines(const QString &text)
{
    QString t = text;
    // CR LF is replaced first so it counts as one break, not two; a lone CR then counts as a break
    // too.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

}
