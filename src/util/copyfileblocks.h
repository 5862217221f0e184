#pragma once

#include "usererror.h"

// An input or output failure while copying.
class FileCopyError : public UserError
{
public:
    using UserError::UserError;
};

// The size of one block of copyfileblocks.
constexpr qint64 copyBlockSize = 0x2002;

// Copies source to destination (created or truncated) in blocks of copyBlockSize bytes and lets
// the user interface process its pending events after each block. The first failing open,
// read, write or close throws FileCopyError; the destination keeps what was written so far.
// A source that shrinks during the copy ends the copy at its end.
void copyfileblocks(const QString &source, const QString &destination);
