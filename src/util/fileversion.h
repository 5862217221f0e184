#pragma once

#include <QString>

// The file version of an executable as "%d.%02d.%02d.%02d" (3.00.00.01), or empty when the file
// carries no version. On Linux the version is the mark that every lemmik executable carries
// (see versionmark.h); on Windows it is the version resource.
QString fileversiontext(const QString &path);

// Formats the four parts of a version the way fileversiontext does.
QString formatFileVersion(int major, int minor, int release, int build);

// The name and version of this program as it was built ("lemmik 3.00.00.01"): what the files it
// writes name as their author or creator.
QString programNameAndVersion();
