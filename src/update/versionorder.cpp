/*
 * Splits version texts into numeric parts and compares them part by part, with missing trailing
 * parts counting as zero; a text that has any part that is not all digits cannot be ordered.
 */
#include "versionorder.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

std::optional<QList<qulonglong>> versionParts(const QString &text)
{
    QList<qulonglong> parts;
    for (const QString &part : text.trimmed().split(QLatin1Char('.'))) {
        // Digits only: toULongLong would also take "+1" or " 1".
        if (part.isEmpty() || part.size() > 9
            || std::any_of(part.begin(), part.end(),
                [](QChar ch) { return ch < QLatin1Char('0') || ch > QLatin1Char('9'); }))
            return std::nullopt;
        parts.append(part.toULongLong());
    }
    return parts;
}

} // namespace

std::optional<int> compareVersions(const QString &a, const QString &b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    if (!left || !right)
        return std::nullopt;
    for (qsizetype i = 0; i < qMax(left->size(), right->size()); ++i) {
        const qulonglong x = left->value(i, 0), y = right->value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool isOlderVersion(const QString &offered, const QString &running)
{
    const auto order = compareVersions(offered, running);
    // Unordered texts (nullopt) count as not older.
    return order && *order < 0;
}
