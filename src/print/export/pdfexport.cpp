#include "pdfexport.h"

#include "pagepainter.h"
#include "templateerror.h"
#include "writefailure.h"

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

bool PdfExport::write(
    const PreparedReport &prepared, const QString &path, const PageExport::Progress &progress)
{
    PageExport::requirePages(prepared);
    const auto fail = [&](const QString &why) {
        return TemplateError(QCoreApplication::translate("PdfExport", "Soubor %1 nelze zapsat: %2")
                                 .arg(QDir::toNativeSeparators(path), why));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw fail(writeFailureReason(file));
    {
        QPdfWriter writer(&file);
        writer.setResolution(resolution);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setCreator(QStringLiteral("FastReport"));
        writer.setTitle(
            prepared.report ? QFileInfo(prepared.report->fileName).completeBaseName() : QString());
        PagePainter pagePainter(prepared);
        const int pages = prepared.pageCount();
        writer.setPageLayout(layoutFor(pagePainter.paperSizeMm(0)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw fail(QCoreApplication::translate("PdfExport", "PDF nelze začít."));
        for (int page = 0; page < pages; ++page) {
            if (page > 0) {
                writer.setPageLayout(layoutFor(pagePainter.paperSizeMm(page)));
                writer.newPage();
            }
            pagePainter.paint(painter, page, resolution / 96.0, false);
            if (progress && !progress(page + 1, pages)) {
                painter.end();
                file.cancelWriting(); // the temporary file goes; nothing takes the name
                return false;
            }
        }
        painter.end();
    }
    if (!file.commit())
        throw fail(writeFailureReason(file));
    return true;
}
