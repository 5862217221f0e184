#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// Reading the values that template attributes hold.
namespace Fr3Values {

constexpr double pixelsPerMm = 96.0 / 25.4; // template lengths are pixels at 96 dpi

// A number with a decimal comma or point, possibly with an exponent; fallback when empty or bad.
double toNumber(const QString &text, double fallback = 0.0, bool *ok = nullptr);
// Writes a number as the file wrote its numbers (decimal comma or point).
QString fromNumber(double value, bool decimalComma);

// "True"/"False" in any case, or 1/0.
bool toBool(const QString &text, bool fallback);

// A Delphi colour: 0x00BBGGRR, system colours (0xFF0000nn and 0x800000nn), clNone (transparent),
// or ARGB for reports written by the FMX designer.
QColor toColor(const QString &text, const QColor &fallback, bool argb = false);

// An enumeration written as a Delphi identifier ("haCenter") or as its ordinal ("2"); returns the
// index into names, or fallback when it is neither.
int toEnum(const QString &text, const QStringList &names, int fallback);

// The lines of a "…​.Text" list attribute (CR LF separated).
QStringList toLines(const QString &text);

}
