#include "parsestring.h"

int countoccurrences(const QString &text, QChar ch)
{
    int count = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == ch)
            ++count;
    }
    return count;
}

ParsedString parsestring(QChar separator, const QString &text)
{
    const int separators = countoccurrences(text, separator);
    if (separators == 0)
        return { text };

    ParsedString fields;
    fields.reserve(separators + 1);
    qsizetype start = 0;
    qsizetype at;
    while ((at = text.indexOf(separator, start)) >= 0) {
        fields.append(text.mid(start, at - start));
        start = at + 1;
    }
    if (start < text.size())
        fields.append(text.mid(start));
    return fields;
}

void removeinquotes(QStringView text, QChar removed, QChar quote, QString &kept)
{
    // Written straight into the buffer, counting the quotes on the way: a large export has
    // millions of characters.
    kept.resize(text.size() + 1);
    char16_t *out = reinterpret_cast<char16_t *>(kept.data());
    char16_t *const begin = out;
    const char16_t q = quote.unicode(), r = removed.unicode();
    bool inside = false;
    const char16_t *in = text.utf16();
    for (const char16_t *const end = in + text.size(); in < end; ++in) {
        const char16_t c = *in;
        if (c == q)
            inside = !inside;
        else if (inside && c == r)
            continue;
        *out++ = c;
    }
    if (inside) {
        // An odd number of quotes: the text stays as it is.
        kept = text.toString();
        return;
    }
    *out++ = u';';
    kept.truncate(out - begin);

    qsizetype lead = 0;
    while (lead < kept.size() && kept.at(lead).unicode() <= 0x20)
        ++lead;
    if (lead > 0)
        kept.remove(0, lead);
}

QString removeinquotes(const QString &text, QChar removed, QChar quote)
{
    QString kept;
    removeinquotes(text, removed, quote, kept);
    return kept;
}
