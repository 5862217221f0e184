/*
 * Builds a Code 128 symbol held to one subset from start to stop. values() turns the data into
 * symbol values of that subset. elements() prefixes the start value and, for GS1, FNC1, then
 * appends the check character and stop, and expands every value into its module widths from the
 * pattern table. fromBarType() tells which BarType names ask for this and with which subset.
 */
#include "code128subset.h"

namespace Code128Subset {

namespace {

// Bar and space widths of each symbol value; 103-105 start A, B and C, 106 the stop.
constexpr const char *patterns[107]
    = { "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
          "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
          "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
          "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
          "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
          "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
          "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
          "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
          "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
          "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
          "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
          "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112" };

// Inserted right after the start when gs1 is set, so it also counts in the check sum at position
// 1.
constexpr int fnc1 = 102;
// Start B and C are startA + 1 and + 2, which elements() relies on through int(subset).
constexpr int startA = 103;
// The only pattern with seven widths instead of six.
constexpr int stop = 106;

// The symbol values of data in one subset; empty when a character does not fit.
std::vector<int> values(Subset subset, QStringView data)
{
    std::vector<int> out;
    if (subset == Subset::C) {
        // Data of odd length or empty data cannot be paired: "123" gives an empty vector.
        if (data.isEmpty() || data.size() % 2 != 0)
            return {};
        for (qsizetype i = 0; i < data.size(); i += 2) {
            const char16_t high = data[i].unicode(), low = data[i + 1].unicode();
            if (high < u'0' || high > u'9' || low < u'0' || low > u'9')
                return {};
            // Each pair becomes one value 0-99: "0742" gives 7 and 42.
            out.push_back((high - u'0') * 10 + (low - u'0'));
        }
        return out;
    }
    for (QChar c : data) {
        const char16_t u = c.unicode();
        // Subset A places control characters after its printable ones: tab (9) becomes 73.
        if (subset == Subset::A && u < 32)
            out.push_back(u + 64);
        else if (u >= 32 && u <= (subset == Subset::A ? 95 : 127))
            out.push_back(u - 32);
        else
            return {};
    }
    // Empty data also leaves this empty, so empty data never encodes in any subset.
    return out;
}

} // namespace

// Writes subset and gs1 only on a match; on false both are left as the caller had them.
bool fromBarType(QStringView barType, Subset *subset, bool *gs1)
{
    static constexpr struct
    {
        QStringView name;
        Subset subset;
        bool gs1;
    } named[] = {
        { u"bcCode128A", Subset::A, false },
        { u"bcCode128B", Subset::B, false },
        { u"bcCode128C", Subset::C, false },
        { u"bcCodeEAN128A", Subset::A, true },
        { u"bcCodeEAN128B", Subset::B, true },
        { u"bcCodeEAN128C", Subset::C, true },
    };
    // Plain bcCode128, bcGS1Code128 and all other names fall through to false.
    for (const auto &n : named)
        if (barType.compare(n.name, Qt::CaseInsensitive) == 0) {
            *subset = n.subset;
            *gs1 = n.gs1;
            return true;
        }
    return false;
}

std::vector<int> elements(Subset subset, QStringView data, bool gs1)
{
    std::vector<int> symbols = values(subset, data);
    if (symbols.empty())
        return {};
    if (gs1)
        symbols.insert(symbols.begin(), fnc1);
    // The start goes first: A gives 103, B 104, C 105.
    symbols.insert(symbols.begin(), startA + int(subset));
    // The check character: the start value plus each following value times its position.
    long sum = symbols.front();
    for (size_t i = 1; i < symbols.size(); ++i)
        sum += long(i) * symbols[i];
    symbols.push_back(int(sum % 103));
    symbols.push_back(stop);

    std::vector<int> widths;
    // Six widths per symbol plus one for the seven-width stop.
    widths.reserve(symbols.size() * 6 + 1);
    for (int value : symbols)
        for (const char *p = patterns[value]; *p; ++p)
            widths.push_back(*p - '0');
    return widths;
}

}
