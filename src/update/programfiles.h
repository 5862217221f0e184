#pragma once

#include "outcome.h"

#include <QString>

// The fixed file names of the update in the program folder.
namespace programfiles {
// The program's usual executable: "lemmik" ("lemmik.exe" on Windows).
QString executable();
// The downloaded new executable that hands itself over: "lemmika" ("lemmika.exe").
QString handOver();
// The copy of the executable that ran when the last update began.
inline QString backup()
{
    return QStringLiteral("lemmik.bak");
}
// A download lies under this name beside its target until it has been checked and renamed into
// place; QTemporaryFile turns the six X into a unique suffix.
inline QString partialDownloadTemplate()
{
    return QStringLiteral("lemmik-download-XXXXXX.part");
}
// Matches every name partialDownloadTemplate() gives.
inline QString partialDownloadPattern()
{
    return QStringLiteral("lemmik-download-*.part");
}
// The list database.
inline QString database()
{
    return QStringLiteral("lemmik.mdb");
}
}

// Whether name is a plain file name: no folder separator, no "..", no drive letter, no leading
// dot, no control character, no device name. Only such names reach the server's folder and the
// program folder; the reason of a refusal is in Czech.
Outcome checkPlainName(const QString &name);

// Whether name can be a further file of an update: a plain name that is none of the program's
// own files (its executables, backup, settings) and neither the list database nor one of its side
// files.
Outcome checkFurtherFileName(const QString &name, const QString &runningExecutableName);
