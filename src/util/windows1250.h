#pragma once

#include <QByteArrayView>
#include <QString>

// The Windows code page of Central Europe, in which Czech and Slovak exports arrive. Decoded
// through a table of the 128 upper bytes (the lower half is ASCII): the same characters as the
// system's converter gives, including the five bytes the code page leaves unassigned (they
// become the C1 control of the same number), at a fraction of its cost on large files.
namespace Windows1250 {

// The character of one byte.
char16_t toUnicode(uchar byte);

// Appends the characters of bytes to text.
void appendDecoded(QByteArrayView bytes, QString &text);

QString decode(QByteArrayView bytes);

} // namespace Windows1250
