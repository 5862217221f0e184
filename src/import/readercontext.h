#pragma once

#include "importoptions.h"
#include "item.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

class Dialogs;
class Lexicon;
class ListStore;
class ListModel;
class TextLineReader;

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
    // The answer to the question about the previous items when it is given before the import
    // starts (the command line's --replace or its absence); empty where the window asks.
    std::optional<bool> replaceAnswer = std::nullopt;
};

// The most copies one line of an import may ask for; a larger count is refused as a fault.
constexpr int maxCopiesPerLine = 100000;

// The largest file an import reads; larger files are refused with a message.
constexpr qint64 maxImportFileSize = 256LL * 1024 * 1024;

// Reads an import file into lines by the program's text-file rule. A missing, unreadable, too
// large or binary file is reported to the user (error box naming the file) and gives false.
bool readImportLines(ReaderContext &cx, const QString &path, QStringList &lines);

// The same checks for a file read line by line: reader is opened on path and ready at its first
// line, or the user was told why not and the result is false.
bool openImportFile(ReaderContext &cx, const QString &path, TextLineReader &reader);
// Reads every line of an opened file (from its first line); a failing read is reported.
bool readAllLines(
    ReaderContext &cx, const QString &path, TextLineReader &reader, QStringList &lines);
// Tells the user that reading path failed half-way.
void reportReadFailure(ReaderContext &cx, const QString &path, const TextLineReader &reader);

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

// Asks whether to delete the previous items when the list holds any. True (Yes): the import
// replaces the list; false (No, or an empty list): the new items are added after the old ones.
// Nothing is deleted here: writeImport does it in the import's own transaction.
bool askToReplaceList(ReaderContext &cx);
// What askToReplaceList would give when no question needs to be asked: the answer given
// beforehand, or adding to an empty list. Nothing when the user is to be asked. An import
// that gets an answer here can check and write its lines in one reading.
std::optional<bool> replaceWithoutAsking(ReaderContext &cx);

// One item of an import, checked and ready, and how many labels it makes.
struct PlannedItem
{
    Item item;
    int copies = 1;
};

// Refuses an item the list cannot hold (a text too long for its field, a price out of range)
// before the list is touched: a StoreError naming the file and the line.
void checkImportItem(const ItemView &item, const QString &path, int lineNumber);

// Writes the items, each as many times as its copies say, as one transaction; with replace
// the old items are deleted in that same transaction, so a failure or a killed program leaves
// the old list whole. Database errors are thrown as StoreError.
void writeImport(ReaderContext &cx, bool replace, const QVector<PlannedItem> &items);
// The same for items made while they are written: produce gives each of the itemCount items, with
// its copies, to the writer it is handed, inside the transaction (what it throws ends the import
// as above). The item may be views into the line just read: it is written before the call ends.
using PlannedItemWriter = std::function<void(const ItemView &item, int copies)>;
void writeImport(ReaderContext &cx, bool replace, int itemCount,
    const std::function<void(const PlannedItemWriter &)> &produce);
// The same for items checked while they are written: produce gives false when a line was
// refused, and then everything it wrote is rolled back (appending too), so the list is as it
// was before; the result is produce's. Progress is produce's to report.
bool writeCheckedImport(
    ReaderContext &cx, bool replace, const std::function<bool(const PlannedItemWriter &)> &produce);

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
