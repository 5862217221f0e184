#include "eanencoder.h"

#include "barcodeencoder.h"

#include <array>

namespace EanEncoder {

namespace {

// The seven modules of each digit, most significant bit first (1 = bar): set A (odd parity) of
// the left half; set B is set C reversed, set C is set A inverted.
constexpr std::array<int, 10> setA
    = { 0x0D, 0x19, 0x13, 0x3D, 0x23, 0x31, 0x2F, 0x3B, 0x37, 0x0B };
// For EAN-13: which of the six left digits take set B, bit 5 for the first; the leading digit
// chooses the row.
constexpr std::array<int, 10> parities
    = { 0x00, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A };

int setC(int digit)
{
    return ~setA[digit] & 0x7F;
}

int setB(int digit)
{
    int reversed = 0;
    for (int bit = 0, c = setC(digit); bit < 7; ++bit)
        reversed |= ((c >> bit) & 1) << (6 - bit);
    return reversed;
}

// Module geometry as the general encoder gives it with one unit per module: bars from the top,
// guard bars longer than the others, the text's baseline below them.
constexpr double barHeight = 50;
constexpr double guardHeight = 55;
// (a float in the general encoder, kept as that float is)
constexpr double heightWithText = double(58.2f);
constexpr double textBaseline = 58;
// EAN-13 keeps room left of its bars for the leading digit, which stands right-aligned there.
constexpr double leadingDigitRoom = 11;
constexpr double leadingDigitRight = 6;

int checkDigit(QStringView digits)
{
    // Weights 3 and 1 from the rightmost data digit.
    int sum = 0;
    for (qsizetype i = digits.size() - 1, weight = 3; i >= 0; --i, weight = 4 - weight)
        sum += (digits[i].unicode() - u'0') * weight;
    return (10 - sum % 10) % 10;
}

class Modules
{
public:
    void append(int pattern, int count)
    {
        for (int bit = count - 1; bit >= 0; --bit)
            m_bars[m_size++] = (pattern >> bit) & 1;
    }
    void appendGuard(int count) { append(count == 3 ? 0x5 : 0xA, count); }
    int size() const { return m_size; }
    bool bar(int i) const { return m_bars[i]; }

private:
    std::array<bool, 95> m_bars {};
    int m_size = 0;
};

} // namespace

bool encode(QStringView input, bool endsWithCheckDigit, bool humanReadable, EncodedBarcode *out)
{
    const qsizetype length = input.size() + (endsWithCheckDigit ? 0 : 1);
    if (length != 13 && length != 8)
        return false;
    std::array<int, 13> d {};
    for (qsizetype i = 0; i < input.size(); ++i) {
        const char16_t c = input[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        d[i] = c - u'0';
    }
    const int check = checkDigit(input.left(length - 1));
    if (endsWithCheckDigit && d[length - 1] != check)
        return false;
    d[length - 1] = check;

    // Left guard, the left half, centre guard, the right half (set C), right guard.
    const bool ean13 = length == 13;
    const int first = ean13 ? 1 : 0, half = ean13 ? 6 : 4;
    Modules m;
    m.appendGuard(3);
    for (int i = 0; i < half; ++i) {
        const int digit = d[first + i];
        const bool b = ean13 && (parities[d[0]] >> (5 - i)) & 1;
        m.append(b ? setB(digit) : setA[digit], 7);
    }
    m.appendGuard(5);
    for (int i = 0; i < half; ++i)
        m.append(setC(d[first + half + i]), 7);
    m.appendGuard(3);

    const double left = ean13 && humanReadable ? leadingDigitRoom : 0;
    const int centre = 3 + 7 * half;
    const auto isGuard
        = [&](int i) { return i < 3 || (i >= centre && i < centre + 5) || i >= m.size() - 3; };
    out->bars.clear();
    out->texts.clear();
    for (int i = 0; i < m.size();) {
        if (!m.bar(i)) {
            ++i;
            continue;
        }
        int end = i;
        while (end < m.size() && m.bar(end))
            ++end;
        out->bars.emplace_back(left + i, 0, end - i, isGuard(i) ? guardHeight : barHeight);
        i = end;
    }
    out->barsLeft = left;
    out->barsRight = left + m.size();
    out->height = humanReadable ? heightWithText : guardHeight;
    if (!humanReadable)
        return true;

    const auto text = [&](int from, int count, double x, Qt::Alignment align) {
        EncodedBarcode::Text t;
        t.text.reserve(count);
        for (int i = from; i < from + count; ++i)
            t.text += QChar(u'0' + d[i]);
        t.x = x;
        t.baseline = textBaseline;
        t.align = align;
        out->texts.push_back(std::move(t));
    };
    // Each half's digits centred under it.
    const double halfWidth = 7.0 * half;
    if (ean13)
        text(0, 1, leadingDigitRight, Qt::AlignRight);
    text(first, half, left + 3 + halfWidth / 2, Qt::AlignHCenter);
    text(first + half, half, left + centre + 5 + halfWidth / 2, Qt::AlignHCenter);
    return true;
}

}
