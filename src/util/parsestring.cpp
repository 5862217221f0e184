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

QString removeinquotes(const QString &text, QChar removed, QChar quote)
{
    if (text.count(quote) % 2 != 0)
        return text;

    QString kept;
    kept.reserve(text.size() + 1);
    bool inside = false;
    for (QChar c : text) {
        if (c == quote) {
            inside = !inside;
            kept.append(c);
        } else if (inside && c == removed) {
            continue;
        } else {
            kept.append(c);
        }
    }
    kept.append(QLatin1Char(';'));

    qsizetype lead = 0;
    while (lead < kept.size() && kept.at(lead).unicode() <= 0x20)
        ++lead;
    return kept.mid(lead);
}
