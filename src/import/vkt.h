#pragma once

#include "readercontext.h"

#include <QString>

// Imports a VKT SQL export (first line the marker, then one item per line) with the mapping of
// the import template vzorimport. With kods the second code is wrapped in the special character
// of the settings (imports at start-up). A value the list cannot hold is refused before the
// question; it and database errors are thrown as StoreError.
void importVkt(ReaderContext &cx, const QString &csv, const QString &vzorimport, bool kods);
// The same for the lines already read from csv (given when lines is not null).
void importVkt(ReaderContext &cx, const QString &csv, const QString &vzorimport, bool kods,
    const QStringList *lines);
