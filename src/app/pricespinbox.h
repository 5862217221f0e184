#pragma once

#include <QDoubleSpinBox>

// The price field: two decimals shown with a decimal comma, and both the decimal comma and the
// decimal point are taken whatever the system's number format is, so "24,90" and "24.90" are
// the same price.
class PriceSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit PriceSpinBox(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;

private:
    QString withLocaleSeparator(const QString &text) const;
};
