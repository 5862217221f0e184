#pragma once

#include <QString>

class DataSource;
class Dialogs;
class Lexicon;
class QWidget;

// Opens the template designer, modal over parent, on the template at path: an existing template,
// a new one that will be saved there (a path that does not exist yet), or a new template without
// a file when the path is empty. A template that cannot be read is reported under catalogue
// entry 0 and no designer opens. rows feed the sample values and the preview (may be null).
// Returns whether the designer was shown.
bool designTemplate(const QString &path, const QString &programFolder, const DataSource *rows,
    Dialogs &dialogs, const Lexicon &lexicon, QWidget *parent);
