#pragma once

#include <QString>

// A language on offer: its name (shown in the language list and stored in the settings file),
// its ISO 639 code of two lower-case letters, the language file it comes from (empty for the
// built-in design language) and the picture of its flag (empty when the file names none).
struct Language
{
    QString name;
    QString code;
    QString file;
    QString flag;
};
