#pragma once

#include <QString>
#include <stdexcept>

// An input or output failure while copying; what() is the text the user is shown.
class FileCopyError : public std::runtime_error
{
public:
    explicit FileCopyError(const QString &text)
        : std::runtime_error(text.toStdString())
    { }
};

// The size of one block of copyfileblocks.
constexpr qint64 copyBlockSize = 0x2002;

// Copies source to destination (created or truncated) in blocks of copyBlockSize bytes and lets
// the user interface process its pending events after each block. The first failing open,
// read, write or close throws FileCopyError; the destination keeps what was written so far.
// A source that shrinks during the copy ends the copy at its end.
void copyfileblocks(const QString &source, const QString &destination);
