#include "imageexport.h"

#include "memorytable.h"
#include "pagepainter.h"
#include "stagedfiles.h"
#include "templateerror.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPainter>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <cmath>
#include <optional>

namespace ImageExport {

namespace {

QImage paint(const PagePainter &pagePainter, const QSizeF &mm, int page, int dpi)
{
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

} // namespace

QImage render(const PreparedReport &prepared, int page, int dpi)
{
    const PagePainter pagePainter(prepared);
    return paint(pagePainter, pagePainter.paperSizeMm(page), page, dpi);
}

namespace {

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

QStringList writePages(const PreparedReport &original, const QString &path, int dpi,
    const PageExport::Progress &progress, const char *format, const QString &defaultSuffix,
    int quality)
{
    PageExport::requirePages(original);
    const QFileInfo info(path);
    const int pages = original.pageCount();
    const int digits = int(QString::number(pages).size());
    const auto targetOf = [&](int page) {
        if (pages == 1)
            return path;
        const QString suffix = info.suffix().isEmpty() ? defaultSuffix : info.suffix();
        return info.dir().filePath(QStringLiteral("%1-%2.%3")
                                       .arg(info.completeBaseName())
                                       .arg(page + 1, digits, 10, QChar(u'0'))
                                       .arg(suffix));
    };
    const auto cannotWrite = [](const QString &target, const QString &why) {
        return TemplateError(
            QCoreApplication::translate("ImageExport", "Soubor %1 nelze zapsat: %2")
                .arg(QDir::toNativeSeparators(target), why));
    };

    // The pages are shared out among the cores; each thread keeps a page painter of its own,
    // since a painter keeps buffers between calls, and reads the rows from a copy.
    const int threads = std::clamp(QThread::idealThreadCount(), 1, pages);
    const MemoryTable rows
        = original.data && threads > 1 ? snapshot(*original.data) : MemoryTable();
    PreparedReport prepared = original;
    if (original.data && threads > 1)
        prepared.data = &rows;

    // Pages are written beside the files they replace and take their names only when all are
    // written, so a stopped or failed export leaves no part of itself and the files of an earlier
    // export of the same name stay as they were.
    StagedFiles staged;
    std::atomic<int> done { 0 };
    std::atomic<bool> stop { false };
    std::atomic<int> finishedStrands { 0 };
    QMutex mutex;
    std::optional<TemplateError> failure;
    const auto writePage = [&](const PagePainter &pagePainter, int page) {
        const QString target = targetOf(page);
        const QSizeF mm = pagePainter.paperSizeMm(page);
        // Encoded in memory first: the image writer reports no cause of a failed write, the
        // file does ("na disku není místo").
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        if (!paint(pagePainter, mm, page, dpi).save(&buffer, format, quality))
            throw cannotWrite(
                target, QCoreApplication::translate("ImageExport", "obrázek nelze zakódovat"));
        staged.write(target, encoded);
    };
    const auto strand = [&](int first) {
        const PagePainter pagePainter(prepared);
        for (int page = first; page < pages && !stop && !progress.isCancelled();
             page += threads) {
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
                    failure = cannotWrite(targetOf(page), QString::fromLocal8Bit(error.what()));
                stop = true;
            }
            ++done;
        }
        // Released here and acquired by the waiting thread: everything this strand wrote is
        // seen there (a hand-over the thread checker can follow, unlike one inside Qt).
        finishedStrands.fetch_add(1, std::memory_order_release);
    };
    std::vector<QFuture<void>> running;
    for (int t = 1; t < threads; ++t)
        running.push_back(QtConcurrent::run(strand, t));
    const auto allStrandsFinished = [&] {
        return finishedStrands.load(std::memory_order_acquire) == int(running.size());
    };
    const auto finishThreads = [&] {
        stop = true;
        for (QFuture<void> &future : running)
            future.waitForFinished();
        while (!allStrandsFinished())
            QThread::yieldCurrentThread();
    };

    // This thread paints its share too, and between its pages tells how far the export is (the
    // progress window lives on this thread); a cancel here stops the other threads first.
    try {
        const PagePainter pagePainter(prepared);
        for (int page = 0; page < pages && !stop; page += threads) {
            writePage(pagePainter, page);
            ++done;
            progress.step(done, pages);
        }
        while (!allStrandsFinished()) {
            progress.step(done, pages);
            QThread::msleep(20);
        }
    } catch (...) {
        finishThreads();
        throw;
    }
    finishThreads();
    if (failure)
        throw *failure;
    progress.step(pages, pages);
    staged.commit();
    QStringList written;
    for (int page = 0; page < pages; ++page)
        written.append(targetOf(page));
    return written;
}

} // namespace

QStringList writePng(const PreparedReport &prepared, const QString &path, int dpi,
    const PageExport::Progress &progress)
{
    return writePages(prepared, path, dpi, progress, "PNG", QStringLiteral("png"), -1);
}

QStringList writeJpeg(const PreparedReport &prepared, const QString &path,
    const JpegOptions &options, const PageExport::Progress &progress)
{
    return writePages(
        prepared, path, options.dpi, progress, "JPG", QStringLiteral("jpg"), options.quality);
}

}
