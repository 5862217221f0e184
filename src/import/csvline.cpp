#include "csvline.h"

namespace {

constexpr QChar quote = u'"';

// Walks the line value by value and returns how many it holds; with Build each value is put
// together and appended to values. Counting and splitting share the walk so they always agree.
template<bool Build>
int walkValues(QStringView line, QChar separator, QStringList *values, int limit = -1)
{
    const qsizetype size = line.size();
    if (size == 0)
        return 0;
    const bool quotesAllowed = separator != quote;
    int count = 0;
    qsizetype pos = 0;
    while (true) {
        QString value;
        if (quotesAllowed && pos < size && line[pos] == quote) {
            ++pos;
            // A quoted value ends at a quote that is not doubled; a line that ends first
            // leaves the rest of the line as the value.
            while (pos < size) {
                if (line[pos] == quote) {
                    if (pos + 1 < size && line[pos + 1] == quote) {
                        if constexpr (Build)
                            value += quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                if constexpr (Build)
                    value += line[pos];
                ++pos;
            }
        }
        // Unquoted text, or what follows a closing quote, runs to the next separator.
        const qsizetype end = line.indexOf(separator, pos);
        const qsizetype stop = end < 0 ? size : end;
        if constexpr (Build) {
            if (value.isNull())
                values->append(
                    line.sliced(pos, stop - pos).toString()); // the common, unquoted case
            else
                values->append(value.append(line.sliced(pos, stop - pos)));
        }
        ++count;
        if (count == limit)
            return count;
        if (end < 0 || end + 1 == size)
            return count; // a separator in the last position opens no further value
        pos = end + 1;
    }
}

} // namespace

QStringList csvLineValues(QStringView line, QChar separator, int limit)
{
    QStringList values;
    if (limit != 0)
        walkValues<true>(line, separator, &values, limit);
    return values;
}

int csvLineValueCount(QStringView line, QChar separator)
{
    return walkValues<false>(line, separator, nullptr);
}
