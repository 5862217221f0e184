#pragma once

#include <QString>

// The text without the characters of codes 0 to 32 at either end (blanks, tabs, line breaks and
// other control characters). Unlike QString::trimmed, other Unicode spaces stay.
QString trimmedText(const QString &text);
