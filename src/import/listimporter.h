#pragma once

#include "importoptions.h"
#include "readercontext.h"

#include <QString>
#include <functional>
#include <optional>

class Dialogs;
class Lexicon;
class ListStore;
class ListModel;

// The outcome of an import without a window.
struct HeadlessImportResult
{
    bool ok = true;
    QString error; // Czech, one fault per line; empty when ok
    int inserted = 0; // rows added to the list
};

// The list commands of the labels tab: loading a file of any known kind into the list (from
// the button, at start-up or from the command line) and saving the list to a list file. The
// kind of a file is found out from its content. Database errors are thrown as StoreError for
// the window's error box; everything else is reported through the dialogs.
class ListImporter
{
public:
    using OptionsProvider = std::function<ImportOptions()>;

    // programFolder ends with "/"; options gives the settings tab's values when called.
    ListImporter(ListStore &store, ListModel &view, Dialogs &dialogs, const Lexicon &lexicon,
        const QString &programFolder, OptionsProvider options);

    // Called with (done, total) while a long import runs; the window shows it in its status bar.
    void setProgressCallback(ImportProgress progress) { m_progress = std::move(progress); }

    // Imports the program's first argument at start-up. A path that names no file is ignored.
    // Size-matrix files are not recognised here; a VKT export gets its second code wrapped in
    // the special character.
    void startupImport(const QString &path);
    // "načíst seznam": asks for a file and imports it. Gives the number of rows added, or
    // nothing when no file was chosen.
    std::optional<int> nacistseznambClick();
    // The file the open dialog of "načíst seznam" chose last.
    QString lastOpened() const { return m_lastOpened; }
    // "uložit seznam": asks for a file name and writes the list to it.
    void ulozitseznambClick();

    // The import of "načíst seznam" for a given file, without any window: the list is appended
    // to unless replace, count dialogs take their initial values, nothing is asked.
    HeadlessImportResult importFileHeadless(const QString &path, bool replace);

    // The import of "načíst seznam" for a given file, with the dialogs (no file dialog). Gives
    // the number of rows added.
    int importFile(const QString &path);

private:
    enum class Route { Startup, Button };
    void importBy(ReaderContext &cx, const QString &path, Route route);
    ReaderContext context(Dialogs &dialogs);
    QString programFile(const QString &name) const;

    ListStore &m_store;
    ListModel &m_view;
    Dialogs &m_dialogs;
    const Lexicon &m_lexicon;
    QString m_programFolder;
    OptionsProvider m_options;
    ImportProgress m_progress;
    QString m_lastOpened; // the open dialog keeps the last chosen file between uses
};
