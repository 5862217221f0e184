#include "languagefile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

// "\n" stands for a line break, "\t" for a tab and "\\" for a backslash; any other backslash is
// kept as it stands, so that a stray one does not swallow a letter.
QString unescape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(i + 1);
        if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'\\')
            out += u'\\';
        else {
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

std::optional<QString> decodeLine(QByteArrayView line)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(line);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isCode(const QString &code)
{
    return code.size() == 2 && code.at(0) >= u'a' && code.at(0) <= u'z' && code.at(1) >= u'a'
        && code.at(1) <= u'z';
}

} // namespace

std::optional<LanguageFile> LanguageFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxSize)
        return std::nullopt;
    // The size is checked again on the bytes read: a file may grow while it is read.
    const QByteArray bytes = file.read(maxSize + 1);
    if (bytes.size() > maxSize)
        return std::nullopt;
    return parse(bytes);
}

std::optional<LanguageFile> LanguageFile::parse(const QByteArray &bytes)
{
    QByteArrayView rest(bytes);
    // Editors on Windows put a byte-order mark in front; it is no part of the text.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    if (!rest.startsWith(signature()))
        return std::nullopt;

    LanguageFile language;
    enum class Section { None, Language, Texts, Lexicon } section = Section::None;
    bool firstLine = true;
    while (!rest.isEmpty()) {
        // Lines end in LF, CR LF or CR alone; the empty line between CR and LF is skipped.
        const qsizetype lf = rest.indexOf('\n');
        const qsizetype cr = rest.indexOf('\r');
        const qsizetype end = lf < 0 ? cr : cr < 0 ? lf : std::min(lf, cr);
        QByteArrayView raw = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (firstLine) { // the signature's line carries nothing else
            firstLine = false;
            continue;
        }
        const std::optional<QString> decoded = decodeLine(raw);
        if (!decoded)
            continue;
        const QString line = decoded->trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed().toLower();
            section = name == u"language" ? Section::Language
                : name == u"texts"        ? Section::Texts
                : name == u"lexicon"      ? Section::Lexicon
                                          : Section::None;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.first(equals).trimmed();
        const QString value = unescape(line.sliced(equals + 1).trimmed());
        if (value.isEmpty())
            continue;
        // The first of two lines with the same key counts, as in the settings file.
        switch (section) {
        case Section::Language: {
            const QString setting = key.toLower();
            if (setting == u"name" && language.name.isEmpty())
                language.name = value;
            else if (setting == u"code" && language.code.isEmpty())
                language.code = value.toLower();
            else if (setting == u"flag" && language.flag.isEmpty())
                language.flag = value;
            break;
        }
        case Section::Texts:
            if (!language.texts.contains(key))
                language.texts.insert(key, value);
            break;
        case Section::Lexicon: {
            bool ok = false;
            const int number = key.toInt(&ok);
            if (ok && number >= 0 && !language.lexicon.contains(number))
                language.lexicon.insert(number, value);
            break;
        }
        case Section::None:
            break;
        }
    }
    // The name is stored in the settings file and shown in the language list: one line of text.
    const bool nameOnOneLine = std::none_of(
        language.name.cbegin(), language.name.cend(), [](QChar c) { return c.unicode() < 0x20; });
    if (language.name.isEmpty() || !nameOnOneLine || !isCode(language.code))
        return std::nullopt;
    return language;
}
