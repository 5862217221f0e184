#pragma once

#include <QString>

// The texts the canvas shows (band captions, names of undo steps), looked up by name. The names
// are those of the designer's text table, so the canvas can take its texts from there; until
// then it carries the Czech ones itself. A text with a count holds its plural forms separated by
// "|" (one, two to four, many) with %n for the count.
QString canvasText(const char *name);
QString canvasText(const char *name, int count);
