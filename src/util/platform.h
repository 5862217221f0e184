#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// Services of the operating system. Everything system-specific of the program lies behind these
// functions (platform_unix.cpp, platform_win.cpp).

// Whether the system reports a network connection of any kind; contacts no server.
bool netconnected();

// Opens file with the system's default action (an executable is started, a document opens in
// its program, a "mailto:" link in the mail program), with parameters and working folder
// (empty for none). The outcome is not examined.
void shellopen(const QString &file, const QString &parameters, const QString &folder);

// Locale items that the program reads.
enum LocaleItem { LocaleDecimalSeparator = 14, LocaleIsoLanguage = 89 };
// One value of the system's default locale, at most 18 characters; empty when there is none.
QString localevalue(int item);

namespace platform {
// The four parts of an executable's file version; false when the file carries none.
bool readFileVersion(const QString &path, int parts[4]);

// The program's arguments (without the program's own name) with every character they hold; on
// Windows argv carries only what the ANSI code page can, so they are read from the system.
QStringList commandLineArguments(int argc, char **argv);

// Makes the standard output and error reach the console the program was started from: a window
// program on Windows has none of its own and attaches to its caller's.
void attachConsole();

// Writes text and a line end to stdout or stderr, readable whatever the console's code page:
// UTF-8 into files and pipes, the console's own wide-character call on a Windows console.
void writeLine(FILE *stream, const QString &text);
} // namespace platform
