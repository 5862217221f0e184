#include "imageexport.h"

#include "pagepainter.h"
#include "templateerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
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

QStringList writePng(const PreparedReport &prepared, const QString &path, int dpi,
    const PageExport::Progress &progress)
{
    PageExport::requirePages(prepared);
    QStringList written;
    const auto removeWritten = [&] {
        for (const QString &file : std::as_const(written))
            QFile::remove(file);
        written.clear();
    };
    const QFileInfo info(path);
    const int pages = prepared.pageCount();
    const int digits = int(QString::number(pages).size());
    for (int page = 0; page < pages; ++page) {
        QString target = path;
        if (pages > 1) {
            const QString suffix = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix();
            target = info.dir().filePath(QStringLiteral("%1-%2.%3")
                                             .arg(info.completeBaseName())
                                             .arg(page + 1, digits, 10, QChar(u'0'))
                                             .arg(suffix));
        }
        QSaveFile file(target);
        QImage image;
        try {
            image = render(prepared, page, dpi);
        } catch (...) {
            removeWritten();
            throw;
        }
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
            removeWritten();
            throw TemplateError(
                QCoreApplication::translate("ImageExport", "Soubor %1 nelze zapsat: %2")
                    .arg(QDir::toNativeSeparators(target), file.errorString()));
        }
        written.append(target);
        if (progress && !progress(page + 1, pages)) {
            removeWritten();
            break;
        }
    }
    return written;
}

}
