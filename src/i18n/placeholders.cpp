/*
 * Compares the numbered place markers of two texts as sets, so their order and any repeats do not
 * matter.
 */
#include "placeholders.h"

#include <QRegularExpression>
#include <set>

namespace {

std::set<int> markers(const QString &text)
{
    // Matches %1 to %99, with or without L (%L1); %0 and %n are not markers, and %10 counts as
    // ten, not as one.
    static const QRegularExpression marker(QStringLiteral("%L?([1-9][0-9]?)"));
    std::set<int> found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found.insert(match.captured(1).toInt());
    return found;
}

} // namespace

bool samePlaceholders(const QString &text, const QString &translation)
{
    return markers(text) == markers(translation);
}
