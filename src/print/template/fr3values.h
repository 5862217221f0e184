#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// Reading and writing the values that template attributes hold.
namespace Fr3Values {

// A number with a decimal comma or point, possibly with an exponent; fallback when empty or bad.
double toNumber(const QString &text, double fallback = 0.0, bool *ok = nullptr);
// Writes a number as the file wrote its numbers (decimal comma or point).
QString fromNumber(double value, bool decimalComma);

// "True"/"False" in any case, or 1/0.
bool toBool(const QString &text, bool fallback);
// "True" or "False", as the format writes them.
QString fromBool(bool value);

// A Delphi colour: 0x00BBGGRR, system colours (0xFF0000nn and 0x800000nn), clNone (transparent),
// or ARGB for reports written by the FMX designer.
QColor toColor(const QString &text, const QColor &fallback, bool argb = false);
// The inverse of toColor: a transparent colour is clNone, any other a plain 0x00BBGGRR (its alpha
// is dropped), or the signed ARGB value for the FMX designer. A system colour reads as its RGB
// value and is written as that; the setter keeps the original text when the colour is unchanged.
QString fromColor(const QColor &color, bool argb = false);

// An enumeration written as a Delphi identifier ("haCenter") or as its ordinal ("2"); returns the
// index into names, or fallback when it is neither.
int toEnum(const QString &text, const QStringList &names, int fallback);
// The Delphi identifier of ordinal; empty when names has no such ordinal.
QString fromEnum(int ordinal, const QStringList &names);

// The lines of a "…​.Text" list attribute (CR LF separated).
QStringList toLines(const QString &text);

}
