// The settings file: read, then written back as text.

#include "inifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {
QTemporaryDir *folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = folder->filePath(QStringLiteral("lemmik.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    IniFile ini;
    ini.load(path);
    (void)ini.readInteger(QStringLiteral("columns"), QStringLiteral("0"), 100);
    (void)ini.readBool(QStringLiteral("setup"), QStringLiteral("replacecenachb"), true);
    (void)ini.text();
    return 0;
}
