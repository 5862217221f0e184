/*
 * Finds the shared material through LEMMIK_SHARED_DIR. It tells REQUIRE_SHARED whether a path is
 * missing and whether that should fail or skip the test.
 */
#include "sharedfiles.h"

#include <QDir>
#include <QFileInfo>

namespace SharedFiles {

QString path(const QString &relative)
{
    return QDir(qEnvironmentVariable("LEMMIK_SHARED_DIR")).filePath(relative);
}

QString missing(const QString &path)
{
    if (QFileInfo::exists(path))
        return {};
    return QStringLiteral("%1 is missing: the shared material (LEMMIK_SHARED_DIR=%2) is not beside "
                          "the project, and this test checks nothing without it")
        .arg(path, qEnvironmentVariable("LEMMIK_SHARED_DIR"));
}

bool required()
{
    // Trimmed and lowercased. Unset, empty, "0", "false" or "no" make the material required; any
    // other value, such as "1", makes it optional.
    const QString optional = qEnvironmentVariable("LEMMIK_SHARED_OPTIONAL").trimmed().toLower();
    return optional.isEmpty() || optional == u"0" || optional == u"false" || optional == u"no";
}

QList<QPair<QString, QString>> realTemplates()
{
    const QString folder = path(QStringLiteral("fixtures/fr3"));
    QList<QPair<QString, QString>> found;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({ QStringLiteral("*.fr3") }, QDir::Files, QDir::Name))
        found.append({ QStringLiteral("real ") + name, dir.filePath(name) });
    // The fallback row keeps a data-driven test from having no rows at all, so the absence is
    // still reported.
    if (found.isEmpty())
        found.append({ QStringLiteral("real templates"),
            dir.exists() ? dir.filePath(QStringLiteral("*.fr3")) : folder });
    return found;
}

}
