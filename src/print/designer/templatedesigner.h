#pragma once

#include <QString>

class DataSource;
class Dialogs;
class Lexicon;
class QWidget;
class ReportSettingsStore;

// Opens the template designer, modal over parent, on the template at path: an existing template,
// a new one that will be saved there (a path that does not exist yet), or a new template without
// a file when the path is empty. A template that cannot be read is reported under catalogue
// entry 0 and no designer opens. rows feed the sample values and the preview (may be null).
// Returns whether the designer was shown. settings: the report settings of the window that opens
// the designer, which its preview remembers its state and export options in; null: the program
// folder's own, read and saved by the designer.
bool designTemplate(const QString &path, const QString &programFolder, const DataSource *rows,
    Dialogs &dialogs, const Lexicon &lexicon, QWidget *parent,
    ReportSettingsStore *settings = nullptr);
