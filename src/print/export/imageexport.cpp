#include "imageexport.h"

#include "pagepainter.h"
#include "templateerror.h"
#include "writefailure.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryFile>
#include <cmath>

namespace ImageExport {

QImage render(const PreparedReport &prepared, int page, int dpi)
{
    PagePainter pagePainter(prepared);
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

namespace {

QStringList writePages(const PreparedReport &prepared, const QString &path, int dpi,
    const PageExport::Progress &progress, const char *format, const QString &defaultSuffix,
    int quality)
{
    PageExport::requirePages(prepared);
    const QFileInfo info(path);
    const int pages = prepared.pageCount();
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

    // Pages go into hidden temporary files first and take their names only when all are written,
    // so a stopped or failed export leaves no part of itself and the files of an earlier export
    // of the same name stay as they were.
    QStringList temporary;
    const auto discard = [&] {
        for (const QString &file : std::as_const(temporary))
            QFile::remove(file);
    };
    try {
        for (int page = 0; page < pages; ++page) {
            const QString target = targetOf(page);
            QTemporaryFile file(info.dir().filePath(
                QLatin1Char('.') + QFileInfo(target).fileName() + QStringLiteral(".XXXXXX")));
            file.setAutoRemove(false);
            if (!file.open())
                throw cannotWrite(target, writeFailureReason(file));
            temporary.append(file.fileName());
            // Encoded in memory first: the image writer reports no cause of a failed write, the
            // file does ("na disku není místo").
            QByteArray encoded;
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            if (!render(prepared, page, dpi).save(&buffer, format, quality))
                throw cannotWrite(target,
                    QCoreApplication::translate("ImageExport", "obrázek nelze zakódovat"));
            if (!writeAll(file, encoded))
                throw cannotWrite(target, writeFailureReason(file));
            file.close();
            if (progress && !progress(page + 1, pages)) {
                discard();
                return {};
            }
        }
        QStringList written;
        for (int page = 0; page < pages; ++page) {
            const QString target = targetOf(page);
            QFile::remove(target);
            if (!QFile::rename(temporary[page], target))
                throw cannotWrite(target,
                    QCoreApplication::translate(
                        "ImageExport", "soubor nelze přejmenovat na konečné jméno"));
            written.append(target);
        }
        return written;
    } catch (...) {
        discard();
        throw;
    }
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
