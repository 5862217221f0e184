#pragma once

#include <QString>

class IniFile;

// The import settings of the settings tab, as they stand when an import runs.
struct ImportOptions
{
    QString
        specznak; // special character wrapped around the second code of a VKT import at start-up
    bool replacecenachb = true; // Money S3: "." in the price becomes ","
    bool dialogmoneychb = false; // Money S3: ask for the number of copies of every item
    QString najitle; // Money S3: first find-and-replace pair, applied to every line
    QString nahraditle;
    QString najitle1; // Money S3: second pair, applied after the first
    QString nahraditle1;
    bool poctyskladchb = false; // Money S3 stock lines: copies from the count field
    bool poctyprijemchb = true; // Money S3 goods-receipt lines: copies from the count field
};

// The import settings as section setup of "lemmik.ini" keeps them; a missing key gives its default.
ImportOptions readImportOptions(const IniFile &ini);
