#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The fuzzer's bytes as a file of a temporary folder, for parsers that read files; the path, or
// empty when it could not be written. Call after the application object exists.
inline QString writeFuzzInput(const QString &name, const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}
