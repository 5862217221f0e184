#include "readercontext.h"

#include "clearlist.h"
#include "dialogs.h"
#include "lexicon.h"
#include "liststore.h"
#include "storeerror.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

constexpr int progressEvery = 500;

QString legacyText(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    return decodeText(bytes);
#else
    QStringDecoder decoder("windows-1250");
    return decoder.isValid() ? decoder.decode(bytes) : decodeText(bytes);
#endif
}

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
        cx.lexicon.getItem(Lexicon::FileMissing) + QLatin1Char(' ') + path, Dialogs::Icon::Error);
}

bool readImportLines(ReaderContext &cx, const QString &path, QStringList &lines)
{
    lines.clear();
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        reportMissingFile(cx, path);
        return false;
    }
    if (file.size() > maxImportFileSize) {
        reportUnreadable(cx, path,
            QStringLiteral("soubor je příliš velký (%1 MB, import zpracuje nejvýše %2 MB).")
                .arg(file.size() / (1024 * 1024))
                .arg(maxImportFileSize / (1024 * 1024)));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reportUnreadable(cx, path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reportUnreadable(cx, path, file.errorString());
        return false;
    }
    // Exports in windows-1250 are common and large: when the bytes are plainly not UTF-8 they
    // are decoded once as windows-1250 (the text-file rule), not first tried as UTF-8.
    const bool marked = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE")
        || bytes.startsWith("\xFE\xFF");
    const QString text = marked || bytes.isValidUtf8() ? decodeText(bytes) : legacyText(bytes);
    // No text file holds the character 0; a file that does is a program, a picture or an archive.
    if (text.contains(QChar(0))) {
        reportUnreadable(cx, path, QStringLiteral("soubor neobsahuje text, ale binární data."));
        return false;
    }
    lines = splitLines(text);
    return true;
}

bool askToReplaceList(ReaderContext &cx)
{
    return cx.store.countRows() > 0 && confirmClearList(cx.view, cx.dialogs, cx.lexicon);
}

void checkImportItem(const Item &item, const QString &path, int lineNumber)
{
    try {
        ListStore::checkItem(item);
    } catch (const StoreError &error) {
        throw StoreError(QStringLiteral("Řádek %1 souboru %2: %3 Seznam zůstal beze změny.")
                             .arg(lineNumber)
                             .arg(QDir::toNativeSeparators(path), error.text()));
    }
}

void writeImport(ReaderContext &cx, bool replace, const QVector<PlannedItem> &items)
{
    ProgressTicker ticker(cx.progress, int(items.size()));
    cx.store.importTransaction(replace, [&] {
        for (qsizetype i = 0; i < items.size(); ++i) {
            ticker.step(int(i));
            const PlannedItem &planned = items.at(i);
            for (int copy = 0; copy < planned.copies; ++copy)
                cx.store.insertItem(planned.item);
        }
    });
    ticker.finish();
}

ProgressTicker::ProgressTicker(const ImportProgress &progress, int total)
    : m_progress(progress)
    , m_total(total)
{
    if (m_progress)
        m_progress(0, m_total);
}

void ProgressTicker::step(int done)
{
    if (done < m_next)
        return;
    m_next = done + progressEvery;
    if (m_progress)
        m_progress(done, m_total);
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
    if (!QFileInfo(configPath).isFile()) {
        missingConfig();
        return std::nullopt;
    }
    ConfiguredImport opened;
    if (!readImportLines(cx, configPath, opened.configLines))
        return std::nullopt;
    if (preloadedLines)
        opened.lines = *preloadedLines;
    else if (!readImportLines(cx, exportPath, opened.lines))
        return std::nullopt;
    return opened;
}
