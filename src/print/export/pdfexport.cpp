/*
 * Writes a report to PDF through a PdfDocument, which only gives the target its name in finish().
 * write() takes an already prepared report and checks the requested pages before any file is
 * opened. writeAsLaidOut() adds each page to the document from the preparer's callback, so pages
 * are written while layout goes on.
 */
#include "pdfexport.h"

#include "fileversion.h"
#include "pagepainter.h"
#include "pdfdocument.h"
#include "preparer.h"
#include "templateerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

QString PdfExport::Options::defaultAuthor()
{
    return programNameAndVersion();
}

QString PdfExport::Options::defaultSubject()
{
    return programNameAndVersion() + QStringLiteral(" PDF export");
}

void PdfExport::write(
    const PreparedReport &prepared, const QString &path, const PageExport::Progress &progress)
{
    write(prepared, path, Options(), progress);
}

namespace {

PdfUpdate::DocumentInfo documentInfo(const PdfExport::Options &options, const Report *report)
{
    PdfUpdate::DocumentInfo info { options.title, options.author, options.subject,
        options.keywords, options.creator };
    // An empty title falls back to the template's file name without its last suffix, so
    // "labels.v2.lrt" gives "labels.v2".
    if (info.title.isEmpty() && report)
        info.title = QFileInfo(report->fileName).completeBaseName();
    return info;
}

}

void PdfExport::write(const PreparedReport &prepared, const QString &path, const Options &options,
    const PageExport::Progress &progress)
{
    PageExport::requirePages(prepared);
    std::vector<int> pages = options.pages;
    if (pages.empty())
        for (int page = 0; page < prepared.pageCount(); ++page)
            pages.push_back(page);
    // This check runs before the PdfDocument exists, so a bad index throws without touching the
    // target; the message counts pages from 1.
    for (const int page : pages)
        if (page < 0 || page >= prepared.pageCount())
            throw TemplateError(
                QCoreApplication::translate("PdfExport", "Soubor %1 nelze zapsat: %2")
                    .arg(QDir::toNativeSeparators(path),
                        QCoreApplication::translate("PdfExport", "stránka %1 v sestavě není.")
                            .arg(page + 1)));

    PdfDocument document(path, documentInfo(options, prepared.report));
    const PagePainter pagePainter(prepared);
    const int count = int(pages.size());
    for (int k = 0; k < count; ++k) {
        document.addPage(pagePainter, pages[size_t(k)]);
        // Progress counts only the selected pages: the third of five pages calls report(3, 5).
        if (!progress.report(k + 1, count))
            throw ExportCancelled(); // the unfinished document leaves no file
    }
    document.finish();
}

PreparedReport PdfExport::writeAsLaidOut(const Report &report, const DataSource &data,
    const QString &path, const QDateTime &now, int emptyPlaces,
    const Preparer::PageReady &pageWritten)
{
    PdfDocument document(path, documentInfo(Options(), &report));
    // One painter for all pages, so that its bar codes and pictures are made once.
    std::optional<PagePainter> painter;
    const PreparedReport *painted = nullptr;
    PreparedReport prepared = Preparer::prepare(
        report, data,
        [&](const PreparedReport &laidOut, int page) {
            // The painter is rebuilt only when the callback gets a report at an address other than
            // the last one, so pages of the same report share one painter.
            if (painted != &laidOut) {
                painter.emplace(laidOut);
                painted = &laidOut;
            }
            document.addPage(*painter, page);
            if (pageWritten)
                pageWritten(laidOut, page);
        },
        now, emptyPlaces);
    // finish() would throw on a report without pages, so it is skipped, and the unfinished
    // document leaves no file.
    if (prepared.pageCount() > 0)
        document.finish();
    return prepared;
}
