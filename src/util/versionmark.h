#pragma once

#include <QByteArray>
#include <QString>

// Every lemmik executable carries its version as a mark in its read-only data:
// "lemmik-file-version=" followed by four decimal numbers separated by dots and a ";".
// It takes the place of a version resource where the system has none.
namespace versionmark {
// The mark's prefix, assembled at run time so the search finds only the mark itself.
QByteArray prefix();
// The whole mark of the running program, kept in the executable.
const char *programMark();
// The four numbers of the mark that the file at path carries; false when it has none.
bool read(const QString &path, int parts[4]);
} // namespace versionmark
