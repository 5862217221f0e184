#pragma once

#include "importoptions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Dialogs;
class Lexicon;
class ListStore;
class ListModel;

// Reports how far an import has got: rows (lines) done out of the total.
using ImportProgress = std::function<void(int done, int total)>;

// What every reader works with: the list, the dialogs and texts it reports through, the
// settings of the moment and where its progress goes.
struct ReaderContext
{
    ListStore &store;
    ListModel &view;
    Dialogs &dialogs;
    const Lexicon &lexicon;
    std::function<ImportOptions()> options;
    ImportProgress progress; // may be empty
};

// The most copies one line of an import may ask for; a larger count is refused as a fault.
constexpr int maxCopiesPerLine = 100000;

// The largest file an import reads; larger files are refused with a message.
constexpr qint64 maxImportFileSize = 256LL * 1024 * 1024;

// Reads an import file into lines by the program's text-file rule. A missing, unreadable, too
// large or binary file is reported to the user (error box naming the file) and gives false.
bool readImportLines(ReaderContext &cx, const QString &path, QStringList &lines);

// What a reader driven by a configuration file starts from: the configuration's lines and the
// export's lines.
struct ConfiguredImport
{
    QStringList configLines;
    QStringList lines;
};

// The common start of the Money S3 and VKT readers: the export must exist (else "Soubor
// neexistuje"), the configuration file must exist (else missingConfig tells the user), and both
// are read (the export's lines may be given already). Gives nothing when the reader must stop.
std::optional<ConfiguredImport> openConfiguredImport(ReaderContext &cx, const QString &exportPath,
    const QString &configPath, const std::function<void()> &missingConfig,
    const QStringList *preloadedLines);

// Shown by the readers for a file that does not exist: "Soubor neexistuje" and the path.
void reportMissingFile(ReaderContext &cx, const QString &path);

// Asks whether to delete the previous items when the list holds any (the answer No keeps them
// and the new items are added after them).
void askToClearList(ReaderContext &cx);

// Calls the progress hook every few hundred rows and lets the window repaint meanwhile.
class ProgressTicker
{
public:
    ProgressTicker(const ImportProgress &progress, int total);
    void step(int done);
    void finish();

private:
    const ImportProgress &m_progress;
    int m_total;
    int m_next = 0;
};
