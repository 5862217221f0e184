/*
 * Formats version numbers as text, either read from an executable through the platform layer or
 * taken from the build's version macros.
 */
#include "fileversion.h"

#include "platform.h"

QString formatFileVersion(int major, int minor, int release, int build)
{
    return QString::asprintf("%d.%02d.%02d.%02d", major, minor, release, build);
}

QString fileversiontext(const QString &path)
{
    int parts[4] = {};
    if (!platform::readFileVersion(path, parts))
        return {};
    return formatFileVersion(parts[0], parts[1], parts[2], parts[3]);
}

QString programNameAndVersion()
{
    return QStringLiteral("lemmik ")
        + formatFileVersion(LEMMIK_VERSION_MAJOR, LEMMIK_VERSION_MINOR, LEMMIK_VERSION_PATCH,
            LEMMIK_VERSION_TWEAK);
}
