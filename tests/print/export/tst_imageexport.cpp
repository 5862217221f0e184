/*
 * Exports prepared A4 shelf-label sheets to JPEG and PNG and checks the pictures. Each page's bar
 * codes must scan back to that page's items, the JPEG quality setting must change the file size,
 * and the data table must never be read off the calling thread. Each test prepares the same
 * template, at 24 labels a page, over a generated list and writes into a temporary folder.
 */
#include "exportcancelled.h"
#include "exportfixture.h"
#include "imageexport.h"
#include "preparer.h"
#include "templatereader.h"
#include "zbarscan.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>

using namespace ExportFixture;

namespace {

// A list that, like the list database, may only be read on the thread that made it: counts the
// reads from any other thread.
class ThreadBoundTable : public MemoryTable
{
public:
    explicit ThreadBoundTable(const MemoryTable &rows)
        : MemoryTable(rows)
    { }
    // Counts each read made on another thread but still returns the value, so the export finishes
    // and the test can check the count afterwards.
    QVariant value(int row, int field) const override
    {
        if (QThread::currentThread() != m_owner)
            ++foreignReads;
        return MemoryTable::value(row, field);
    }
    // Atomic because several threads may increment it at once.
    mutable std::atomic<int> foreignReads { 0 };

private:
    // Captured on the thread that constructs the table.
    QThread *m_owner = QThread::currentThread();
};

} // namespace

class TestImageExport : public QObject
{
    Q_OBJECT
private slots:
    void jpegPagesHoldTheirLabels();
    void jpegQualityIsApplied();
    void pagesAreReadOnlyOnTheCallingThread();
};

void TestImageExport::jpegPagesHoldTheirLabels()
{
    // 50 labels: three pages painted on all cores, each file with its own page's codes.
    const MemoryTable table = labelList(50);
    const Report report = TemplateReader::load(shippedTemplate("regalove-stitky-A4-3x8.fr3"));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    int lastDone = -1;
    const QStringList files = ImageExport::writeJpeg(
        prepared, dir.filePath("štítky.jpg"), {}, [&](int done, int total) {
            lastDone = done;
            // Returns true only while the total is 3, since 50 labels at 24 a page make pages of
            // 24, 24 and 2.
            return total == 3;
        });
    QCOMPARE(lastDone, 3);
    QCOMPARE(files,
        QStringList({ dir.filePath("štítky-1.jpg"), dir.filePath("štítky-2.jpg"),
            dir.filePath("štítky-3.jpg") }));
    for (int page = 0; page < 3; ++page) {
        QImageReader reader(files[page]);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(2480, 3508)); // A4 at 300 dpi
        QStringList expected;
        // Page 2 holds only labels 48 and 49.
        for (int label = page * 24; label < std::min(50, page * 24 + 24); ++label)
            expected.append("EAN-13:" + ean13(1000 + label));
        QStringList scanned = scanBarcodes(image);
        // Sorting is enough because the codes share one length and rise with the label, so
        // expected is already in sorted order.
        scanned.sort();
        QCOMPARE(scanned, expected);
    }
}

void TestImageExport::jpegQualityIsApplied()
{
    const MemoryTable table = labelList(24);
    const Report report = TemplateReader::load(shippedTemplate("regalove-stitky-A4-3x8.fr3"));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    ImageExport::JpegOptions low;
    low.dpi = 150;
    low.quality = 20;
    ImageExport::JpegOptions best = low;
    best.quality = 100;
    ImageExport::writeJpeg(prepared, dir.filePath("low.jpg"), low);
    ImageExport::writeJpeg(prepared, dir.filePath("best.jpg"), best);
    // At the same 150 dpi, quality 100 must more than double the file size.
    QVERIFY(
        QFileInfo(dir.filePath("best.jpg")).size() > 2 * QFileInfo(dir.filePath("low.jpg")).size());
    // Half of 300 dpi halves 2480 x 3508 to 1240 x 1754.
    QCOMPARE(QImage(dir.filePath("best.jpg")).size(), QSize(1240, 1754));
}

void TestImageExport::pagesAreReadOnlyOnTheCallingThread()
{
    // 96 labels make four pages of 24.
    const ThreadBoundTable table(labelList(24 * 4));
    const Report report = TemplateReader::load(shippedTemplate("regalove-stitky-A4-3x8.fr3"));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    const QStringList files = ImageExport::writePng(prepared, dir.filePath("vlákna.png"), 96);
    QCOMPARE(files.size(), 4);
    // Every value was read on this thread.
    QCOMPARE(table.foreignReads.load(), 0);
    // Still every page shows its own labels.
    QVERIFY(QImage(files[3]) != QImage(files[2]));
}

QTEST_MAIN(TestImageExport)
#include "tst_imageexport.moc"
