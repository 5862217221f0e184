/*
 * Decides how to import a file and runs that import against the store and the list view. importBy
 * opens the file, recognises it as a Money S3 export, a VKT file, a size matrix or a list file,
 * and hands it to that format's importer. The startup, button and headless entry points each build
 * a ReaderContext around their own Dialogs and reopen the view afterwards. The number of imported
 * items is the change in the store's insertedRows across the call.
 */
#include "listimporter.h"

#include "dialogs.h"
#include "headlessdialogs.h"
#include "lexicon.h"
#include "listfile.h"
#include "listmodel.h"
#include "liststore.h"
#include "moneys3.h"
#include "recognizers.h"
#include "sizematrix.h"
#include "storeerror.h"
#include "textlinereader.h"
#include "vkt.h"

#include <QDir>
#include <QFileInfo>

ListImporter::ListImporter(ListStore &store, ListModel &view, Dialogs &dialogs,
    const Lexicon &lexicon, const QString &programFolder, OptionsProvider options)
    : m_store(store)
    , m_view(view)
    , m_dialogs(dialogs)
    , m_lexicon(lexicon)
    , m_programFolder(programFolder)
    , m_options(std::move(options))
{
    // A null provider is replaced by one that returns default options, so m_options can always be
    // called.
    if (!m_options)
        m_options = [] { return ImportOptions(); };
}

ReaderContext ListImporter::context(Dialogs &dialogs)
{
    return ReaderContext { m_store, m_view, dialogs, m_lexicon, m_options, m_progress };
}

QString ListImporter::programFile(const QString &name) const
{
    return QDir(m_programFolder).filePath(name);
}

void ListImporter::importBy(ReaderContext &cx, const QString &path, Route route)
{
    TextLineReader reader;
    if (!openImportFile(cx, path, reader))
        return;
    // What the file is, by the recognizers' rules, in one pass that stops at the first line of
    // a Money S3 export: large files are read line by line, never whole. A file without the
    // Money S3 marker anywhere (a big list file) is told by its bytes, without reading its lines.
    QString money;
    bool vkt = false, sizeMatrix = false, first = true;
    QStringView line;
    if (reader.containsAscii(moneyStockMarker.toLatin1())) {
        // The loop stops at the first line that names a Money S3 config. Only the first line is
        // checked for VKT, and the size-matrix header may appear on any line read up to that
        // point.
        while (money.isEmpty() && reader.readLine(line)) {
            money = moneyS3ConfigOfLine(line);
            if (first)
                vkt = vktKindOfFirstLine(line).isvkt;
            sizeMatrix = sizeMatrix || line.contains(sizeMatrixHeader);
            first = false;
        }
    } else {
        if (reader.readLine(line))
            vkt = vktKindOfFirstLine(line).isvkt;
        // A size matrix is considered only on Route::Button and only for a file that is not VKT.
        // For a startup import this is always false.
        sizeMatrix
            = !vkt && route == Route::Button && reader.containsAscii(sizeMatrixHeader.toLatin1());
    }
    // A read error during recognition is reported and ends the import before any importer runs.
    if (reader.failed()) {
        reportReadFailure(cx, path, reader);
        return;
    }
    // A Money S3 config takes precedence over the VKT and size-matrix results.
    if (!money.isEmpty()) {
        importMoneyS3(cx, path, programFile(money), reader);
        return;
    }
    if (vkt || (route == Route::Button && sizeMatrix)) {
        // Small files: their readers work on all lines at once.
        QStringList lines;
        if (!readAllLines(cx, path, reader, lines))
            return;
        if (vkt)
            importVkt(
                cx, path, programFile(vktKind(lines).vzorimport), route == Route::Startup, &lines);
        else
            importSizeMatrix(cx, path, lines);
        return;
    }
    // Anything else is read as a list file, which rewinds the reader before reading its records.
    importListFile(cx, path, reader);
}

void ListImporter::startupImport(const QString &path)
{
    // An empty path or one that is not a regular file is ignored silently.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    ReaderContext cx = context(m_dialogs);
    try {
        importBy(cx, path, Route::Startup);
    } catch (...) {
        // The view is reopened whether the import succeeds or throws, and the exception then
        // propagates to the caller.
        m_view.reopen();
        throw;
    }
    m_view.reopen();
}

int ListImporter::importFile(const QString &path)
{
    ReaderContext cx = context(m_dialogs);
    const qint64 before = m_store.insertedRows();
    try {
        importBy(cx, path, Route::Button);
    } catch (...) {
        m_view.reopen();
        throw;
    }
    m_view.reopen();
    // For example, with 120 rows inserted before and 150 after, the result is 30.
    return int(m_store.insertedRows() - before);
}

std::optional<int> ListImporter::nacistseznambClick()
{
    // The picker starts at the last chosen file, or at the program folder the first time.
    const QString start = m_lastOpened.isEmpty() ? m_programFolder : m_lastOpened;
    const QString path = m_dialogs.openFile(QStringLiteral("načíst seznam"), start, QString());
    if (path.isEmpty())
        return std::nullopt;
    // The choice is remembered before the file check. The result is nullopt for a cancel or a
    // non-file, and otherwise the imported count.
    m_lastOpened = path;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return importFile(path);
}

void ListImporter::ulozitseznambClick()
{
    // The save dialog opens in the program folder with txt as the default suffix, and a failure to
    // write is shown as an error message.
    const QString path = m_dialogs.saveFile(
        QStringLiteral("uložit seznam"), m_programFolder, QString(), QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    const QString error = writeListFile(m_store, path);
    if (!error.isEmpty())
        m_dialogs.message(m_lexicon.getItem(Lexicon::Error), error, Dialogs::Icon::Error);
}

HeadlessImportResult ListImporter::importFileHeadless(const QString &path, bool replace)
{
    HeadlessImportResult result;
    HeadlessDialogs dialogs(replace);
    ReaderContext cx = context(dialogs);
    // replaceAnswer carries the caller's choice in the context as well as in the dialogs' answers.
    cx.replaceAnswer = replace;
    QStringList errors;
    // Counted by this store, not as a difference of row counts: another import writing into
    // the same file at the same time must not be counted as this one's.
    const qint64 before = m_store.insertedRows();
    try {
        // A missing file becomes an error text instead of an exception.
        if (!QFileInfo(path).isFile()) {
            errors << m_lexicon.getItem(Lexicon::FileMissing) + QLatin1Char(' ')
                    + QDir::toNativeSeparators(path);
        } else {
            try {
                importBy(cx, path, Route::Button);
            } catch (const StoreError &error) {
                // A StoreError thrown by the import is collected, and the view is still reopened.
                // The outer catch collects one thrown by reopen itself.
                errors << error.text();
            }
        }
        m_view.reopen();
    } catch (const StoreError &error) {
        errors << error.text();
    }
    result.inserted = int(m_store.insertedRows() - before);
    // Messages from the dialogs come first, then thrown errors, joined by newlines. ok is true
    // only when both are empty.
    errors = dialogs.errors() + errors;
    result.ok = errors.isEmpty();
    result.error = errors.join(QLatin1Char('\n'));
    return result;
}
