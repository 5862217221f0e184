// The settings file: read, then written back as text.

#include "fuzzinput.h"
#include "inifile.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The application object must exist before writeFuzzInput runs; being static it lives across
    // every input.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = writeFuzzInput(QStringLiteral("lemmik.ini"), data, size);
    // An input that could not be written is skipped instead of loading a stale or missing file.
    if (path.isEmpty())
        return 0;
    IniFile ini;
    ini.load(path);
    (void)ini.readInteger(QStringLiteral("columns"), QStringLiteral("0"), 100);
    (void)ini.readBool(QStringLiteral("setup"), QStringLiteral("replacecenachb"), true);
    (void)ini.text();
    return 0;
}
