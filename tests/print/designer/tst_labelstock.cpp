/*
 * Tests the label-stock model from end to end. LabelStockCheck refuses a geometry that cannot
 * print and names the field at fault. LabelStockCatalogue merges the built-in products with the
 * package's XML files and searches them. TemplateEdits turns a stock into a template. Each
 * template test applies the edit through TemplateDocument, serializes the tree and reads the bytes
 * back with TemplateReader, then prepares it with Preparer over a MemoryTable of generated rows.
 * It compares the data-band origins, or the barcodes scanned from a rendered page, with what the
 * stock's geometry predicts.
 */
#include "labelstock.h"
#include "labelstockcatalogue.h"
#include "labelstockedits.h"
#include "labelstockreader.h"
#include "memorytable.h"
#include "pagepainter.h"
#include "preparer.h"
#include "programfolder.h"
#include "templatedocument.h"
#include "templatereader.h"
#include "textexpander.h"
#include "units.h"
#include "zbarscan.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtTest>

Q_DECLARE_METATYPE(LabelStock)
Q_DECLARE_METATYPE(LabelStockCheck::Field)

namespace {

// Folder of package XML files that the catalogue tests read; the macro is a string literal that is
// joined with the subfolder at compile time.
const QString fixtures = QStringLiteral(LEMMIK_DESIGNER_FIXTURES "/glabels");

// Builds a stock from its ten geometry values, all lengths in millimetres; every other field keeps
// the value that LabelStock itself initializes.
LabelStock stock(double paperW, double paperH, int nx, int ny, double w, double h, double x0,
    double y0, double dx, double dy)
{
    LabelStock s;
    s.paperWidthMm = paperW;
    s.paperHeightMm = paperH;
    s.nx = nx;
    s.ny = ny;
    s.labelWidthMm = w;
    s.labelHeightMm = h;
    s.x0Mm = x0;
    s.y0Mm = y0;
    s.dxMm = dx;
    s.dyMm = dy;
    return s;
}

// Returns a pointer into the given list, or nullptr when no product has that brand and part; the
// pointer is good only while that list lives unchanged.
const LabelStock *product(const QList<LabelStock> &all, const QString &brand, const QString &part)
{
    for (const LabelStock &s : all)
        if (s.brand == brand && s.part == part)
            return &s;
    return nullptr;
}

// A valid EAN-13 for row i.
QString ean13(int i)
{
    // The prefix and i padded to nine digits make the twelve data digits, so i must stay below
    // 10^9; for example, i = 0 gives 859000000000.
    const QString digits = QStringLiteral("859%1").arg(i, 9, 10, QLatin1Char('0'));
    // Index 0 has weight 1 and index 1 has weight 3, alternating; for i = 0 the sum is 8·1 + 5·3 +
    // 9·1 = 32.
    int sum = 0;
    for (int k = 0; k < 12; ++k)
        sum += digits[k].digitValue() * (k % 2 ? 3 : 1);
    // The check digit brings the sum up to a multiple of ten, so 32 gives (10 − 2) % 10 = 8 and
    // row 0 reads 8590000000008; the outer % 10 turns a sum that is already a multiple into 0
    // rather than 10.
    return digits + QString::number((10 - sum % 10) % 10);
}

MemoryTable labelRows(int count)
{
    // Every row has the price 24.9, which the shelf-label test expects printed as 24,90 Kč; names
    // run from Zboží 1 and text1 carries a street for the address layout.
    MemoryTable table(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    for (int i = 0; i < count; ++i)
        table.appendRow({ i + 1, ean13(i), QString(), QStringLiteral("Zboží %1").arg(i + 1), 24.9,
            QStringLiteral("Ulice %1").arg(i), QStringLiteral("Město"), QString(), QString(),
            QString() });
    return table;
}

// The template as it lands on disk: its bytes read back.
Report savedAndRead(const TemplateDocument &document)
{
    // Serializing and then reading back makes the tests see only what the file keeps, not the
    // in-memory tree.
    return TemplateReader::read(document.tree().serialize(), QStringLiteral("stitky.fr3"));
}

// Place of one printed label: the index of its page and the top-left corner of its data band in
// millimetres.
struct Origin
{
    int page;
    double xMm, yMm;
};

QList<Origin> labelOrigins(const PreparedReport &prepared)
{
    QList<Origin> origins;
    // Each prepared page owns a contiguous slice of prepared.bands that starts at firstBand; only
    // data bands are labels, so other bands are skipped, and the origins come out in page order,
    // then band order.
    for (int p = 0; p < prepared.pageCount(); ++p) {
        const PreparedPage &page = prepared.pages[p];
        for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i)
            if (prepared.bands[i].band->isData())
                origins.append({ p, Units::pixelsToMm(prepared.bands[i].x),
                    Units::pixelsToMm(prepared.bands[i].y) });
    }
    return origins;
}

} // namespace

// m_package is shared by the search rows and by the package products of the template rows;
// readsPackageFiles builds its own catalogue because it counts that catalogue's warnings.
class TestLabelStock : public QObject
{
    Q_OBJECT
    LabelStockCatalogue m_package { fixtures }; // read once: its warnings are shown once

private slots:
    // A custom geometry that cannot be printed is refused, naming the value to correct.
    void checkRefusesWhatDoesNotFit_data()
    {
        QTest::addColumn<LabelStock>("stock");
        QTest::addColumn<LabelStockCheck::Field>("field");
        // Reference sheet: A4 with 3 × 8 labels of 70 × 37 mm, which fills 210 mm across and 0.5 +
        // 8·37 = 296.5 mm down; each row below changes one value of a copy.
        const LabelStock sheet = stock(210, 297, 3, 8, 70, 37, 0, 0.5, 70, 37);
        using F = LabelStockCheck::Field;
        QTest::newRow("A4 3 × 8 fits") << sheet << F::None;
        LabelStock s = sheet;
        s.labelWidthMm = 0;
        QTest::newRow("no label width") << s << F::LabelWidth;
        s = sheet;
        // Four columns need 4·70 = 280 mm across paper that is 210 mm wide.
        s.nx = 4;
        QTest::newRow("four columns of 70 mm") << s << F::Columns;
        s = sheet;
        // Nine rows end at 0.5 + 9·37 = 333.5 mm, past the 297 mm paper.
        s.ny = 9;
        QTest::newRow("nine rows of 37 mm") << s << F::Rows;
        s = sheet;
        s.dxMm = 60;
        QTest::newRow("pitch smaller than the label") << s << F::HorizontalPitch;
        s = sheet;
        s.y0Mm = -1;
        QTest::newRow("negative top offset") << s << F::TopOffset;
        // A single label that starts at 150 mm ends at 220 mm, so the left offset is the value
        // blamed.
        s = stock(210, 297, 1, 1, 70, 37, 150, 0, 0, 0);
        QTest::newRow("first label past the edge") << s << F::LeftOffset;
        s = sheet;
        // 20 mm is more than half of the 37 mm label height, which is 18.5 mm.
        s.cornerRadiusMm = 20;
        QTest::newRow("corner radius over half the label") << s << F::CornerRadius;
        s = sheet;
        // Every comparison with NaN is false, so this row expects a NaN paper height to be
        // reported as the field at fault rather than slip past each limit.
        s.paperHeightMm = std::nan("");
        QTest::newRow("paper height not a number") << s << F::PaperHeight;
        // A single column or row needs no pitch: it is the label's size.
        QTest::newRow("roll without pitch") << stock(50, 30, 1, 1, 50, 30, 0, 0, 0, 0) << F::None;
    }
    void checkRefusesWhatDoesNotFit()
    {
        QFETCH(LabelStock, stock);
        QFETCH(LabelStockCheck::Field, field);
        const LabelStockCheck check = LabelStockCheck::of(stock);
        QCOMPARE(check.field, field);
        // A message is given exactly when a field is named: it is empty for None and non-empty
        // otherwise.
        QCOMPARE(check.message.isEmpty(), field == LabelStockCheck::None);
    }

    // Every built-in product fits its paper, centred.
    void builtInStockIsCentred()
    {
        const QList<LabelStock> all = LabelStockCatalogue::builtIn();
        QCOMPARE(all.size(), 11);
        for (const LabelStock &s : all) {
            QVERIFY2(LabelStockCheck::of(s).ok(), qPrintable(s.part));
            // The margins use the label size times the count; for the A4 3 × 8 sheet, right = 210
            // − x0 − 210 must equal x0, and bottom = 297 − y0 − 296 equals y0 only at 0.5 mm.
            const double right = s.paperWidthMm - s.x0Mm - s.nx * s.labelWidthMm;
            const double bottom = s.paperHeightMm - s.y0Mm - s.ny * s.labelHeightMm;
            QVERIFY2(
                qAbs(right - s.x0Mm) < 1e-9 && qAbs(bottom - s.y0Mm) < 1e-9, qPrintable(s.part));
        }
    }

    // The package's files: units, equivalents, with and without a namespace, damaged files and
    // products skipped with a warning each.
    void readsPackageFiles()
    {
        LabelStockCatalogue catalogue(fixtures);
        const QList<LabelStock> all = catalogue.products();
        // The fixtures add six products: E100, E101, E200, E300, R50 and S1.
        QCOMPARE(all.size(), LabelStockCatalogue::builtIn().size() + 6);

        const LabelStock *e100 = product(all, "Etiketa", "E100");
        QVERIFY(e100);
        QCOMPARE(e100->paperWidthMm, 215.9);
        // E100 is given in inches, each converted at 25.4 mm, so its 2.625 in label is 66.675 mm
        // wide.
        QCOMPARE(e100->labelWidthMm, 2.625 * 25.4);
        QCOMPARE(e100->cornerRadiusMm, 0.0625 * 25.4);
        QCOMPARE(e100->nx, 3);
        QCOMPARE(e100->ny, 10);
        QCOMPARE(e100->x0Mm, 0.1875 * 25.4);
        QCOMPARE(e100->dyMm, 25.4);

        const LabelStock *e101 = product(all, "Etiketa", "E101");
        QVERIFY(e101);
        QCOMPARE(e101->description, QStringLiteral("Clear address labels"));
        // E101 is an equivalent of E100, so its sizes and pitch match E100's exactly while its
        // description is its own.
        QCOMPARE(e101->labelWidthMm, e100->labelWidthMm);
        QCOMPARE(e101->dxMm, e100->dxMm);

        const LabelStock *e200 = product(all, "Etiketa", "E200");
        QVERIFY(e200);
        QCOMPARE(e200->labelWidthMm, 40.0);
        QCOMPARE(e200->cornerRadiusMm, 20.0);
        QCOMPARE(e200->y0Mm, 18.5);

        const LabelStock *e300 = product(all, "Etiketa", "E300");
        QVERIFY(e300);
        QCOMPARE(e300->paperHeightMm, 200.0); // from the package's paper list
        // Points convert at 25.4/72 mm: 144 pt is 50.8 mm, a bare 72 is also read as points and
        // gives 25.4 mm, and 6 pc is 72 pt.
        QCOMPARE(e300->labelWidthMm, 50.8); // 144 pt
        QCOMPARE(e300->labelHeightMm, 25.4); // 72 without a unit: points
        QCOMPARE(e300->x0Mm, 25.4); // 6 pc
        QCOMPARE(e300->pitchX(), 50.8); // one column: its label's width

        const LabelStock *r50 = product(all, "Etiketa", "R50");
        QVERIFY(r50 && r50->roll);
        QCOMPARE(r50->paperWidthMm, 54.0);
        QVERIFY(product(all, "Sklad", "S1")); // the file without a namespace

        const QStringList warnings = catalogue.warnings();
        // There are five warnings: one for each skipped product from S2 to S5 and one for the
        // damaged file; each must be matched exactly once.
        QCOMPARE(warnings.size(), 5);
        for (const char *part : { "S2", "S3", "S4", "S5" })
            QVERIFY2(
                warnings.filter(QStringLiteral("Sklad %1").arg(QLatin1String(part))).size() == 1,
                part);
        QCOMPARE(warnings.filter(QStringLiteral("zz-damaged-templates.xml")).size(), 1);
        QVERIFY(!product(all, "Vadny", "V1")); // nothing of a damaged file
    }

    // The package's files are read at the first look into the catalogue, not before.
    void readsLazily()
    {
        ProgramFolder folder;
        LabelStockCatalogue catalogue(folder.path());
        // The file is copied only after the catalogue is built, so finding S1 shows that the
        // folder is read at the first search, not in the constructor.
        QFile::copy(fixtures + "/sklad-templates.xml", folder.file("sklad-templates.xml"));
        QCOMPARE(catalogue.search(QStringLiteral("Sklad S1")).size(), 1);
        // A folder that does not exist is not an error: only the built-in products remain.
        QCOMPARE(LabelStockCatalogue(folder.file("missing")).products().size(),
            LabelStockCatalogue::builtIn().size());
    }

    void searchesByBrandPartAndSize_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("parts");
        // A size matches with either side first, and accepts x, × or * between the sides and a
        // decimal comma; the expected lists also fix the order, with the built-in product before
        // S1.
        QTest::newRow("size") << "70x37" << QStringList { "A4 70 × 37", "S1" };
        QTest::newRow("size with a sign and a comma")
            << "70 × 42,3" << QStringList { "A4 70 × 42,3" };
        QTest::newRow("size either way round") << "37*70" << QStringList { "A4 70 × 37", "S1" };
        // The query e10 matches both E100 and E101.
        QTest::newRow("brand and part") << "etiketa e10" << QStringList { "E100", "E101" };
        QTest::newRow("description word") << "round" << QStringList { "E200" };
        // The brand word and the size must both match, so the built-in product of that size drops
        // out.
        QTest::newRow("brand and size") << "sklad 70x37" << QStringList { "S1" };
        QTest::newRow("nothing") << "neexistuje" << QStringList {};
    }
    void searchesByBrandPartAndSize()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, parts);
        QStringList found;
        // Only part names are compared, in the order that search returns them.
        for (const LabelStock &s : m_package.search(query))
            found.append(s.part);
        QCOMPARE(found, parts);
    }

    // The template reproduces the stock: nx·ny + 1 labels prepared by the label engine from the
    // saved bytes fill page 1 row by row and start page 2, every origin within 0.01 mm.
    void templateReproducesTheStock_data()
    {
        QTest::addColumn<LabelStock>("stock");
        for (const LabelStock &s : LabelStockCatalogue::builtIn())
            QTest::newRow(qPrintable(s.part)) << s;
        const QList<LabelStock> &package = m_package.products();
        for (const char *part : { "E100", "E200", "E300", "R50" })
            QTest::newRow(part) << *product(package, "Etiketa", part);
        // The last row's pitch reaches past the paper: the bottom margin goes negative.
        QTest::newRow("pitch past the edge") << stock(100, 100, 2, 2, 40, 40, 5, 5, 50, 55);
    }
    void templateReproducesTheStock()
    {
        QFETCH(LabelStock, stock);
        TemplateDocument document;
        QVERIFY(document.apply(QStringLiteral("Etikety"),
            [&](Fr3Document &tree) { return TemplateEdits::applyLabelStock(tree, stock); }));
        // The whole stock edit is a single undo step.
        QCOMPARE(document.undoStack()->count(), 1);
        const Report report = savedAndRead(document);
        const int perPage = stock.nx * stock.ny;
        // One row more than a page holds, so the last label must open page 2 at the first place.
        const MemoryTable rows = labelRows(perPage + 1);
        const QList<Origin> origins = labelOrigins(Preparer::prepare(report, rows));
        QCOMPARE(origins.size(), perPage + 1);
        for (int k = 0; k <= perPage; ++k) {
            // With 3 columns, k = 4 is column 1, row 1, at x0 + 70 and y0 + 37 mm on the reference
            // sheet; k = perPage wraps to place 0 on page index 1.
            const int onPage = k % perPage;
            const double x = stock.x0Mm + (onPage % stock.nx) * stock.pitchX();
            // For a single column or row, pitchX and pitchY give the label's size, as the E300
            // check shows, so a zero pitch still predicts the right place.
            const double y = stock.y0Mm + (onPage / stock.nx) * stock.pitchY();
            QCOMPARE(origins[k].page, k / perPage);
            QVERIFY2(qAbs(origins[k].xMm - x) < 0.01 && qAbs(origins[k].yMm - y) < 0.01,
                qPrintable(QStringLiteral("label %1 at %2, %3 mm instead of %4, %5 mm")
                               .arg(k)
                               .arg(origins[k].xMm)
                               .arg(origins[k].yMm)
                               .arg(x)
                               .arg(y)));
        }
        const ReportPage &page = report.pages.front();
        QCOMPARE(page.paperWidthMm, stock.paperWidthMm);
        QCOMPARE(page.paperHeightMm, stock.paperHeightMm);
        // The template must carry the dataset name frxDBDataset1, which the field expressions of
        // the starter layouts use.
        QVERIFY(report.dataSetNames.contains(QStringLiteral("frxDBDataset1")));
    }

    // An invalid stock changes nothing.
    void invalidStockIsRefused()
    {
        TemplateDocument document;
        // Bytes of the untouched document, kept to compare after the refused edit.
        const QByteArray before = document.tree().serialize();
        QVERIFY(!document.apply(QStringLiteral("Etikety"), [](Fr3Document &tree) {
            // Four columns of 70 mm do not fit on 210 mm, so applyLabelStock returns false and
            // apply must leave the tree byte for byte as it was.
            return TemplateEdits::applyLabelStock(
                tree, stock(210, 297, 4, 8, 70, 37, 0, 0, 70, 37));
        }));
        QCOMPARE(document.tree().serialize(), before);
    }

    // The shelf-label starter: every label of the printed sheet carries its row's price as
    // "24,90 Kč" and an EAN-13 that a scanner reads back.
    void shelfLabelsPrintReadableCodes()
    {
        const LabelStock sheet = LabelStockCatalogue::builtIn().front(); // A4 3 × 8, 70 × 37
        TemplateDocument document;
        QVERIFY(document.apply(QStringLiteral("Etikety"), [&](Fr3Document &tree) {
            // Both edits run inside one apply; && stops at the first one that fails, and apply
            // then reports failure.
            return TemplateEdits::applyLabelStock(tree, sheet)
                && TemplateEdits::fillStarterLayout(
                    tree, TemplateEdits::StarterLayout::NamePriceEan13);
        }));
        const Report report = savedAndRead(document);
        const MemoryTable rows = labelRows(24);
        const PreparedReport prepared = Preparer::prepare(report, rows);
        // 24 rows fill the 3 × 8 sheet exactly, so they make one page.
        QCOMPARE(prepared.pageCount(), 1);

        const Band &band = report.pages.front().bands.front();
        // The layout's objects come in the order name, price, barcode; the indexes 0 and 1 below
        // depend on that order.
        QCOMPARE(band.objects.size(), size_t(3));
        ExpressionContext context;
        context.data = &rows;
        context.row = 0;
        // The price as the shipped templates print it: a no-break space before the currency.
        QCOMPARE(TextExpander::expand(band.objects[1], context), QStringLiteral("24,90\u00A0Kč"));
        QCOMPARE(TextExpander::expand(band.objects[0], context), QStringLiteral("Zboží 1"));

        const double dpi = 300;
        // An A4 page at 300 dots an inch; PagePainter is given the scale dpi / 96, which is 3.125
        // here.
        QImage image(
            int(Units::mmToDots(210, dpi)), int(Units::mmToDots(297, dpi)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PagePainter(prepared).paint(painter, 0, dpi / 96, true);
        painter.end();
        QStringList expected;
        for (int i = 0; i < 24; ++i)
            expected.append(QStringLiteral("EAN-13:") + ean13(i));
        QStringList read = scanBarcodes(image);
        // The scanner need not return codes in page order, so the result is sorted; expected is
        // already ascending because every code shares a prefix and has a fixed width.
        read.sort();
        QCOMPARE(read, expected);
    }

    // Each starter layout puts its fields inside one label; a name (or an address) of any
    // length prints whole, smaller where it must, as in the shipped templates.
    void starterLayoutsStayInsideTheLabel_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("shows");
        QTest::addColumn<int>("shrinking"); // text objects that shrink to fit
        using L = TemplateEdits::StarterLayout;
        QTest::newRow("name, price, EAN-13")
            << int(L::NamePriceEan13) << QStringList { "nazev", "cena", "bcCodeEAN13" } << 1;
        QTest::newRow("name, code")
            << int(L::NameCode) << QStringList { "nazev", "bcCode128" } << 1;
        QTest::newRow("price") << int(L::PriceOnly) << QStringList { "cena" } << 0;
        // The address layout shows one text that holds nazev and text1 on two lines, joined by CR
        // LF inside a single field expression.
        QTest::newRow("address") << int(L::Address)
                                 << QStringList { "nazev\"]\r\n[frxDBDataset1.\"text1" } << 1;
    }
    void starterLayoutsStayInsideTheLabel()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, shows);
        QFETCH(int, shrinking);
        // The label rectangle below uses the size of this roll, 38 × 25 mm.
        const LabelStock roll = LabelStockCatalogue::builtIn().last(); // 38 × 25 mm
        TemplateDocument document;
        QVERIFY(document.apply(QStringLiteral("Etikety"), [&](Fr3Document &tree) {
            return TemplateEdits::applyLabelStock(tree, roll)
                && TemplateEdits::fillStarterLayout(tree, TemplateEdits::StarterLayout(layout));
        }));
        const QByteArray bytes = document.tree().serialize();
        // Setting LEMMIK_SCREENSHOTS to a folder saves each layout as starter-<data tag>.fr3
        // there, so it can be looked at.
        if (!qEnvironmentVariableIsEmpty("LEMMIK_SCREENSHOTS")) {
            QFile file(qEnvironmentVariable("LEMMIK_SCREENSHOTS") + "/starter-"
                + QTest::currentDataTag() + ".fr3");
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        // Each field is searched for in the serialized XML, where a quote is written as &#34; and
        // CR LF as &#13;&#10;.
        for (const QString &s : shows)
            QVERIFY2(QString::fromUtf8(bytes).contains(
                         QString(s).replace(u'"', "&#34;").replace("\r\n", "&#13;&#10;")),
                qPrintable(s));
        const Band &band = savedAndRead(document).pages.front().bands.front();
        // The label in band coordinates starts at 0,0, and every object's rectangle must lie
        // within it.
        const QRectF label(0, 0, Units::mmToPixels(38), Units::mmToPixels(25));
        int shrinks = 0;
        for (const ReportObject &o : band.objects) {
            QVERIFY2(label.contains(QRectF(o.left, o.top, o.width, o.height)), qPrintable(o.name));
            // Only the name text may shrink, and a shrinking text must also wrap, so a long name
            // breaks into lines as well as getting smaller.
            if (o.shrinkToFit) {
                ++shrinks;
                QVERIFY(o.text.contains("nazev"));
                QVERIFY(o.wordWrap);
            }
        }
        QCOMPARE(shrinks, shrinking);
    }
};

QTEST_MAIN(TestLabelStock)
#include "tst_labelstock.moc"
