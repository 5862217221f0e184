#pragma once

#include <QString>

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
}
