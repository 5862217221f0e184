#include "codepage.h"

#include <QStringDecoder>

#include <array>

namespace CodePage {

namespace {

struct Page
{
    const char *name;
    // Letters that text in the languages written in this page uses often, among those whose
    // bytes mean something else in the other pages.
    const char16_t *frequent;
    std::array<char16_t, 128> high {}; // bytes 0x80…0xFF
};

std::array<Page, 3> &pages()
{
    // Ties go to the first: the Czech system's own page, then the Western one.
    static std::array<Page, 3> all = [] {
        std::array<Page, 3> p { {
            { "windows-1250",
                u"áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽąćęłśźżĄĆĘŁŚŹŻľĽäöüÄÖÜßôçÇ", {} },
            { "windows-1252", u"áãõñàâêôçéíóúýÁÃÕÑÀÂÊÔÇÉÍÓÚÝäöüÄÖÜßšžŠŽ", {} },
            { "windows-1251", u"", {} },
        } };
        for (Page &page : p) {
            QStringDecoder decoder(page.name);
            for (int b = 0x80; b <= 0xFF; ++b) {
                const char byte = char(b);
                const QString c = decoder.isValid() ? decoder(QByteArrayView(&byte, 1)) : QString();
                page.high[size_t(b - 0x80)] = c.size() == 1 ? c[0].unicode() : u'\uFFFD';
            }
        }
        return p;
    }();
    return all;
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHigh(char c)
{
    return static_cast<unsigned char>(c) >= 0x80;
}

bool frequentIn(const Page &page, char16_t c)
{
    for (const char16_t *f = page.frequent; *f; ++f)
        if (*f == c)
            return true;
    return false;
}

// How well one word's bytes above 0x7F read in page: Cyrillic pages want whole words of them,
// Latin pages single accented letters among plain ones.
int scoreWord(const Page &page, const char *word, qsizetype length, bool cyrillic)
{
    int high = 0, plain = 0;
    for (qsizetype i = 0; i < length; ++i)
        isHigh(word[i]) ? ++high : ++plain;
    int score = 0;
    for (qsizetype i = 0; i < length; ++i) {
        if (!isHigh(word[i]))
            continue;
        const char16_t c = page.high[size_t(static_cast<unsigned char>(word[i]) - 0x80)];
        if (c == u'\uFFFD' || (c >= 0x80 && c < 0xA0)) {
            score -= 5; // no character in this page
        } else if (!QChar(c).isLetter()) {
            score -= 1;
        } else if (cyrillic) {
            score += plain == 0 ? 3 : -3;
        } else if (plain == 0 && high >= 3) {
            score -= 2; // three accented Latin letters in a row and nothing else
        } else {
            score += frequentIn(page, c) ? 3 : 1;
        }
    }
    return score;
}

} // namespace

QByteArray guess(const QByteArray &text)
{
    const std::array<Page, 3> &all = pages();
    std::array<int, 3> scores {};
    for (qsizetype i = 0; i < text.size();) {
        if (!isAsciiLetter(text[i]) && !isHigh(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool anyHigh = false;
        while (i < text.size() && (isAsciiLetter(text[i]) || isHigh(text[i])))
            anyHigh |= isHigh(text[i++]);
        if (!anyHigh)
            continue;
        for (size_t p = 0; p < all.size(); ++p)
            scores[p] += scoreWord(all[p], text.constData() + start, i - start, p == 2);
    }
    size_t best = 0;
    for (size_t p = 1; p < all.size(); ++p)
        if (scores[p] > scores[best])
            best = p;
    return all[best].name;
}

QString decode(const QByteArray &bytes, const QByteArray &codePage)
{
    QStringDecoder decoder(codePage.constData());
    return decoder.isValid() ? decoder(bytes) : QString::fromLatin1(bytes);
}

}
