#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Turning values into text as templates ask for it. Without other instructions numbers use the
// program's Czech conventions: decimal comma, a no-break space between thousands, "Kč".
namespace ValueFormat {

struct Separators
{
    QChar decimal = u',';
    QString thousands = QStringLiteral("\u00A0");
};

// A value as plain text: strings as they are, numbers shortest with a decimal comma, dates by the
// Czech short date, null as nothing.
QString toText(const QVariant &value);

// Whether the value is, or is text that reads as, a number.
bool toNumber(const QVariant &value, double *number);

// Delphi Format with one argument: %d %f %n %m %g %e %x %s, with width and precision
// ("%2.2f"); in "%2,2n" the character between width and precision is the decimal separator.
QString formatDelphi(
    const QString &format, const QVariant &value, const Separators &separators = {});

// Delphi FormatFloat pictures: "0.00", "#,##0.00", "000#", "R$ ###,##0.00", sections
// "pos;neg;zero".
QString formatFloat(const QString &picture, double value, const Separators &separators = {});

// Delphi FormatDateTime patterns: dd.mm.yyyy, d/m/yy, hh:nn:ss, mmmm, ddd, am/pm.
QString formatDateTime(const QString &pattern, const QDateTime &value);

}
