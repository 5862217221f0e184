#include "pdfexport.h"

#include "pagepainter.h"
#include "pdfupdate.h"
#include "templateerror.h"
#include "writefailure.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// Fine enough that text and bar modules keep their exact sizes.
constexpr int resolution = 1200;

QPageLayout layoutFor(const QSizeF &mm)
{
    const QPageSize size(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}

void PdfExport::write(
    const PreparedReport &prepared, const QString &path, const PageExport::Progress &progress)
{
    write(prepared, path, Options(), progress);
}

void PdfExport::write(const PreparedReport &prepared, const QString &path, const Options &options,
    const PageExport::Progress &progress)
{
    PageExport::requirePages(prepared);
    const auto fail = [&](const QString &why) {
        return TemplateError(QCoreApplication::translate("PdfExport", "Soubor %1 nelze zapsat: %2")
                                 .arg(QDir::toNativeSeparators(path), why));
    };
    std::vector<int> pages = options.pages;
    if (pages.empty())
        for (int page = 0; page < prepared.pageCount(); ++page)
            pages.push_back(page);
    for (const int page : pages)
        if (page < 0 || page >= prepared.pageCount())
            throw fail(QCoreApplication::translate("PdfExport", "stránka %1 v sestavě není.")
                           .arg(page + 1));
    PdfUpdate::DocumentInfo info { options.title, options.author, options.subject, options.keywords,
        options.creator };
    if (info.title.isEmpty() && prepared.report)
        info.title = QFileInfo(prepared.report->fileName).completeBaseName();

    // The writer writes into memory: the finishing update reads back what it wrote, and only
    // the finished file goes to disk, atomically.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw fail(writeFailureReason(file));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    std::vector<QSizeF> sizes;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setCreator(info.creator);
        writer.setTitle(info.title);
        PagePainter pagePainter(prepared);
        const int count = int(pages.size());
        writer.setPageLayout(layoutFor(pagePainter.paperSizeMm(pages.front())));
        QPainter painter;
        if (!painter.begin(&writer))
            throw fail(QCoreApplication::translate("PdfExport", "PDF nelze začít."));
        for (int k = 0; k < count; ++k) {
            const int page = pages[size_t(k)];
            sizes.push_back(pagePainter.paperSizeMm(page));
            if (k > 0) {
                writer.setPageLayout(layoutFor(sizes.back()));
                writer.newPage();
            }
            pagePainter.paint(painter, page, resolution / 96.0, false);
            if (!progress.report(k + 1, count)) {
                painter.end();
                file.cancelWriting(); // the temporary file goes; nothing takes the name
                throw ExportCancelled();
            }
        }
        painter.end();
    }
    // Should the file not be laid out as expected, it stays as the writer wrote it: a valid PDF
    // with sizes rounded to whole points.
    PdfUpdate::apply(buffer, info, sizes);
    if (!writeAll(file, buffer.data()) || !file.commit())
        throw fail(writeFailureReason(file));
}
