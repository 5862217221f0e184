#pragma once

#include <QByteArray>
#include <QString>

// Text from old Windows tools that is not UTF-8: templates that declare UTF-8 but hold bytes of
// the writer's ANSI code page, and the ANSI strings of old property streams.
namespace CodePage {

// The code page of those written in this part of the world (windows-1250 Central European,
// windows-1251 Cyrillic, windows-1252 Western) that the bytes above 0x7F of text fit best:
// whole Cyrillic words against Latin words with a few accented letters, and the accented
// letters each page gives. windows-1250, the Czech system's own, when nothing speaks for another.
QByteArray guess(const QByteArray &text);

// bytes read in codePage (a name guess() gives).
QString decode(const QByteArray &bytes, const QByteArray &codePage);

}
