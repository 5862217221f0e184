#include "pdfdocument.h"

#include "pageexport.h"
#include "pagepainter.h"
#include "pdfexport.h"
#include "templateerror.h"
#include "writefailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Fine enough that text and bar modules keep their exact sizes.
constexpr int resolution = 1200;

QPageLayout layoutFor(const QSizeF &mm)
{
    const QPageSize size(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The writer takes two blocks of 16 MB for every page it compresses and frees them again. With
// the C library's defaults those go back to the system after each page and come back zeroed,
// which costs a tenth of a long export's time; kept, they cost no more memory than the part of
// them a page touches.
void keepPageBuffers()
{
#ifdef __GLIBC__
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    Q_UNUSED(kept);
#endif
}

}

// The draft as the writer sees it. The writer does not look at what its writes return, and the
// file forgets a failure at its next write: this keeps the first failure with its cause, and
// gathers the writer's many small writes into large ones.
class DraftWriting : public QIODevice
{
public:
    explicit DraftWriting(QFileDevice &draft)
        : m_draft(draft)
    {
        open(QIODevice::WriteOnly);
    }

    // Writes out what is gathered; false when anything could not be written.
    bool finish()
    {
        writeOut();
        return m_failure.isEmpty();
    }
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        m_pending.append(data, size);
        if (m_pending.size() >= 1 << 20)
            writeOut();
        return m_failure.isEmpty() ? size : -1;
    }

private:
    void writeOut()
    {
        if (m_failure.isEmpty() && !m_pending.isEmpty() && !writeAll(m_draft, m_pending))
            m_failure = writeFailureReason(m_draft);
        m_pending.clear();
    }

    QFileDevice &m_draft;
    QByteArray m_pending;
    QString m_failure;
};

PdfDocument::PdfDocument(const QString &path, const PdfUpdate::DocumentInfo &info)
    : m_path(path)
    , m_info(info)
    , m_file(path)
{
    keepPageBuffers();
    if (!m_file.open(QIODevice::WriteOnly))
        fail(writeFailureReason(m_file));
    // The draft lies beside the target, on the same disk: the finishing update reads back what
    // the writer wrote, and a temporary folder may well be held in memory.
    const QFileInfo target(path);
    m_draft.setFileTemplate(
        target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!m_draft.open())
        fail(writeFailureReason(m_draft));
}

// Unfinished, the painter ends before its writer, the draft is removed and the target file is
// discarded (the members go in that order).
PdfDocument::~PdfDocument() = default;

void PdfDocument::fail(const QString &why) const
{
    throw PdfExport::WriteError(
        QCoreApplication::translate("PdfExport", "Soubor %1 nelze zapsat: %2")
            .arg(QDir::toNativeSeparators(m_path), why));
}

void PdfDocument::addPage(const PagePainter &pages, int page)
{
    const QSizeF paper = pages.paperSizeMm(page);
    if (!m_writer) {
        m_drafting = std::make_unique<DraftWriting>(m_draft);
        m_writer = std::make_unique<QPdfWriter>(m_drafting.get());
        m_writer->setResolution(resolution);
        m_writer->setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        m_writer->setCreator(m_info.creator);
        m_writer->setTitle(m_info.title);
        m_writer->setPageLayout(layoutFor(paper));
        if (!m_painter.begin(m_writer.get()))
            fail(QCoreApplication::translate("PdfExport", "PDF nelze začít."));
    } else {
        m_writer->setPageLayout(layoutFor(paper));
        m_writer->newPage();
    }
    m_sizes.push_back(paper);
    pages.paint(m_painter, page, resolution / 96.0, false);
}

void PdfDocument::finish()
{
    if (m_sizes.empty())
        throw TemplateError(PageExport::noPagesText());
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    if (!m_drafting->finish())
        fail(m_drafting->failure());
    // Should the file not be laid out as expected, it stays as the writer wrote it: a valid PDF
    // with sizes rounded to whole points.
    PdfUpdate::apply(m_draft, m_info, m_sizes);
    if (!m_draft.flush() || !m_draft.seek(0))
        fail(writeFailureReason(m_draft));
    while (!m_draft.atEnd()) {
        const QByteArray block = m_draft.read(1 << 20);
        if (block.isEmpty())
            fail(writeFailureReason(m_draft));
        if (!writeAll(m_file, block))
            fail(writeFailureReason(m_file));
    }
    if (!m_file.commit())
        fail(writeFailureReason(m_file));
}
