/*
 * Checks the PDF and PNG exports end to end. Each test builds a MemoryTable of numbered labels and
 * either loads a shipped template or builds a page in code. It runs that through Preparer::prepare
 * and an exporter, then reads the result back through Poppler, a bar code scan or QImage.
 * Positions are compared in PDF points, converted from millimetres by /25.4*72 and from 96 dpi
 * pixels by *72/96. Failure cases check that TemplateError or ExportCancelled is thrown and that
 * the temporary folder holds no new or changed file afterwards.
 */
#include "imageexport.h"
#include "memorytable.h"
#include "pdfexport.h"
#include "preparer.h"
#include "templateerror.h"
#include "templatereader.h"
#include "zbarscan.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

QString shippedTemplate(const QString &name)
{
    // Templates are looked up three folders above the folder named by LEMMIK_TEST_DATA, so the
    // tests depend on that variable being set by the test runner.
    return QDir(qEnvironmentVariable("LEMMIK_TEST_DATA")).filePath("../../../data/reports/" + name);
}

QString ean13(int n)
{
    // Twelve digits: the fixed 859 and n padded with zeros to nine places. The padding never
    // truncates, so n must stay below 10^9 or the code grows past 13 digits.
    QString digits = QStringLiteral("859%1").arg(n, 9, 10, QChar('0'));
    // The check digit weights the digits 1, 3, 1, 3… from the left and tops the sum up to a
    // multiple of ten. For n = 1000 the digits 859000001000 sum to 8 + 15 + 9 + 1 = 33, so the
    // check digit is 7 and the code is 8590000010007.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

// The list as the grid shows it: names numbered in the grid's order.
MemoryTable labelList(int count)
{
    // Ids fall from 100 as the names count up, so ordering by id and grid order differ. kods wraps
    // the code in asterisks, and text5 is left null.
    MemoryTable table(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    for (int i = 0; i < count; ++i)
        table.appendRow({ 100 - i, ean13(1000 + i), "*" + ean13(1000 + i) + "*",
            QString("Položka %1").arg(i + 1, 2, 10, QChar('0')), 12.5 + i,
            QString("Jana %1").arg(i), "role", "firma", "tel", QVariant() });
    return table;
}

std::unique_ptr<Poppler::Document> openPdf(const QString &path)
{
    // Poppler returns null when the file cannot be loaded, so the hint is set only on a loaded
    // document and callers verify the pointer.
    auto document = Poppler::Document::load(path);
    if (document)
        document->setRenderHint(Poppler::Document::TextAntialiasing);
    return document;
}

// Keeps an export's folder, file path and opened document together so the file lives as long as
// the test reads it. Members are destroyed in reverse order, so the document closes before the
// temporary folder and its PDF are removed.
struct Exported
{
    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<Poppler::Document> document;
};

void exportTemplate(const QString &templatePath, const MemoryTable &table, Exported &out)
{
    // Loads, prepares and writes in the same steps the application uses; out.document stays null
    // if the written PDF cannot be opened.
    const Report report = TemplateReader::load(templatePath);
    const PreparedReport prepared = Preparer::prepare(report, table);
    out.pdf = out.dir.filePath("labels.pdf");
    PdfExport::write(prepared, out.pdf);
    out.document = openPdf(out.pdf);
}

// Exports one page that shows no rows to a PDF in dir and opens it for reading back.
std::unique_ptr<Poppler::Document> exportPage(
    const ReportPage &page, const QTemporaryDir &dir, const QString &name)
{
    Report report;
    report.pages.push_back(page);
    // labelList(0) supplies the columns the preparer expects without any rows.
    const MemoryTable table = labelList(0);
    const PreparedReport prepared = Preparer::prepare(report, table);
    PdfExport::write(prepared, dir.filePath(name));
    return openPdf(dir.filePath(name));
}

} // namespace

class TestPdfExport : public QObject
{
    Q_OBJECT
private slots:
    void labelsFollowTheGridOrder();
    void shippedTemplatesPrintTheList_data();
    void shippedTemplatesPrintTheList();
    void pagesHaveTheirPaperSize();
    void longDocumentWrittenAsLaidOut();
    void documentInformationAndPageRange();
    void unwritableFileIsAClearError();
    void pngPagesAreNumbered();
    void stoppedExportLeavesNoFile_data();
    void stoppedExportLeavesNoFile();
    void reportWithoutPagesWritesNothing_data();
    void reportWithoutPagesWritesNothing();
    void htmlTagsFormatTheText();
    void textHasTheSizeOfItsFont();
    void rotatedTextRunsUpwards();
};

void TestPdfExport::labelsFollowTheGridOrder()
{
    // 30 labels at 24 a sheet fill page 1 and put the remaining six on page 2.
    const MemoryTable table = labelList(30);
    Exported out;
    exportTemplate(shippedTemplate("regalove-stitky-A4-3x8.fr3"), table, out);
    QVERIFY(out.document);
    QCOMPARE(out.document->numPages(), 2);

    // Find each name on page 1: label k stands in row k / 3, column k % 3.
    std::unique_ptr<Poppler::Page> page(out.document->page(0));
    QMap<QString, QRectF> boxes;
    const auto words = page->textList();
    // Each name reads as two words, Položka and its number. The number's box is keyed by its text,
    // so the map holds one entry per label on the page.
    for (const auto &word : words)
        if (word->text().startsWith("Položka") && word->nextWord())
            boxes.insert(word->nextWord()->text(), word->boundingBox());
    QCOMPARE(boxes.size(), 24);
    for (int k = 0; k < 24; ++k) {
        const QRectF box = boxes.value(QString("%1").arg(k + 1, 2, 10, QChar('0')));
        // A label is 70 × 37 mm, that is 198.4 × 104.9 points. The top is shifted by the 0.5 mm
        // margin before dividing, so label 05 (k = 4) must land in column 1, row 1.
        const double labelWidth = 70 / 25.4 * 72, labelHeight = 37 / 25.4 * 72;
        QCOMPARE(int(box.left() / labelWidth), k % 3);
        QCOMPARE(int((box.top() - 0.5 / 25.4 * 72) / labelHeight), k / 3);
    }
    // The price as the template formats it, and the second page holds the rest.
    QVERIFY(page->text(QRectF()).contains("12,50 Kč"));
    std::unique_ptr<Poppler::Page> second(out.document->page(1));
    QVERIFY(second->text(QRectF()).contains("Položka 25"));
    QVERIFY(second->text(QRectF()).contains("Položka 30"));
    QVERIFY(!second->text(QRectF()).contains("Položka 24"));

    // Text is text, in fonts that travel with the file.
    const auto fonts = out.document->fonts();
    QVERIFY(!fonts.isEmpty());
    // Embedded fonts keep the text searchable and drawn alike where those fonts are not installed.
    for (const auto &font : fonts)
        QVERIFY2(font.isEmbedded(), qPrintable(font.name()));
}

void TestPdfExport::shippedTemplatesPrintTheList_data()
{
    // Expected pages for 30 rows follow from labels per sheet: 24 give 2 pages, 10 give 3, and one
    // a page gives 30. An empty codeType means the template prints no bar code to scan.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("codeType");
    QTest::addColumn<int>("codesOnFirstPage");
    QTest::newRow("shelf labels") << "regalove-stitky-A4-3x8.fr3" << 2 << "EAN-13" << 24;
    QTest::newRow("price tags") << "cenovky-A4-2x5.fr3" << 3 << "EAN-13" << 10;
    QTest::newRow("sign") << "cedulka-A5.fr3" << 30 << "" << 0;
    QTest::newRow("business cards") << "vizitky-A4-2x5.fr3" << 3 << "" << 0;
    QTest::newRow("thermal label") << "termo-50x30-code128.fr3" << 30 << "CODE-128" << 1;
}

void TestPdfExport::shippedTemplatesPrintTheList()
{
    QFETCH(QString, name);
    QFETCH(int, pages);
    QFETCH(QString, codeType);
    QFETCH(int, codesOnFirstPage);
    const MemoryTable table = labelList(30);
    Exported out;
    exportTemplate(shippedTemplate(name), table, out);
    QVERIFY(out.document);
    QCOMPARE(out.document->numPages(), pages);
    std::unique_ptr<Poppler::Page> first(out.document->page(0));
    const QString text = first->text(QRectF());
    // Business cards print text1 rather than the item name, so the first row's text1 value is
    // looked for there.
    QVERIFY2(text.contains(name.startsWith("vizitky") ? "Jana 0" : "Položka 01"), qPrintable(text));
    QVERIFY2(!text.contains("[?"), qPrintable(text)); // no broken expression

    if (codeType.isEmpty())
        return;
    // The vector bar codes of the PDF scan back to the codes of the list.
    const QImage image = first->renderToImage(300, 300);
    const QStringList scanned = scanBarcodes(image);
    QVERIFY(!scanned.isEmpty());
    for (const QString &code : scanned) {
        QVERIFY2(code.startsWith(codeType + ":"), qPrintable(code));
        // Each result reads type:data. mid(3, 9) drops 859 and keeps the nine digits built from
        // the row number, so 8590000010007 gives 1000 − 1000 = row 0.
        const int index = code.section(':', 1).mid(3, 9).toInt() - 1000;
        QVERIFY2(index >= 0 && index < 30, qPrintable(code));
    }
    // The count must match exactly, so a missing or extra code on page 1 fails.
    QCOMPARE(scanned.size(), codesOnFirstPage);
}

void TestPdfExport::pagesHaveTheirPaperSize()
{
    // 50 × 30 mm is 141.73 × 85.04 points: a writer that rounds to whole points is 0.1 mm off.
    const MemoryTable table = labelList(2);
    // Page 2 is read, so each template must put each of the two rows on its own page. The 0.01 mm
    // tolerance is far below the 0.1 mm a whole-point size would be off.
    for (const auto &[name, size] : { std::pair { "termo-50x30-code128.fr3", QSizeF(50, 30) },
             std::pair { "cedulka-A5.fr3", QSizeF(210, 148) } }) {
        Exported out;
        exportTemplate(shippedTemplate(name), table, out);
        QVERIFY(out.document);
        std::unique_ptr<Poppler::Page> page(out.document->page(1));
        // Poppler reports points; dividing by 72 and multiplying by 25.4 gives millimetres, for
        // example 141.73 pt → 50.00 mm.
        const QSizeF mm = page->pageSizeF() / 72 * 25.4;
        QVERIFY2(qAbs(mm.width() - size.width()) < 0.01, qPrintable(QString::number(mm.width())));
        QVERIFY2(
            qAbs(mm.height() - size.height()) < 0.01, qPrintable(QString::number(mm.height())));
        // The labels stay where they were on the page: the first name near the top.
        const auto words = page->textList();
        QVERIFY(!words.empty());
        // A negative top would put the first text above the page's upper edge, out of view.
        QVERIFY2(words.front()->boundingBox().top() >= 0, name);
    }
}

void TestPdfExport::longDocumentWrittenAsLaidOut()
{
    // One 30 x 10 mm label a page: 8,000 pages list more pages in the file's page tree than a
    // finishing step reading a fixed window of the file would see.
    const QByteArray bytes = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.9.15">
  <Datasets><item DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/></Datasets>
  <TfrxReportPage Name="Page1" PaperWidth="30" PaperHeight="10" LeftMargin="0" RightMargin="0"
      TopMargin="0" BottomMargin="0">
    <TfrxMasterData Name="Label" Top="0" Width="113" Height="37" DataSet="frxDBDataset1"
        DataSetName="frxDBDataset1">
      <TfrxMemoView Name="Name" Width="113" Height="20" Text="[frxDBDataset1.&#34;nazev&#34;]"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>)";
    // read parses the XML from memory; the name given supplies the PDF title, stitek without its
    // extension, checked at the end.
    const Report report = TemplateReader::read(bytes, "stitek.fr3");
    // 113 × 37 pixels at 96 dpi are about 29.9 × 9.8 mm, so each row fills one 30 × 10 mm page and
    // 8000 rows give 8000 pages.
    const int count = 8000;
    const MemoryTable table = labelList(count);
    QTemporaryDir dir;
    const QString path = dir.filePath("labels.pdf");
    // writeAsLaidOut lays out and writes in one call and returns the prepared report, so its page
    // count can be compared with the file's.
    const PreparedReport prepared = PdfExport::writeAsLaidOut(report, table, path);
    QCOMPARE(prepared.pageCount(), count);
    // Hidden files are listed too, so any temporary file left beside the PDF fails the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "labels.pdf" });

    const auto document = openPdf(path);
    QVERIFY(document);
    QCOMPARE(document->numPages(), count);
    // Only the first and last pages are opened; the last proves the page tree reaches page 8000.
    // The name's field is at least two digits wide, so page 8000 reads Položka 8000.
    for (const int index : { 0, count - 1 }) {
        std::unique_ptr<Poppler::Page> page(document->page(index));
        const QSizeF mm = page->pageSizeF() / 72 * 25.4;
        QVERIFY2(qAbs(mm.width() - 30) < 0.01 && qAbs(mm.height() - 10) < 0.01,
            qPrintable(QString("page %1: %2 x %3 mm").arg(index + 1).arg(mm.width()).arg(mm.height())));
        QCOMPARE(page->text(QRectF()).simplified(),
            QString("Položka %1").arg(index + 1, 2, 10, QChar('0')));
    }
    QCOMPARE(document->info("Title"), QString("stitek"));
}

void TestPdfExport::documentInformationAndPageRange()
{
    const MemoryTable table = labelList(5);
    const Report report = TemplateReader::load(shippedTemplate("termo-50x30-code128.fr3"));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    const QString defaults = dir.filePath("defaults.pdf");
    // Without options the metadata comes from the program and the template name, and every page is
    // written.
    PdfExport::write(prepared, defaults);
    {
        const auto document = openPdf(defaults);
        QVERIFY(document);
        // This program and its version, as the info tab shows it.
        const QRegularExpression program(R"(^lemmik \d+\.\d\d\.\d\d\.\d\d$)");
        QVERIFY2(program.match(document->info("Author")).hasMatch(),
            qPrintable(document->info("Author")));
        QCOMPARE(document->info("Subject"), document->info("Author") + " PDF export");
        QCOMPARE(document->info("Creator"), document->info("Author"));
        QCOMPARE(document->info("Title"), "termo-50x30-code128");
        const Poppler::Document::PdfVersion version = document->getPdfVersion();
        QCOMPARE(QString("%1.%2").arg(version.major).arg(version.minor), "1.7");
        QCOMPARE(document->numPages(), 5);
    }
    QFile file(defaults);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first eight bytes of the header give the version independently of Poppler's parsing.
    QVERIFY(file.read(8) == "%PDF-1.7");

    PdfExport::Options options;
    // Page numbers are zero-based and written in the given order. Index 3 is the fourth label,
    // Položka 04, printed first; index 1 is Položka 02, printed second.
    options.pages = { 3, 1 };
    // An explicit title and author replace the defaults derived from the program and template.
    options.title = "Štítky – výběr";
    options.author = "Jana Nováková";
    const QString chosen = dir.filePath("chosen.pdf");
    PdfExport::write(prepared, chosen, options);
    const auto document = openPdf(chosen);
    QVERIFY(document);
    QCOMPARE(document->info("Title"), "Štítky – výběr");
    QCOMPARE(document->info("Author"), "Jana Nováková");
    QCOMPARE(document->numPages(), 2);
    std::unique_ptr<Poppler::Page> first(document->page(0)), second(document->page(1));
    QVERIFY(first->text(QRectF()).contains("Položka 04"));
    QVERIFY(second->text(QRectF()).contains("Položka 02"));
}

void TestPdfExport::unwritableFileIsAClearError()
{
    const MemoryTable table = labelList(1);
    const Report report = TemplateReader::load(shippedTemplate("termo-50x30-code128.fr3"));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    // The parent folder does not exist, so opening the file must fail before anything is written.
    const QString path = dir.filePath("missing folder/labels.pdf");
    try {
        PdfExport::write(prepared, path);
        QFAIL("wrote into a folder that does not exist");
    } catch (const TemplateError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
    }
    // No partial PDF may stay behind in the temporary folder after the failure.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

void TestPdfExport::pngPagesAreNumbered()
{
    const MemoryTable table = labelList(12);
    const Report report = TemplateReader::load(shippedTemplate("termo-50x30-code128.fr3"));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    // One file per page comes back, in page order.
    const QStringList files = ImageExport::writePng(prepared, dir.filePath("labels.png"), 300);
    QCOMPARE(files.size(), 12);
    QCOMPARE(QFileInfo(files.first()).fileName(), QString("labels-01.png"));
    QCOMPARE(QFileInfo(files.last()).fileName(), QString("labels-12.png"));
    const QImage page(files.at(2));
    // 50 mm at 300 dpi is 590.55 px and 30 mm is 354.33 px, so each side is rounded to the nearest
    // pixel.
    QCOMPARE(page.size(), QSize(591, 354)); // 50 x 30 mm at 300 dpi
    // Index 2 is the third page, so it holds row 2 and the code built from 1002, drawn as
    // CODE-128.
    QCOMPARE(scanBarcodes(page), QStringList { "CODE-128:" + ean13(1002) });
}

void TestPdfExport::stoppedExportLeavesNoFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("PDF") << "pdf";
    QTest::newRow("PNG") << "png";
}

void TestPdfExport::stoppedExportLeavesNoFile()
{
    QFETCH(QString, format);
    const MemoryTable table = labelList(12);
    const Report report = TemplateReader::load(shippedTemplate("termo-50x30-code128.fr3"));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    // An earlier export of the same name stays as it was.
    const QString path = dir.filePath("labels." + format);
    // PNG pages get numbered names, so the planted file is the one the first page would write.
    const QString earlier = format == "pdf" ? path : dir.filePath("labels-01.png");
    QFile old(earlier);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
    old.close();

    QList<int> told;
    // The callback receives pages done and the total and returns true to go on. It answers false
    // from the third page, so the export stops there.
    const auto stopAtThree = [&](int done, int total) {
        told << done;
        return total == 12 && done < 3;
    };
    if (format == "pdf") {
        QVERIFY_THROWS_EXCEPTION(ExportCancelled, PdfExport::write(prepared, path, stopAtThree));
    } else {
        QVERIFY_THROWS_EXCEPTION(
            ExportCancelled, ImageExport::writePng(prepared, path, 96, stopAtThree));
    }
    // Pictures are painted on several threads, so the count may move on by more than one page;
    // it stops at the first answer "stop", long before the last page.
    if (format == "pdf")
        QCOMPARE(told, (QList<int> { 1, 2, 3 }));
    QVERIFY(std::is_sorted(told.cbegin(), told.cend()));
    // The last report falls between the stop and the end and was made only once, so nothing is
    // reported after the stop.
    QVERIFY2(told.last() >= 3 && told.last() < 12 && told.count(told.last()) == 1,
        qPrintable(QString::number(told.last())));
    // Only the planted earlier file may remain: no new or temporary file, and its content
    // unchanged.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList { QFileInfo(earlier).fileName() });
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier export"));
}

void TestPdfExport::reportWithoutPagesWritesNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("PDF") << "pdf";
    QTest::newRow("PNG") << "png";
}

void TestPdfExport::reportWithoutPagesWritesNothing()
{
    QFETCH(QString, format);
    // No template chosen: a report without pages.
    const MemoryTable table = labelList(3);
    const Report report;
    const PreparedReport prepared = Preparer::prepare(report, table);
    // Preparing an empty report succeeds; the refusal has to come from the writer.
    QCOMPARE(prepared.pageCount(), 0);
    QTemporaryDir dir;
    try {
        if (format == "pdf")
            PdfExport::write(prepared, dir.filePath("labels.pdf"));
        else
            ImageExport::writePng(prepared, dir.filePath("labels.png"));
        QFAIL("a report without pages was exported");
    } catch (const TemplateError &e) {
        QVERIFY2(e.message().startsWith("Sestava nemá žádnou stránku"), qPrintable(e.message()));
    }
    // The refusal must come before any file is created.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {});
}

void TestPdfExport::htmlTagsFormatTheText()
{
    ReportPage page;
    page.paperWidthMm = 100;
    page.paperHeightMm = 30;
    ReportObject memo;
    memo.kind = ObjectKind::Memo;
    memo.width = 300;
    memo.height = 40;
    // With htmlTags on, the b, font color and u tags format the text instead of being printed, as
    // the text comparison below requires.
    memo.htmlTags = true;
    memo.text = "<b>Akce</b> jen <font color=\"#FF0000\">dnes</font> a <u>zítra</u>";
    page.objects.push_back(memo);
    QTemporaryDir dir;
    auto document = exportPage(page, dir, "tags.pdf");
    std::unique_ptr<Poppler::Page> first(document->page(0));
    QCOMPARE(first->text(QRectF()).simplified(), QString("Akce jen dnes a zítra"));
    bool bold = false;
    // An embedded font whose name contains Bold shows the b tag chose a bold face.
    for (const auto &font : document->fonts())
        bold = bold || font.name().contains("Bold");
    QVERIFY(bold);
    // "dnes" is red.
    const QImage image = first->renderToImage(200, 200);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts strongly red pixels; pure black text and a white page fail these bounds. More
            // than 30 at 200 dpi means a red word, not a stray edge pixel.
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
        }
    QVERIFY(red > 30);
}

void TestPdfExport::textHasTheSizeOfItsFont()
{
    // Arial 10 pt of the template is 13 pixels at 96 dpi; Liberation Sans stands in with the same
    // metrics: an M is 1706/2048 of the em wide.
    ReportPage page;
    page.paperWidthMm = 100;
    page.paperHeightMm = 30;
    ReportObject memo;
    memo.kind = ObjectKind::Memo;
    memo.width = 300;
    memo.height = 40;
    memo.wordWrap = false;
    memo.text = "MMMMMMMMMM";
    page.objects.push_back(memo);
    // Each push_back copies the memo, so later entries keep the text and wordWrap off and differ
    // only in the fields set in between. The third memo keeps the width of 600.
    memo.top = 50;
    memo.font.heightPx = 32; // 24 pt
    memo.width = 600;
    page.objects.push_back(memo);
    memo.top = 90;
    memo.font.heightPx = 13;
    memo.charSpacing = 4; // 3 pt more after each letter
    page.objects.push_back(memo);
    QTemporaryDir dir;
    auto document = exportPage(page, dir, "size.pdf");
    std::unique_ptr<Poppler::Page> first(document->page(0));
    const auto words = first->textList();
    QVERIFY(words.size() >= 3); // spaced letters may read as several words
    // Em sizes in points: 13 px is 9.75 pt and 32 px is 24 pt. Ten Ms are then about 81.2 pt and
    // 199.9 pt wide.
    const double em10 = 13 * 72.0 / 96, em24 = 32 * 72.0 / 96;
    QVERIFY2(qAbs(words[0]->boundingBox().width() - 10 * 1706.0 / 2048 * em10) < 0.5,
        qPrintable(QString::number(words[0]->boundingBox().width())));
    QVERIFY2(qAbs(words[1]->boundingBox().width() - 10 * 1706.0 / 2048 * em24) < 1.0,
        qPrintable(QString::number(words[1]->boundingBox().width())));
    // Spaced letters may split into several words, so the width runs from the third memo's first
    // word to the last word. Ten letters have nine gaps of 3 pt, 27 pt over the unspaced width.
    const double spacedWidth = words.back()->boundingBox().right() - words[2]->boundingBox().left();
    QVERIFY2(qAbs(spacedWidth - words[0]->boundingBox().width() - 9 * 3) < 1.5,
        qPrintable(QString::number(spacedWidth)));
    // The text starts after the gap of 2 pixels.
    QVERIFY(qAbs(words[0]->boundingBox().left() - 2 * 72.0 / 96) < 0.3);
}

void TestPdfExport::rotatedTextRunsUpwards()
{
    ReportPage page;
    page.paperWidthMm = 50;
    page.paperHeightMm = 50;
    ReportObject memo;
    memo.kind = ObjectKind::Memo;
    memo.left = 20;
    memo.top = 20;
    memo.width = 30;
    memo.height = 150;
    // The box is 30 px wide and 150 px tall, room for the word only once turned.
    memo.rotation = 90;
    memo.wordWrap = false;
    memo.text = "SVISLE";
    page.objects.push_back(memo);
    QTemporaryDir dir;
    auto document = exportPage(page, dir, "rotated.pdf");
    std::unique_ptr<Poppler::Page> first(document->page(0));
    const auto words = first->textList();
    // A single word shows the rotated letters were kept together.
    QCOMPARE(words.size(), size_t(1));
    const QRectF box = words[0]->boundingBox();
    QVERIFY2(box.height() > 2 * box.width(), "the text does not stand upright");
    // Counter-clockwise: the first letter at the bottom, the last at the top.
    QVERIFY(words[0]->charBoundingBox(0).top() > words[0]->charBoundingBox(5).top());
    // Inside its object's box: 20..50 px across, 20..170 px down (in points: 15..37.5, 15..127.5).
    QVERIFY(box.left() >= 15 - 0.5 && box.right() <= 37.5 + 0.5);
    QVERIFY(box.top() >= 15 - 0.5 && box.bottom() <= 127.5 + 0.5);
}

// QTEST_MAIN creates the application object and runs each private slot, with the _data slots
// supplying the rows.
QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
