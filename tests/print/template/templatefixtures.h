#pragma once

#include "sharedfiles.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QString>

// The templates the template tests read: their own small fixtures, the shipped templates and
// the real templates of other programs that lie beside the project.
namespace TemplateFixtures {

inline QString fixture(const QString &name)
{
    return QDir(qEnvironmentVariable("LEMMIK_TEST_DATA"))
        .filePath(QStringLiteral("fixtures/") + name);
}

// (row name, path) of every shipped and real template there is.
inline QList<QPair<QString, QString>> realTemplates()
{
    QList<QPair<QString, QString>> templates;
    const QDir shipped(
        QDir(qEnvironmentVariable("LEMMIK_TEST_DATA")).filePath("../../../data/reports"));
    for (const QString &name : shipped.entryList({ "*.fr3" }))
        templates.append({ "shipped " + name, shipped.filePath(name) });
    return templates + SharedFiles::realTemplates();
}

}
