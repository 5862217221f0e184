#pragma once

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
}

// Why name is not a plain file name, or empty when it is: no folder separator, no "..", no
// drive letter, no leading dot, no control character. Only such names reach the server's
// folder and the program folder.
QString refusedPlainName(const QString &name);

// Why name cannot be a further file of an update, or empty when it can: a plain name that is
// none of the program's own files (its executables, backup, settings, list).
QString refusedFileName(const QString &name, const QString &runningExecutableName);
