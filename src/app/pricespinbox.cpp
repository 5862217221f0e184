/*
 * A price spin box with two decimals, a range of ±99999999.99 and a locale fixed to Czech.
 * validate and valueFromText first turn every comma and point into that locale's decimal
 * separator, so text typed either way is checked and parsed alike.
 */
#include "pricespinbox.h"

PriceSpinBox::PriceSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    // The price shows with a decimal comma like the grid, whatever the system's number format.
    setLocale(QLocale(QLocale::Czech, QLocale::Czechia));
    setDecimals(2);
    setRange(-99999999.99, 99999999.99);
    setAlignment(Qt::AlignRight);
    setGroupSeparatorShown(false);
}

QString PriceSpinBox::withLocaleSeparator(const QString &text) const
{
    const QString separator = locale().decimalPoint();
    QString result = text;
    result.replace(QLatin1Char(','), separator).replace(QLatin1Char('.'), separator);
    return result;
}

QValidator::State PriceSpinBox::validate(QString &text, int &pos) const
{
    QString converted = withLocaleSeparator(text);
    const QValidator::State state = QDoubleSpinBox::validate(converted, pos);
    // Only acceptable or intermediate text is rewritten, so the field shows the converted
    // separator while the user types.
    if (state != QValidator::Invalid)
        text = converted;
    return state;
}

double PriceSpinBox::valueFromText(const QString &text) const
{
    return QDoubleSpinBox::valueFromText(withLocaleSeparator(text));
}
