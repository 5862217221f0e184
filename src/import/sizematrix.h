#pragma once

#include "readercontext.h"

#include <QString>

// Imports a size-matrix file: under the header "Fazona;;XS;S;M;L;XL;XXL;3XL;4XL;5XL;" each line
// gives one item per piece of each size (kod and kods the style, text1 the second column,
// text2 the size). Missing size cells count as empty. A value the list cannot hold is refused
// before the question; it and database errors are thrown as StoreError.
void importSizeMatrix(ReaderContext &cx, const QString &csv);
// The same for the lines already read from csv.
void importSizeMatrix(ReaderContext &cx, const QString &csv, const QStringList &lines);
