/*
 * Turns a user's page list such as "1-3, 5, 8-" into page indices counted from 0, in the order
 * named and without repeats. Blank text gives every page; an empty piece, a bad piece or a page
 * outside 1..pageCount rejects the whole text.
 */
#include "pagerange.h"

#include <QRegularExpression>
#include <QSet>

namespace PageRange {

std::optional<std::vector<int>> parse(const QString &text, int pageCount)
{
    std::vector<int> pages;
    if (text.trimmed().isEmpty()) {
        for (int page = 0; page < pageCount; ++page)
            pages.push_back(page);
        return pages;
    }
    // Each piece is an optional first number, an optional dash and an optional last number: "-4"
    // runs from 1 to 4, and "8-" from 8 to pageCount.
    static const QRegularExpression part(QStringLiteral("^\\s*(\\d*)\\s*(-?)\\s*(\\d*)\\s*$"));
    QSet<int> seen;
    for (const QString &piece : text.split(u',')) {
        const QRegularExpressionMatch m = part.match(piece);
        if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).isEmpty()))
            return std::nullopt;
        const bool range = !m.captured(2).isEmpty();
        if (!range && m.captured(3).size() > 0)
            return std::nullopt; // "1 2"
        const int first = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
        const int last = !range       ? first
            : m.captured(3).isEmpty() ? pageCount
                                      : m.captured(3).toInt();
        // With pageCount 10, "8-12" gives last 12 > 10 and fails, and "3-2" fails because last <
        // first.
        if (first < 1 || last < first || last > pageCount)
            return std::nullopt;
        for (int page = first - 1; page < last; ++page)
            if (!seen.contains(page)) {
                seen.insert(page);
                pages.push_back(page);
            }
    }
    return pages;
}

}
