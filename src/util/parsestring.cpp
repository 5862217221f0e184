/*
 * Splits separated lines into fields and prepares lines by stripping a character from inside
 * quoted values. countoccurrences gives parsestring the number of fields to reserve and decides
 * the one-field case.
 */
#include "parsestring.h"

#include <cstring>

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
    // Example: "a;b;" counts one separator, since the last position is skipped, and gives "a" and
    // "b"; "a;" counts none and stays whole.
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
    // A separator in the last position leaves start at the end, so no empty field follows.
    if (start < text.size())
        fields.append(text.mid(start));
    return fields;
}

void removeinquotes(QStringView text, QChar removed, QChar quote, QString &kept)
{
    // Written straight into the buffer, a stretch between quotes at a time: a large export has
    // millions of characters, most of them outside quotes.
    kept.resize(text.size() + 1);
    // The one extra character of the size holds the appended ";"; apart from it, the output never
    // outgrows the input.
    char16_t *out = reinterpret_cast<char16_t *>(kept.data());
    char16_t *const begin = out;
    const char16_t *in = text.utf16();
    const char16_t r = removed.unicode();
    qsizetype position = 0;
    bool inside = false;
    // Example with removed "," and quote '"': x "a,b" y becomes x "ab" y; the quotes stay, and
    // text outside them is copied unchanged.
    while (position < text.size()) {
        qsizetype next = text.indexOf(quote, position);
        if (next < 0)
            next = text.size();
        if (inside) {
            for (qsizetype i = position; i < next; ++i) {
                if (in[i] != r)
                    *out++ = in[i];
            }
        } else {
            std::memcpy(out, in + position, size_t(next - position) * sizeof(char16_t));
            out += next - position;
        }
        if (next < text.size()) {
            *out++ = in[next];
            inside = !inside;
        }
        position = next + 1;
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
