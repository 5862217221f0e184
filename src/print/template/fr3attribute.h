#pragma once

#include "fr3element.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// One attribute of a template class: how the file spells it, what kind of value it holds and
// the value a missing attribute has. The reader takes its fallbacks from here, the setter writes
// values in the file's style and leaves out defaults, and the designer's property panel is
// generated from it. Fr3Class holds the tables.
struct Fr3Attribute
{
    // The kind of value, and the QVariant type that carries it.
    enum Type {
        Pixels, // double: template pixels (1/96 inch)
        Millimetres, // double
        Number, // double without a unit (zoom, degrees, font height in pixels)
        Integer, // int
        Bool, // bool
        Enum, // int: index into names, the Delphi identifiers; a QString name is also accepted
        BitSet, // int: bits named by names, lowest bit first
        Colour, // QColor: transparent is clNone
        Text, // QString
        Utf16Text, // QString, stored as the hex digits of its UTF-16LE bytes
    };

    QString name; // as the format writes it: "Frame.Typ"
    QString key; // short internal key for the property panel: "frameLines"
    Type type = Text;
    // What a missing attribute means, of the type's QVariant type. Invalid where the format
    // leaves the choice to the engine (a bar code's error level).
    QVariant defaultValue;
    QStringList names; // Enum and BitSet
    QStringList aliases; // older spellings that mean the same attribute, read in this order
    // Written even when it holds the default: the format always writes it (geometry, fonts,
    // paper), or its default is not known for certain.
    bool writeDefault = false;

    // The spelling element uses for this attribute (the name or an alias); nullptr when absent.
    const QString *spellingIn(const Fr3Element &element) const;
    // The attribute's raw text, or the default written as text when it is missing.
    QString text(const Fr3Element &element) const;
    // The attribute's value, or the default when it is missing or unreadable. argb: colours of
    // the FMX designer.
    QVariant read(const Fr3Element &element, bool argb) const;
    // A value as written in a file; the default when the text does not read as one.
    QVariant parse(const QString &text, bool argb) const;
    // The value as the file writes it; empty with *ok false when value does not fit the type.
    QString format(const QVariant &value, bool decimalComma, bool argb, bool *ok) const;
    // Whether two values of this attribute mean the same (every transparent colour alike).
    bool same(const QVariant &a, const QVariant &b) const;
};
