#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QtTest>

// The team's shared material (real templates from shops) lies beside the project, where the
// build points LEMMIK_SHARED_DIR. A test about it that finds it missing has checked nothing, so it
// fails with the reason; a developer without the material sets LEMMIK_SHARED_OPTIONAL=1 to have
// those tests skipped (with the reason) instead.
namespace SharedFiles {
// The path of a file or folder in the shared material: "fixtures/fr3/x.fr3".
QString path(const QString &relative);
// Why path cannot serve a test, for the test's output; empty when it is there.
QString missing(const QString &path);
// Whether a missing file fails the test: unless LEMMIK_SHARED_OPTIONAL is set (and not "0").
bool required();
// (row name, path) of every real template; when there are none, one row whose path is the
// missing folder, for REQUIRE_SHARED to turn into a skip or a failure.
QList<QPair<QString, QString>> realTemplates();
}

// Ends the test function when path is missing: failed with the reason, or skipped where the
// shared material is optional.
#define REQUIRE_SHARED(path)                                                                       \
    do {                                                                                           \
        const QString sharedMissing = SharedFiles::missing(path);                                  \
        if (!sharedMissing.isEmpty()) {                                                            \
            if (SharedFiles::required())                                                           \
                QFAIL(qPrintable(sharedMissing));                                                  \
            QSKIP(qPrintable(sharedMissing));                                                      \
        }                                                                                          \
    } while (false)
