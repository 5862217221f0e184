/*
 * Keeps only the characters XML 1.0 allows, returning the text unchanged when nothing needs to be
 * dropped, and builds the HTML escaping on top of that.
 */
#include "markup.h"

#include <algorithm>

namespace Markup {

QString xmlText(const QString &text)
{
    const auto allowed = [](QChar c) {
        return (c.unicode() >= 0x20 && c.unicode() < 0xFFFE) || c == u'\t' || c == u'\n'
            || c == u'\r';
    };
    if (std::all_of(text.begin(), text.end(), allowed))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (allowed(c))
            out += c;
    return out;
}

QString html(const QString &text)
{
    return xmlText(text).toHtmlEscaped();
}

}
