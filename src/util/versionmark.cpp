/*
 * Embeds the version mark in the executable from four version macros, and reads such a mark back
 * from any file by mapping the whole file and searching it for the prefix built at run time.
 * Reading succeeds only when a ';' closes the mark within 64 bytes of the prefix.
 */
#include "versionmark.h"

#include <QFile>

// Two macro levels make each version macro expand to its number before it is turned into a string.
#define LEMMIK_STR2(x) #x
#define LEMMIK_STR(x) LEMMIK_STR2(x)

namespace {
// Marked used so the linker keeps it even though only the file on disk is searched for it.
[[gnu::used]] const char mark[] = "lemmik-file-version=" LEMMIK_STR(LEMMIK_VERSION_MAJOR) "." LEMMIK_STR(
    LEMMIK_VERSION_MINOR) "." LEMMIK_STR(LEMMIK_VERSION_PATCH) "." LEMMIK_STR(LEMMIK_VERSION_TWEAK) ";";
}

namespace versionmark {

QByteArray prefix()
{
    QByteArray p("lemmik-file-");
    p += "version=";
    return p;
}

const char *programMark()
{
    return mark;
}

bool read(const QString &path, int parts[4])
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0)
        return false;
    const uchar *data = file.map(0, size);
    if (!data)
        return false;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), size);
    const QByteArray start = prefix();
    const qsizetype at = bytes.indexOf(start);
    if (at < 0)
        return false;
    // At most 64 bytes follow the prefix, and fewer near the file's end, so the mapped view is
    // never overrun.
    const QByteArrayView rest
        = bytes.sliced(at + start.size(), qMin<qsizetype>(64, bytes.size() - at - start.size()));
    const qsizetype end = rest.indexOf(';');
    if (end < 0)
        return false;
    const QList<QByteArray> numbers = rest.first(end).toByteArray().split('.');
    if (numbers.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint value = numbers.at(i).toUInt(&ok);
        // Exactly four parts are needed, and each must parse as unsigned and fit 0 to 65535; a
        // fifth or a missing part has already failed the size check above.
        if (!ok || value > 0xFFFF)
            return false;
        parts[i] = int(value);
    }
    return true;
}

} // namespace versionmark
