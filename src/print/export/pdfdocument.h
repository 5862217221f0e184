#pragma once

#include "pdfupdate.h"

#include <QPainter>
#include <QSaveFile>
#include <QSizeF>
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <vector>

class PagePainter;
class QPdfWriter;
class DraftWriting;

// A PDF file written one page at a time: the writer streams each page to a draft file beside the
// target, so that memory does not grow with the pages. finish() completes the draft (exact paper
// sizes, document information) and gives it the target's name atomically; a document dropped
// unfinished leaves no file, and an earlier file of the name stays as it was.
class PdfDocument
{
public:
    // Opens the target for writing. Failures to write throw PdfExport::WriteError naming the file
    // and the reason.
    PdfDocument(const QString &path, const PdfUpdate::DocumentInfo &info);
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    // Paints page of pages onto a new page of the paper size that page has.
    void addPage(const PagePainter &pages, int page);
    int pageCount() const { return int(m_sizes.size()); }
    // Completes the file and gives it its name; a document without pages is refused.
    void finish();

private:
    [[noreturn]] void fail(const QString &why) const;

    QString m_path;
    PdfUpdate::DocumentInfo m_info;
    QSaveFile m_file;
    QTemporaryFile m_draft;
    std::unique_ptr<DraftWriting> m_drafting; // what the writer writes into the draft through
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::vector<QSizeF> m_sizes; // paper of each page written, mm
};
