/*
 * Turns the bytes of a text file into lines. decodeText picks an encoding from a byte-order mark,
 * dropping the mark, or from whether the bytes are valid UTF-8, and splitLines cuts the result at
 * any line end.
 */
#include "textfile.h"

#include "windows1250.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString decodeWith(const char *encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QString decodeLegacy(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    QStringDecoder decoder(QStringDecoder::System);
    return decoder.decode(bytes);
#else
    return Windows1250::decode(bytes);
#endif
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return decodeWith("UTF-16LE", view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return decodeWith("UTF-16BE", view.sliced(2));

    // Checking first is cheaper than decoding a big legacy file twice.
    if (view.isValidUtf8())
        return QString::fromUtf8(view);
    return decodeLegacy(view);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QStringList readTextLines(const QString &path, bool *ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (ok)
        *ok = file.error() == QFileDevice::NoError;
    return splitLines(decodeText(bytes));
}
