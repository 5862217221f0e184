#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Decodes the bytes of a text file: a byte-order mark selects UTF-8 or UTF-16 LE/BE; without
// one the bytes are UTF-8 when they are valid UTF-8, else the legacy 8-bit code page
// (windows-1250, the code page of the Czech and Slovak exports the program reads).
QString decodeText(const QByteArray &bytes);

// Cuts text into lines; CR LF, LF and CR each end a line. A line end at the very end of the
// text opens no further line.
QStringList splitLines(const QString &text);

// Reads a whole text file into lines by the two rules above. ok (when given) tells whether the
// file could be read; a file that cannot be read gives no lines.
QStringList readTextLines(const QString &path, bool *ok = nullptr);
