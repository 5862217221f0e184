/*
 * Lets typing go past the spin box's range and corrects it only in fixup: validate keeps a text of
 * one to nine digits as Intermediate, fixup clamps it or falls back to the minimum and emits
 * corrected when the text changed, and every value change bolds a count above 1.
 */
#include "copiesspinbox.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// At most 999,999,999, below the int limit.
constexpr int maxTypedDigits = 9; // still a whole number, whatever is typed

bool allDigits(QStringView text)
{
    return !text.isEmpty() && text.size() <= maxTypedDigits
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

CopiesSpinBox::CopiesSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    connect(this, &QSpinBox::valueChanged, this, &CopiesSpinBox::markCount);
}

QValidator::State CopiesSpinBox::validate(QString &text, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    // Out of range, but a number: kept while typing, brought into range by fixup().
    if (state == QValidator::Invalid && allDigits(QStringView(text).trimmed()))
        return QValidator::Intermediate;
    return state;
}

void CopiesSpinBox::fixup(QString &input) const
{
    const QString typed = input.trimmed();
    bool isNumber = false;
    const qlonglong number = typed.toLongLong(&isNumber);
    // Example: with a maximum of 999, "5000" becomes 999; a text that does not parse becomes the
    // minimum.
    const int count = isNumber ? int(std::clamp<qlonglong>(number, minimum(), maximum())) : minimum();
    input = QString::number(count);
    // Empty text announces nothing, and neither does a text already equal to the result such as
    // "7"; "007" becomes "7" and is announced.
    if (!typed.isEmpty() && typed != input)
        emit corrected(typed, count);
}

void CopiesSpinBox::markCount(int count)
{
    QFont bold = font();
    bold.setBold(count > 1);
    lineEdit()->setFont(bold);
}
