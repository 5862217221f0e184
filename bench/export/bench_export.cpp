// Times the exports of a big list: 10,000 shelf labels (A4, 3 × 8, 417 pages) to XLSX, CSV,
// HTML, Excel XML and DOCX, to PDF, and every page to JPEG at 150 dpi. Reports the CPU time of the
// process (all threads) and the time the user waits.
#include "exportformats.h"
#include "imageexport.h"
#include "memorytable.h"
#include "pdfexport.h"
#include "preparer.h"
#include "templatereader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// A valid EAN-13, so that every label carries a bar code.
QString ean13(int n)
{
    // Prefix 859 plus n padded to nine digits gives 12 digits; the check digit weights them 1, 3,
    // 1, 3…: for n = 0 the sum is 8 + 5 × 3 + 9 = 32, so the digit is (10 − 2) % 10 = 8 and the
    // code 8590000000008.
    const QString digits = QStringLiteral("859%1").arg(n, 9, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    // The outer % 10 turns a sum that already ends in 0 into the check digit 0 instead of 10.
    return digits + QString::number((10 - sum % 10) % 10);
}

double cpuSeconds()
{
    timespec t {};
    // CLOCK_PROCESS_CPUTIME_ID counts the CPU time of every thread of the process, so exports that
    // use several threads show more CPU than wall time.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

qint64 sizeOf(const QStringList &files)
{
    qint64 bytes = 0;
    for (const QString &file : files)
        bytes += QFileInfo(file).size();
    return bytes;
}

// Times one step in wall and CPU seconds and prints the files it returned with their total size; a
// limit of zero or below turns that check off, and the target shown is the CPU one whenever
// cpuLimit is set.
void measure(
    const QString &what, double cpuLimit, double wallLimit, const std::function<QStringList()> &run)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    const QStringList files = run();
    const double cpu = cpuSeconds() - cpu0;
    const double seconds = wall.nsecsElapsed() / 1e9;
    const bool over = (cpuLimit > 0 && cpu > cpuLimit) || (wallLimit > 0 && seconds > wallLimit);
    std::printf("%-36s cpu %6.2f s  wall %6.2f s  %4lld file(s) %8.1f MB   (target < %s)%s\n",
        qPrintable(what), cpu, seconds, static_cast<long long>(files.size()), sizeOf(files) / 1e6,
        qPrintable(cpuLimit > 0 ? QStringLiteral("%1 s CPU").arg(cpuLimit)
                                : QStringLiteral("%1 s wall").arg(wallLimit)),
        over ? "   OVER TARGET" : "");
    // Flushes after every line so each result appears as soon as its step ends, even while later
    // steps run for seconds.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_export REPORTS-FOLDER [LABELS] [OUTPUT-FOLDER]\n");
        return 2;
    }
    const QString reports = QString::fromLocal8Bit(argv[1]);
    // A label count that is not a number reads as 0 through atoi.
    const int labels = argc > 2 ? std::atoi(argv[2]) : 10000;
    QTemporaryDir temp;
    // Without a third argument the files go to a temporary folder that is removed when main
    // returns.
    const QDir out(argc > 3 ? QString::fromLocal8Bit(argv[3]) : temp.path());

    MemoryTable table(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    for (int i = 0; i < labels; ++i)
        table.appendRow({ i + 1, ean13(i), QLatin1Char('*') + ean13(i) + QLatin1Char('*'),
            QStringLiteral("Zboží číslo %1").arg(i + 1), (i % 1000) + 0.5, QStringLiteral("ks"),
            QString(), QString(), QString(), QVariant() });
    const Report report
        = TemplateReader::load(QDir(reports).filePath("regalove-stitky-A4-3x8.fr3"));
    PreparedReport prepared;
    // Preparing is judged by wall time alone, 60 s; it returns no files, so its line shows 0
    // files.
    measure(QStringLiteral("prepare %1 labels").arg(labels), 0, 60, [&] {
        prepared = Preparer::prepare(report, table);
        return QStringList();
    });
    std::printf("%d pages, %d threads\n", prepared.pageCount(), QThread::idealThreadCount());

    using ExportFormats::Format;
    // Each text and office format is held to 3 s of CPU and has no wall limit.
    for (const auto &[format, limit] : { std::pair { Format::Xlsx, 3.0 },
             std::pair { Format::Csv, 3.0 }, std::pair { Format::Html, 3.0 },
             std::pair { Format::ExcelXml, 3.0 }, std::pair { Format::Docx, 3.0 } }) {
        const ExportFormats::Info &info = ExportFormats::info(format);
        measure(info.name, limit, 0, [&] {
            // writeFiles returns the paths it wrote, which feed the file count and size on the
            // printed line.
            return ExportFormats::writeFiles(format, prepared, out.filePath("labels." + info.extension));
        });
    }
    // PDF and JPEG are held to 20 s of wall time, what the user waits for, rather than to CPU.
    measure(QStringLiteral("PDF, %1 pages").arg(prepared.pageCount()), 0, 20, [&] {
        PdfExport::write(prepared, out.filePath("labels.pdf"));
        return QStringList { out.filePath("labels.pdf") };
    });
    ImageExport::JpegOptions jpeg;
    jpeg.dpi = 150;
    measure(QStringLiteral("JPEG, %1 pages at 150 dpi").arg(prepared.pageCount()), 0, 20,
        [&] { return ImageExport::writeJpeg(prepared, out.filePath("labels.jpg"), jpeg); });
    return 0;
}
