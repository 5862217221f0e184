#pragma once

#include <QString>
#include <QStringList>

#include "commandlineoptions.h"

// The headless command line: printing the list held in the program folder's database to a file
// without opening a window, and mailing that file.
//   lemmik --export OUT.pdf|OUT.png|… --template FILE.fr3 [--program-folder DIR] [--dpi N]
//          [--mail ADDRESS [--smtp smtp://HOST:PORT|smtps://HOST:PORT] [--from ADDRESS]]
//   lemmik --help

// Runs the command line and returns the exit code: 0 done, 1 wrong arguments, 2 the template
// cannot be read or prepared, 3 the list cannot be read, 4 the output cannot be written, 5 the
// import failed, 6 the report has no pages (nothing is written), 7 the written export cannot be
// mailed. On an error it prints one line to the error output; what the engine noted about the
// template goes there too, a line each, without making the run fail.
int runCommandLine(const QStringList &arguments, const QString &defaultProgramFolder);
