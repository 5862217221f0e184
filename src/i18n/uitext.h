#pragma once

#include <QString>

// A text of the program's windows by its name in the window text table ("pridatb.text"), in the
// current language. A name missing from the table comes back as itself, so that the fault shows.
QString uiText(const char *name);
QString uiText(const QString &name);
// A text with a form for each count (see countedtext.h), in the form for count.
QString uiText(const char *name, int count);
