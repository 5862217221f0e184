#include "imageexport.h"

#include "exportfiles.h"
#include "fontresolver.h"
#include "memorytable.h"
#include "pagepainter.h"
#include "templateerror.h"
#include "writtenfiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QImageWriter>
#include <QMutex>
#include <QPainter>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <cmath>
#include <optional>

namespace ImageExport {

namespace {

QImage renderWith(const PagePainter &pagePainter, int page, int dpi)
{
    const QSizeF mm = pagePainter.paperSizeMm(page);
    const double width = mm.width() / 25.4 * dpi, height = mm.height() / 25.4 * dpi;
    if (width < 1 || height < 1 || width * height > 250e6)
        throw TemplateError(QCoreApplication::translate(
            "ImageExport", "Stránku %1 × %2 mm nelze převést na obrázek s rozlišením %3 dpi.")
                                .arg(mm.width())
                                .arg(mm.height())
                                .arg(dpi));
    const QSize pixels(int(std::lround(width)), int(std::lround(height)));
    QImage image(pixels, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    pagePainter.paint(painter, page, dpi / 96.0, true);
    painter.end();
    return image;
}

QStringList pageFiles(const PreparedReport &prepared, const QString &path, const char *format)
{
    const int pages = prepared.pageCount();
    if (pages == 1)
        return { path };
    const QFileInfo info(path);
    const int digits = int(QString::number(pages).size());
    const QString suffix
        = info.suffix().isEmpty() ? QString::fromLatin1(format).toLower() : info.suffix();
    QStringList files;
    for (int page = 0; page < pages; ++page)
        files.append(info.dir().filePath(QStringLiteral("%1-%2.%3")
                                             .arg(info.completeBaseName())
                                             .arg(page + 1, digits, 10, QChar(u'0'))
                                             .arg(suffix)));
    return files;
}

// The font lookup keeps a cache that is not guarded for threads: every family the report names
// is looked up here first, so that the painting threads only read it.
void resolveFonts(const PreparedReport &prepared)
{
    FontResolver::family(FontSpec().family);
    if (!prepared.report)
        return;
    for (const ReportPage &page : prepared.report->pages) {
        for (const ReportObject &o : page.objects)
            FontResolver::family(o.font.family);
        for (const Band &band : page.bands)
            for (const ReportObject &o : band.objects)
                FontResolver::family(o.font.family);
    }
}

// The rows copied into memory: a data source may only be read on the thread that made it (the
// list's database connection belongs to the window's thread).
MemoryTable snapshot(const DataSource &data)
{
    MemoryTable table(data.fieldNames());
    const int fields = int(data.fieldNames().size());
    for (int row = 0; row < data.rowCount(); ++row) {
        QVariantList values;
        values.reserve(fields);
        for (int field = 0; field < fields; ++field)
            values.append(data.value(row, field));
        table.appendRow(values);
    }
    return table;
}

// Paints and writes every page, the pages shared out among as many threads as there are cores:
// each thread keeps a page painter of its own, since a painter keeps buffers between calls.
QStringList writePages(const PreparedReport &original, const QString &path, const char *format,
    int dpi, int quality, const ExportProgress &progress)
{
    ExportFiles::requirePages(original);
    const QStringList files = pageFiles(original, path, format);
    const int pages = original.pageCount();
    const int threads = std::clamp(QThread::idealThreadCount(), 1, pages);
    resolveFonts(original);
    const MemoryTable rows
        = original.data && threads > 1 ? snapshot(*original.data) : MemoryTable();
    PreparedReport prepared = original;
    if (original.data && threads > 1)
        prepared.data = &rows;

    std::atomic<int> done { 0 };
    std::atomic<bool> stop { false };
    QMutex mutex;
    std::optional<TemplateError> failure;
    std::vector<bool> written(size_t(pages), false);

    const auto writePage = [&](const PagePainter &pagePainter, int page) {
        const QImage image = renderWith(pagePainter, page, dpi);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(quality);
        if (!writer.write(image))
            throw ExportFiles::writeError(files[page], writer.errorString());
        ExportFiles::write(files[page], bytes);
        const QMutexLocker lock(&mutex);
        written[size_t(page)] = true;
    };
    const auto strand = [&](int first) {
        const PagePainter pagePainter(prepared);
        for (int page = first; page < pages && !stop; page += threads) {
            try {
                writePage(pagePainter, page);
            } catch (const TemplateError &error) {
                const QMutexLocker lock(&mutex);
                if (!failure)
                    failure = error;
                stop = true;
            } catch (const std::exception &error) {
                const QMutexLocker lock(&mutex);
                if (!failure)
                    failure = ExportFiles::writeError(
                        files[page], QString::fromLocal8Bit(error.what()));
                stop = true;
            }
            ++done;
        }
    };
    std::vector<QFuture<void>> running;
    for (int t = 1; t < threads; ++t)
        running.push_back(QtConcurrent::run(strand, t));

    // This thread paints its share too, and between its pages tells how far the export is; a
    // failure or a cancel here stops the other threads before the files go.
    WrittenFiles kept;
    const auto keepWritten = [&] {
        for (QFuture<void> &future : running)
            future.waitForFinished();
        for (int page = 0; page < pages; ++page)
            if (written[size_t(page)])
                kept.add(files[page]);
    };
    try {
        const PagePainter pagePainter(prepared);
        for (int page = 0; page < pages && !stop; page += threads) {
            reportProgress(progress, done, pages);
            writePage(pagePainter, page);
            ++done;
        }
        for (QFuture<void> &future : running) {
            while (!future.isFinished()) {
                reportProgress(progress, done, pages);
                QThread::msleep(20);
            }
        }
        if (!failure)
            reportProgress(progress, pages, pages);
    } catch (...) {
        stop = true;
        keepWritten();
        throw; // kept removes the pages already written
    }
    keepWritten();
    if (failure)
        throw *failure;
    return kept.keep();
}

} // namespace

QImage render(const PreparedReport &prepared, int page, int dpi)
{
    return renderWith(PagePainter(prepared), page, dpi);
}

QStringList writePng(
    const PreparedReport &prepared, const QString &path, int dpi, const ExportProgress &progress)
{
    return writePages(prepared, path, "PNG", dpi, -1, progress);
}

QStringList writeJpeg(const PreparedReport &prepared, const QString &path,
    const JpegOptions &options, const ExportProgress &progress)
{
    return writePages(prepared, path, "JPEG", options.dpi, options.quality, progress);
}

}
