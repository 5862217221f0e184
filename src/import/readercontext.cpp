/*
 * Opens and reads import files, reporting every failure to the user, and writes checked items into
 * the list in one store transaction with progress reports. openImportFile runs its checks in a
 * fixed order: the file exists, it is not too large, it opens, and it holds no NUL character. Only
 * then does readAllLines copy the lines; readImportLines chains the two. Both writeImport forms
 * pass each item and its copies through a writer lambda into the store's import transaction,
 * stepping a ProgressTicker once per item. writeCheckedImport uses the same writer but lets
 * produce's result decide the transaction and reports no progress.
 */
#include "readercontext.h"

#include "clearlist.h"
#include "dialogs.h"
#include "lexicon.h"
#include "liststore.h"
#include "storeerror.h"
#include "textlinereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The ticker's threshold: the progress hook and the event loop run at most once per this many
// items.
constexpr int progressEvery = 500;

// The error box for a file that exists but cannot be used; the path is shown with native
// separators.
void reportUnreadable(ReaderContext &cx, const QString &path, const QString &why)
{
    cx.dialogs.message(cx.lexicon.getItem(Lexicon::Error),
        QStringLiteral("Soubor %1 nelze načíst: %2").arg(QDir::toNativeSeparators(path), why),
        Dialogs::Icon::Error);
}

} // namespace

void reportMissingFile(ReaderContext &cx, const QString &path)
{
    cx.dialogs.message(cx.lexicon.getItem(Lexicon::Error),
        cx.lexicon.getItem(Lexicon::FileMissing) + QLatin1Char(' ') + QDir::toNativeSeparators(path),
        Dialogs::Icon::Error);
}

bool openImportFile(ReaderContext &cx, const QString &path, TextLineReader &reader)
{
    // The existence check comes first, so a missing file gets the "missing" text rather than an
    // open or size error.
    if (!QFileInfo(path).isFile()) {
        reportMissingFile(cx, path);
        return false;
    }
    const qint64 size = QFileInfo(path).size();
    // Sizes are shown in whole MB, rounded down: a 300.5 MB file shows 300, and the limit shows
    // 256.
    if (size > maxImportFileSize) {
        reportUnreadable(cx, path,
            QStringLiteral("soubor je příliš velký (%1 MB, import zpracuje nejvýše %2 MB).")
                .arg(size / (1024 * 1024))
                .arg(maxImportFileSize / (1024 * 1024)));
        return false;
    }
    // Opening comes after the size check, so an oversized file is never opened.
    if (!reader.open(path)) {
        reportUnreadable(cx, path, reader.errorString());
        return false;
    }
    // No text file holds the character 0; a file that does is a program, a picture or an archive.
    if (reader.holdsNul()) {
        reportUnreadable(cx, path, QStringLiteral("soubor neobsahuje text, ale binární data."));
        return false;
    }
    return true;
}

bool readImportLines(ReaderContext &cx, const QString &path, QStringList &lines)
{
    // Cleared first, so every failure leaves lines empty.
    lines.clear();
    TextLineReader reader;
    if (!openImportFile(cx, path, reader))
        return false;
    return readAllLines(cx, path, reader, lines);
}

bool readAllLines(
    ReaderContext &cx, const QString &path, TextLineReader &reader, QStringList &lines)
{
    lines.clear();
    lines.reserve(reader.lineCount());
    // The read starts at the first line whatever the reader has read before.
    reader.rewind();
    QStringView line;
    while (reader.readLine(line))
        lines.append(line.toString());
    // A failure half-way discards the lines read so far, so a caller never works on part of a
    // file.
    if (reader.failed()) {
        reportUnreadable(cx, path, reader.errorString());
        lines.clear();
        return false;
    }
    return true;
}

void reportReadFailure(ReaderContext &cx, const QString &path, const TextLineReader &reader)
{
    reportUnreadable(cx, path, reader.errorString());
}

bool askToReplaceList(ReaderContext &cx)
{
    // The && means the question appears only when the list has rows; an empty list gives false,
    // which means append.
    return cx.store.countRows() > 0 && confirmClearList(cx.view, cx.dialogs, cx.lexicon);
}

std::optional<bool> replaceWithoutAsking(ReaderContext &cx)
{
    if (cx.store.countRows() == 0)
        return false;
    // Empty when the window is to ask; the caller must then fall back to askToReplaceList.
    return cx.replaceAnswer;
}

void checkImportItem(const ItemView &item, const QString &path, int lineNumber)
{
    try {
        ListStore::checkItem(item);
    } catch (const StoreError &error) {
        // The store's own text is kept inside the new message, which adds the 1-based line and the
        // path.
        throw StoreError(QStringLiteral("Řádek %1 souboru %2: %3 Seznam zůstal beze změny.")
                             .arg(lineNumber)
                             .arg(QDir::toNativeSeparators(path), error.text()));
    }
}

void writeImport(ReaderContext &cx, bool replace, const QVector<PlannedItem> &items)
{
    // The vector's size is the item count the ticker reports against.
    writeImport(cx, replace, int(items.size()), [&](const PlannedItemWriter &write) {
        for (const PlannedItem &planned : items)
            write(planned.item, planned.copies);
    });
}

void writeImport(ReaderContext &cx, bool replace, int itemCount,
    const std::function<void(const PlannedItemWriter &)> &produce)
{
    ProgressTicker ticker(cx.progress, itemCount);
    int done = 0;
    cx.store.importTransaction(replace, [&] {
        produce([&](const ItemView &item, int copies) {
            // done counts items, not copies: an item with 3 copies advances progress by one,
            // before its copies are inserted.
            ticker.step(done++);
            for (int copy = 0; copy < copies; ++copy)
                cx.store.insertItem(item);
        });
    });
    // Reached only if the transaction did not throw; it reports total of total.
    ticker.finish();
}

bool writeCheckedImport(
    ReaderContext &cx, bool replace, const std::function<bool(const PlannedItemWriter &)> &produce)
{
    return cx.store.importTransactionUnlessRefused(replace, [&] {
        return produce([&](const ItemView &item, int copies) {
            for (int copy = 0; copy < copies; ++copy)
                cx.store.insertItem(item);
        });
    });
}

ProgressTicker::ProgressTicker(const ImportProgress &progress, int total)
    : m_progress(progress)
    , m_total(total)
{
    // m_progress refers to the context's hook, which may be empty, so the ticker must not outlive
    // the context. Construction reports 0 of total.
    if (m_progress)
        m_progress(0, m_total);
}

void ProgressTicker::step(int done)
{
    // With m_next starting at 0, step(0) reports and sets 500; steps 1 to 499 return here,
    // step(500) reports and sets 1000.
    if (done < m_next)
        return;
    m_next = done + progressEvery;
    if (m_progress)
        m_progress(done, m_total);
    // The window repaints but user input is held back, so nothing can act on the list mid-import;
    // this is skipped when no QCoreApplication exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressTicker::finish()
{
    if (m_progress)
        m_progress(m_total, m_total);
}

std::optional<ConfiguredImport> openConfiguredImport(ReaderContext &cx, const QString &exportPath,
    const QString &configPath, const std::function<void()> &missingConfig,
    const QStringList *preloadedLines)
{
    if (!QFileInfo(exportPath).isFile()) {
        reportMissingFile(cx, exportPath);
        return std::nullopt;
    }
    // The export is checked before the configuration, but the configuration is read before the
    // export.
    if (!QFileInfo(configPath).isFile()) {
        missingConfig();
        return std::nullopt;
    }
    ConfiguredImport opened;
    if (!readImportLines(cx, configPath, opened.configLines))
        return std::nullopt;
    // Preloaded lines are copied, so the export is not read a second time.
    if (preloadedLines)
        opened.lines = *preloadedLines;
    else if (!readImportLines(cx, exportPath, opened.lines))
        return std::nullopt;
    return opened;
}
