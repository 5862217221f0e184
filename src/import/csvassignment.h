#pragma once

#include <QString>

// The column an assignment of the import names. The assignment is the word "sloupec" and the
// column's number ("sloupec5"); the first seven characters are dropped whatever they are and
// the rest is read as a whole number. Anything that leaves no whole number ("", "5", "sloupec")
// or a negative one gives -1: the field is not assigned.
int csvAssignedColumn(const QString &assignment);
