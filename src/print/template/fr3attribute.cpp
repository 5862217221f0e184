/*
 * Reads and writes one attribute's value against an Fr3Element. findIn locates the entry by name
 * and then by alias, and text and read fall back to defaultValue when it is absent. parse turns
 * file text into the type's QVariant, and format turns a QVariant back into file text, reporting
 * through *ok whether the value fit. Text that format produced can be fed back to parse to get the
 * value as a reader sees it, and same compares two such values.
 */
#include "fr3attribute.h"

#include "fr3values.h"
#include "propdata.h"

#include <QColor>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

using namespace Fr3Values;

namespace {

// The canonical name is tried against every entry before any alias is, and aliases are tried in
// the order of aliases, so an element holding both the name and an older spelling is read by its
// name.
const QPair<QString, QString> *findIn(const Fr3Element &element, const Fr3Attribute &attribute)
{
    for (const auto &a : element.attributes)
        if (Fr3Element::sameName(a.first, attribute.name))
            return &a;
    for (const QString &alias : attribute.aliases)
        for (const auto &a : element.attributes)
            if (Fr3Element::sameName(a.first, alias))
                return &a;
    return nullptr;
}

} // namespace

const QString *Fr3Attribute::spellingIn(const Fr3Element &element) const
{
    const auto *a = findIn(element, *this);
    return a ? &a->first : nullptr;
}

QString Fr3Attribute::text(const Fr3Element &element) const
{
    if (const auto *a = findIn(element, *this))
        return a->second;
    // A missing attribute with no known default reads as empty text. Otherwise the default is
    // formatted with a decimal point and non-ARGB colours, and *ok is not consulted.
    if (!defaultValue.isValid())
        return {};
    bool ok = false;
    return format(defaultValue, false, false, &ok);
}

QVariant Fr3Attribute::read(const Fr3Element &element, bool argb) const
{
    const auto *a = findIn(element, *this);
    return a ? parse(a->second, argb) : defaultValue;
}

QVariant Fr3Attribute::parse(const QString &text, bool argb) const
{
    switch (type) {
    case Pixels:
    case Millimetres:
    case Number:
        // All three length and number kinds read the same way; text that does not read as a number
        // gives the default.
        return toNumber(text, defaultValue.toDouble());
    case Integer:
    case BitSet: {
        bool ok = false;
        // Whole numbers only: " 12 " gives 12, while "12.5" fails toInt and yields the default.
        const int v = text.trimmed().toInt(&ok);
        return ok ? v : defaultValue;
    }
    case Bool:
        return toBool(text, defaultValue.toBool());
    case Enum: {
        const int v = toEnum(text, names, -1);
        return v >= 0 ? QVariant(v) : defaultValue;
    }
    case Colour:
        return toColor(text, defaultValue.value<QColor>(), argb);
    case Text:
        return text;
    case Utf16Text: {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return QString(decoder(PropData::fromHex(text)));
    }
    }
    return defaultValue;
}

QString Fr3Attribute::format(const QVariant &value, bool decimalComma, bool argb, bool *ok) const
{
    *ok = false;
    switch (type) {
    case Pixels:
    case Millimetres:
    case Number: {
        const double v = value.toDouble(ok);
        *ok = *ok && std::isfinite(v);
        return *ok ? fromNumber(v, decimalComma) : QString();
    }
    case Integer:
    case BitSet: {
        // The value must be whole and below 1e9 in magnitude, so 2.5 or 3e9 leave *ok false.
        const double d = value.toDouble(ok);
        *ok = *ok && d == std::floor(d) && std::abs(d) < 1e9;
        // A bit set may use only as many bits as there are names. With the four frame sides that
        // is 0 to 15, and 16 is refused.
        if (type == BitSet)
            *ok = *ok && d >= 0 && d < (1 << names.size());
        return *ok ? QString::number(qint64(d)) : QString();
    }
    case Bool:
        *ok = value.typeId() == QMetaType::Bool;
        return *ok ? fromBool(value.toBool()) : QString();
    case Enum: {
        int ordinal = -1;
        if (value.typeId() == QMetaType::QString)
            ordinal = toEnum(value.toString(), names, -1);
        else if (value.canConvert<int>())
            ordinal = value.toInt();
        const QString written = fromEnum(ordinal, names);
        *ok = !written.isEmpty();
        return written;
    }
    case Colour:
        *ok = value.typeId() == QMetaType::QColor && value.value<QColor>().isValid();
        return *ok ? fromColor(value.value<QColor>(), argb) : QString();
    case Text:
        *ok = value.typeId() == QMetaType::QString;
        return value.toString();
    case Utf16Text: {
        *ok = value.typeId() == QMetaType::QString;
        // Example: "A" encodes to the bytes 41 00 and is written as "4100". *ok depends only on
        // the value being a QString, and the hex text is produced either way.
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return QString::fromLatin1(QByteArray(encoder(value.toString())).toHex().toUpper());
    }
    }
    return {};
}

bool Fr3Attribute::same(const QVariant &a, const QVariant &b) const
{
    // An absent value equals only another absent one.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (type == Colour) {
        // Any two fully transparent colours count as equal whatever their RGB parts; otherwise all
        // four channels must match.
        const QColor x = a.value<QColor>(), y = b.value<QColor>();
        return (x.alpha() == 0 && y.alpha() == 0) || x.rgba() == y.rgba();
    }
    return a == b;
}
