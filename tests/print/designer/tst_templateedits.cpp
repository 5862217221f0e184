/*
 * Tests the template editor's edits, each written as an Edit lambda that changes an Fr3Document
 * and returns whether anything changed. Tests run the edits through TemplateDocument::apply, which
 * makes them undo steps. They then serialize the tree, read the bytes back with TemplateReader,
 * and check names, rectangles, child order or raw attribute text. The helpers search a read Report
 * by name, and threeMemos builds a small fixture with an empty undo stack. Data-driven slots fill
 * QTest rows that the matching test slot fetches one at a time.
 */
#include "arrangeedits.h"
#include "bandedits.h"
#include "clipboardedits.h"
#include "fieldedits.h"
#include "labelstockcatalogue.h"
#include "labelstockedits.h"
#include "memorytable.h"
#include "objectedits.h"
#include "pageedits.h"
#include "pagepainter.h"
#include "preparer.h"
#include "propdata.h"
#include "templatedocument.h"
#include "templatereader.h"
#include "units.h"
#include "zbarscan.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QtTest>
#include <functional>

using Edit = std::function<bool(Fr3Document &)>;
// Registers the std::function type with Qt's meta-type system; without it QTest::addColumn<Edit>
// and QFETCH(Edit, ...) could not store or fetch the lambdas.
Q_DECLARE_METATYPE(Edit)

namespace {

// The path is joined at compile time from the LEMMIK_DATA_DIR macro. Rows that name Nazev, EAN,
// Kod, Cena or Ramecek depend on this template holding objects with those names.
const QString shelfLabels = QStringLiteral(LEMMIK_DATA_DIR "/reports/regalove-stitky-A4-3x8.fr3");

// Returns the first exact, case-sensitive match, looking in each page's bands before that page's
// own objects, or nullptr. The pointer points into report, so the Report must stay alive while it
// is used.
const ReportObject *objectNamed(const Report &report, const QString &name)
{
    for (const ReportPage &page : report.pages) {
        for (const Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                if (object.name == name)
                    return &object;
        for (const ReportObject &object : page.objects)
            if (object.name == name)
                return &object;
    }
    return nullptr;
}

// Searches only the bands of each page, in order, and returns the first whose name matches
// exactly, or nullptr; callers dereference it directly, so a missing band crashes the test.
const Band *bandNamed(const Report &report, const QString &name)
{
    for (const ReportPage &page : report.pages)
        for (const Band &band : page.bands)
            if (band.name == name)
                return &band;
    return nullptr;
}

// A missing object gives a null QRectF, so comparing it to an expected rectangle fails instead of
// dereferencing null.
QRectF rectOf(const Report &report, const QString &name)
{
    const ReportObject *o = objectNamed(report, name);
    return o ? QRectF(o->left, o->top, o->width, o->height) : QRectF();
}

// Keeps the band's child order, which zOrderIsChildOrder uses as the paint order.
QStringList namesIn(const Band &band)
{
    QStringList names;
    for (const ReportObject &o : band.objects)
        names.append(o.name);
    return names;
}

// Every component name of the report, in file order.
QStringList allNames(const Report &report)
{
    // Takes the page name, then each band name followed by that band's object names; duplicates
    // stay, so callers can compare the list length with the size of its set.
    QStringList names;
    for (const ReportPage &page : report.pages) {
        names.append(page.name);
        for (const Band &band : page.bands)
            names += QStringList { band.name } + namesIn(band);
    }
    return names;
}

QByteArray imageFile(const char *format)
{
    // A 4 × 2 image in one colour (200, 10, 20); picturesAreKeptInside checks pixel (3, 1) against
    // this colour after storing.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(QColor(200, 10, 20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If Qt has no writer for the format, save fails and the returned bytes are empty.
    image.save(&buffer, format);
    return bytes;
}

// A new template with three text objects in its data band, for arranging:
// Memo1 (10, 10, 50 × 20), Memo2 (100, 30, 30 × 10), Memo3 (40, 60, 20 × 40).
TemplateDocument *threeMemos(QObject *parent)
{
    // The document belongs to parent, so each test that calls this frees it along with the test
    // object.
    auto *document = new TemplateDocument(parent);
    // All three additions are one apply, so one step; the && chain stops at the first addition
    // that fails.
    document->apply(QStringLiteral("Vložit"), [](Fr3Document &tree) {
        const QString band = QStringLiteral("MasterData1");
        return TemplateEdits::addText(tree, band, QRectF(10, 10, 50, 20), QStringLiteral("A"))
            && TemplateEdits::addText(tree, band, QRectF(100, 30, 30, 10), QStringLiteral("B"))
            && TemplateEdits::addText(tree, band, QRectF(40, 60, 20, 40), QStringLiteral("C"));
    });
    // Clears the setup step so tests see only the undo steps they make themselves.
    document->undoStack()->clear();
    return document;
}

// Its order matches the order of the rects column in arrangeObjects_data.
const QStringList memos = { "Memo1", "Memo2", "Memo3" };

// The new template's bytes without its data set list.
QByteArray withoutDataSetList(QByteArray bytes)
{
    // Expects the serializer to write the element indented by two spaces with CRLF line ends; 13
    // is the length of "</Datasets>" (11) plus "\r\n" (2), so the closing line is removed as well.
    const qsizetype from = bytes.indexOf("  <Datasets>");
    const qsizetype to = bytes.indexOf("</Datasets>\r\n") + 13;
    return bytes.remove(from, to - from);
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills the rows, and the slot of
// the same name without _data runs once per row.
class TestTemplateEdits : public QObject
{
    Q_OBJECT
private slots:
    // Every kind of change is one undo step: undo gives back the exact bytes the template had,
    // redo the exact bytes of the edit, and the model is read again each time.
    void everyEditUndoesExactly_data()
    {
        QTest::addColumn<Edit>("edit");
        using namespace TemplateEdits;
        // The lambdas capture band and rect by value ([=]) because they run in the test slot,
        // after this function's locals are gone.
        const QString band = QStringLiteral("MasterData1");
        const QRectF rect(20, 5, 120, 30);
        QTest::newRow("text") << Edit([=](Fr3Document &d) { return addText(d, band, rect, "x"); });
        // One row for each type offeredBarTypes returns, named after the type, so a newly offered
        // type is tested here automatically.
        for (const QString &type : offeredBarTypes())
            QTest::newRow(qPrintable(type))
                << Edit([=](Fr3Document &d) { return addBarcode(d, band, rect, type); });
        QTest::newRow("picture") << Edit(
            [=](Fr3Document &d) { return addPicture(d, band, rect, imageFile("PNG")); });
        QTest::newRow("line") << Edit(
            [=](Fr3Document &d) { return addLine(d, band, QLineF(0, 0, 100, 40)); });
        QTest::newRow("ellipse") << Edit(
            [=](Fr3Document &d) { return addShape(d, band, rect, ShapeKind::Ellipse); });
        QTest::newRow("gradient on the page")
            << Edit([=](Fr3Document &d) { return addGradient(d, "Page1", rect); });
        QTest::newRow("field") << Edit(
            [=](Fr3Document &d) { return addField(d, band, rect, "cena"); });
        // Binds the existing EAN bar code of the shelf template to a field, not a new object.
        QTest::newRow("bar code of a field")
            << Edit([](Fr3Document &d) { return bindToField(d, "EAN", "kods"); });
        QTest::newRow("page header")
            << Edit([](Fr3Document &d) { return addBand(d, "Page1", BandType::PageHeader, 40); });
        QTest::newRow("band columns")
            << Edit([=](Fr3Document &d) { return setBandColumns(d, band, 2, 300, 20); });
        QTest::newRow("page setup") << Edit([](Fr3Document &d) {
            // Turning the page and then setting the left margin gives a setup that differs from
            // the stored one, so the edit really changes bytes.
            PageSetup s = pageSetup(d, "Page1")->turned(true);
            s.leftMarginMm = 7;
            return setPageSetup(d, "Page1", s);
        });
        QTest::newRow("delete") << Edit([](Fr3Document &d) {
            // Deleting two objects in one edit must still be a single undo step.
            return deleteComponents(d, { "Kod", "EAN" });
        });
        QTest::newRow("delete band")
            << Edit([=](Fr3Document &d) { return deleteComponents(d, { band }); });
        QTest::newRow("move") << Edit([](Fr3Document &d) {
            return moveObjects(d, { "Nazev", "Cena" }, 3.5, -1);
        });
        QTest::newRow("resize") << Edit([](Fr3Document &d) {
            return setObjectRects(d, { { "Kod", QRectF(1, 2, 3, 4) } });
        });
        QTest::newRow("to front") << Edit(
            [](Fr3Document &d) { return bringToFront(d, { "Ramecek" }); });
        QTest::newRow("to back") << Edit([](Fr3Document &d) { return sendToBack(d, { "Kod" }); });
        QTest::newRow("align") << Edit([](Fr3Document &d) {
            return alignObjects(d, { "Nazev", "EAN" }, Alignment::Right);
        });
        QTest::newRow("distribute") << Edit([](Fr3Document &d) {
            return distributeObjects(d, { "Nazev", "Cena", "EAN" }, Qt::Vertical);
        });
        QTest::newRow("same width") << Edit([](Fr3Document &d) {
            return makeSameWidth(d, { "Kod", "Nazev" });
        });
        QTest::newRow("duplicate")
            << Edit([](Fr3Document &d) { return duplicateObjects(d, { "EAN" }, QPointF(8, 8)); });
        QTest::newRow("paste") << Edit([=](Fr3Document &d) {
            // Copy and paste run inside one apply, so the whole round trip is one step.
            return pasteObjects(d, band, copyObjects(d, { "Nazev", "EAN" }), QPointF(4, 4));
        });
        QTest::newRow("font") << Edit([](Fr3Document &d) {
            // Sets an attribute straight on the tree, outside TemplateEdits, so plain attribute
            // changes must undo exactly too.
            return d.setAttribute(*d.root.findPath(u"Cena"), u"Font.Style", 3);
        });
        QTest::newRow("label stock") << Edit([](Fr3Document &d) {
            // Applies the third built-in label stock and fills a starter layout in the same apply,
            // so both changes undo together.
            return applyLabelStock(d, LabelStockCatalogue::builtIn().at(2))
                && fillStarterLayout(d, StarterLayout::NameCode);
        });
    }
    void everyEditUndoesExactly()
    {
        QFETCH(Edit, edit);
        TemplateDocument document(shelfLabels);
        // The serialized bytes before the edit are the reference for undo.
        const QByteArray original = document.tree().serialize();
        QVERIFY(document.apply(QStringLiteral("Úprava"), edit));
        const QByteArray edited = document.tree().serialize();
        // An edit that returns true but leaves the bytes unchanged would fail here.
        QVERIFY(edited != original);
        // Exactly one step, however many objects the edit touched.
        QCOMPARE(document.undoStack()->count(), 1);
        // The edited bytes are a template the reader takes.
        TemplateReader::read(edited, QStringLiteral("upraveno.fr3"));
        document.undoStack()->undo();
        QCOMPARE(document.tree().serialize(), original);
        // Undo must also clear the modified flag, not only restore the bytes.
        QVERIFY(!document.isModified());
        document.undoStack()->redo();
        // Redo must reproduce, byte for byte, the bytes the first apply produced.
        QCOMPARE(document.tree().serialize(), edited);
    }

    // New objects: named as the format's designer names them, unique across the report, and
    // read back as what they are.
    void newObjectsAreNamedAndReadBack()
    {
        TemplateDocument document(shelfLabels);
        const QString band = QStringLiteral("MasterData1");
        QStringList made;
        QVERIFY(document.apply(QStringLiteral("Vložit"), [&](Fr3Document &d) {
            using namespace TemplateEdits;
            // Each add call writes the name it chose into its out-parameter, one slot per call in
            // chain order.
            QString n[9];
            const QRectF r(4, 4, 80, 20);
            const bool ok = addText(d, band, r, "a", &n[0]) && addText(d, band, r, "b", &n[1])
                && addBarcode(d, band, r, "bcCodeEAN8", &n[2])
                && addBarcode(d, band, r, "bcCodeQR", &n[3])
                && addPicture(d, band, r, imageFile("PNG"), &n[4])
                && addLine(d, band, QLineF(50, 10, 10, 10), &n[5])
                && addShape(d, band, r, ShapeKind::RoundRectangle, &n[6])
                && addGradient(d, band, r, &n[7])
                && addBand(d, "Page1", BandType::MasterData, 30, &n[8]);
            made = QStringList(std::begin(n), std::end(n));
            return ok;
        }));
        // Each kind has its own name prefix; the QR code counts as two-dimensional and gets
        // Barcode2D. The shelf template already has MasterData1, so the new data band becomes
        // MasterData2.
        QCOMPARE(made,
            QStringList({ "Memo1", "Memo2", "BarCode1", "Barcode2D1", "Picture1", "Line1", "Shape1",
                "Gradient1", "MasterData2" }));
        const Report report = TemplateReader::read(document.tree().serialize(), "x.fr3");
        const QStringList names = allNames(report);
        // The set is smaller than the list only if some name occurs twice.
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());

        const ReportObject *memo = objectNamed(report, "Memo1");
        QCOMPARE(memo->kind, ObjectKind::Memo);
        // The defaults of a new text object: Arial, 13 pixels high, normal style, black.
        QCOMPARE(memo->font.family, QStringLiteral("Arial"));
        QCOMPARE(memo->font.heightPx, 13.0);
        QCOMPARE(memo->font.style, 0);
        QCOMPARE(memo->font.color, QColor(Qt::black));
        const QByteArray bytes = document.tree().serialize();
        QVERIFY(bytes.contains("Font.Color=\"-16777208\"")); // the window-text colour
        // Checks the attribute order in the written bytes, not only the values: name, geometry,
        // then the font attributes.
        QVERIFY(bytes.contains("Name=\"Memo1\" Left=\"4\" Top=\"4\" Width=\"80\" Height=\"20\" "
                               "Font.Charset=\"1\""));
        QVERIFY(bytes.contains("ParentFont=\"False\" Text=\"a\""));
        QCOMPARE(objectNamed(report, "BarCode1")->barType, QStringLiteral("bcCodeEAN8"));
        // A new bar code gets a sample value that fits its type; EAN-8 and QR get different
        // samples.
        QCOMPARE(objectNamed(report, "BarCode1")->text, QStringLiteral("85901230"));
        QCOMPARE(objectNamed(report, "Barcode2D1")->kind, ObjectKind::Barcode2D);
        QCOMPARE(objectNamed(report, "Barcode2D1")->text, QStringLiteral("12345678"));
        QCOMPARE(objectNamed(report, "Picture1")->imageData, imageFile("PNG"));
        // A line drawn right to left is stored from its left end.
        QCOMPARE(rectOf(report, "Line1"), QRectF(10, 10, 40, 0));
        // The line is given as (50, 10) to (10, 10): left is 10, width 50 − 10 = 40, height 0, and
        // it is drawn by the top frame line only.
        QCOMPARE(objectNamed(report, "Line1")->frame.lines, int(FrameSpec::Top));
        QCOMPARE(objectNamed(report, "Shape1")->shape, ReportObject::RoundRectangle);
        QCOMPARE(objectNamed(report, "Gradient1")->kind, ObjectKind::Gradient);
        // A new data band is bound to the data set frxDBDataset1.
        QCOMPARE(bandNamed(report, "MasterData2")->dataSetName, QStringLiteral("frxDBDataset1"));
    }

    // A new bar code of each type prints its sample so that a scanner reads it (Data Matrix and
    // PDF417 are beyond the scanner used here).
    void newBarcodesPrintReadably_data()
    {
        QTest::addColumn<QString>("barType");
        QTest::addColumn<QString>("scanned");
        const QStringList types = TemplateEdits::offeredBarTypes();
        // Each entry is the scanner's "symbology:data" text for the type at the same index in
        // offeredBarTypes.
        const QStringList read = { "EAN-13:8590000000008", "EAN-8:85901230", "UPC-A:036000291452",
            "UPC-E:01234565", "CODE-128:12345678", "CODE-128:12345678", "CODE-128:12345678",
            "CODE-128:12345678", "CODE-128:010859000000000", "CODE-39:12345678", "I2/5:12345678",
            "Codabar:A12345678B", "QR-Code:12345678" };
        // The loop is bounded by read, not by types, so types after the thirteenth get no row.
        for (int i = 0; i < read.size(); ++i)
            QTest::newRow(qPrintable(types[i])) << types[i] << read[i];
    }
    void newBarcodesPrintReadably()
    {
        QFETCH(QString, barType);
        QFETCH(QString, scanned);
        TemplateDocument document;
        QVERIFY(document.apply("Kód", [&](Fr3Document &d) {
            // Two-dimensional codes get a 30 × 30 mm square and linear codes 60 × 20 mm; both are
            // turned into pixels because addBarcode takes pixel rectangles.
            const QSizeF size
                = TemplateEdits::isTwoDimensional(barType) ? QSizeF(30, 30) : QSizeF(60, 20);
            return TemplateEdits::addBarcode(d, "MasterData1",
                QRectF(QPointF(20, 2),
                    QSizeF(Units::mmToPixels(size.width()), Units::mmToPixels(size.height()))),
                barType);
        }));
        const Report report = TemplateReader::read(document.tree().serialize(), "kod.fr3");
        // One row with an empty kod value, so the data band has exactly one record to print.
        MemoryTable rows({ "kod" });
        rows.appendRow({ QString() });
        const PreparedReport prepared = Preparer::prepare(report, rows);
        const double dpi = 300;
        QImage image(
            int(Units::mmToDots(100, dpi)), int(Units::mmToDots(60, dpi)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The scale dpi / 96 is 3.125 at 300 dpi, which maps the report's 96-per-inch pixels onto
        // the image's dots.
        PagePainter(prepared).paint(painter, 0, dpi / 96, true);
        painter.end();
        const QStringList found = scanBarcodes(image);
        // Exactly one symbol must be found; a second decode would fail the test.
        QCOMPARE(found.size(), 1);
        // Prefix match only, so anything the scanner reports after the expected data does not
        // matter; the message shows what was actually read.
        QVERIFY2(found.front().startsWith(scanned), qPrintable(found.front()));
    }

    // Pictures are kept in the format of their file (JPEG, PNG, bitmap); others become PNG;
    // bytes that are no picture are refused.
    void picturesAreKeptInside_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("keptAsIs");
        QTest::newRow("PNG") << imageFile("PNG") << true;
        QTest::newRow("JPEG") << imageFile("JPEG") << true;
        QTest::newRow("BMP") << imageFile("BMP") << true;
        QTest::newRow("PPM") << imageFile("PPM") << false;
        // Starts like a GIF but cannot be decoded, so Qt yields a null image and the edit is
        // expected to be refused.
        QTest::newRow("not a picture") << QByteArray("GIF89a, or so it says") << false;
    }
    void picturesAreKeptInside()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, keptAsIs);
        TemplateDocument document;
        // The expected result of apply comes from whether Qt itself can decode the bytes, so the
        // edit must refuse exactly what QImage cannot read.
        const bool picture = !QImage::fromData(file).isNull();
        QCOMPARE(document.apply(QStringLiteral("Obrázek"),
                     [&](Fr3Document &d) {
                         return TemplateEdits::addPicture(
                             d, "MasterData1", QRectF(0, 0, 40, 20), file);
                     }),
            picture);
        if (!picture)
            return;
        // The document is new, so the first picture is named Picture1.
        const QByteArray stored = objectNamed(document.report(), "Picture1")->imageData;
        // The stored bytes equal the file only for the formats kept as they are; PPM is
        // re-encoded.
        QCOMPARE(stored == file, keptAsIs);
        // Pixel (3, 1) lies inside the 4 × 2 image, so any correctly decoded stored picture has
        // the fill colour there.
        const QColor pixel = QImage::fromData(stored).pixelColor(3, 1);
        // JPEG is lossy: a few steps off.
        QVERIFY(qAbs(pixel.red() - 200) < 5 && qAbs(pixel.green() - 10) < 5
            && qAbs(pixel.blue() - 20) < 5);
    }

    void arrangeObjects_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QList<QRectF>>("rects"); // Memo1, Memo2, Memo3 afterwards
        using namespace TemplateEdits;
        // The same three rectangles threeMemos creates. Their bounding box runs from x 10 to 130
        // and from y 10 to 100.
        const QRectF a(10, 10, 50, 20), b(100, 30, 30, 10), c(40, 60, 20, 40);
        const auto align = [](Alignment how) {
            return Edit([=](Fr3Document &d) { return alignObjects(d, memos, how); });
        };
        // Left edge of the leftmost, 10: Memo2 moves 100 → 10 (−90), Memo3 40 → 10 (−30).
        QTest::newRow("left") << align(Alignment::Left)
                              << QList<QRectF> { a, b.translated(-90, 0), c.translated(-30, 0) };
        // Right edge of the rightmost, Memo2 at 100 + 30 = 130: Memo1 and Memo3 both end at 60, so
        // each moves +70.
        QTest::newRow("right") << align(Alignment::Right)
                               << QList<QRectF> { a.translated(70, 0), b, c.translated(70, 0) };
        QTest::newRow("top") << align(Alignment::Top)
                             << QList<QRectF> { a, b.translated(0, -20), c.translated(0, -50) };
        // Bottom of the lowest, Memo3 at 60 + 40 = 100: Memo1 ends at 30 (+70), Memo2 at 40 (+60).
        QTest::newRow("bottom") << align(Alignment::Bottom)
                                << QList<QRectF> { a.translated(0, 70), b.translated(0, 60), c };
        // Centres go to the middle of the bounding box, (10 + 130) / 2 = 70: centres 35, 115 and
        // 50 move +35, −45 and +20.
        QTest::newRow("centres across")
            << align(Alignment::HorizontalCentre)
            << QList<QRectF> { a.translated(35, 0), b.translated(-45, 0), c.translated(20, 0) };
        // Vertically the middle is (10 + 100) / 2 = 55: centres 20, 35 and 80 move +35, +20 and
        // −25.
        QTest::newRow("centres down")
            << align(Alignment::VerticalCentre)
            << QList<QRectF> { a.translated(0, 35), b.translated(0, 20), c.translated(0, -25) };
        // Equal gaps between neighbours sorted by left: Memo1 ends at 60 and Memo2 starts at 100,
        // so 40 of space minus Memo3's width 20 leaves gaps of 10, and Memo3 goes to 70 (+30).
        QTest::newRow("distribute across")
            << Edit([](Fr3Document &d) { return distributeObjects(d, memos, Qt::Horizontal); })
            << QList<QRectF> { a, b, c.translated(30, 0) };
        // Sorted by top, Memo2 lies between Memo1 (ending at 30) and Memo3 (starting at 60): 30
        // minus height 10 leaves gaps of 10, so Memo2 moves to 40.
        QTest::newRow("distribute down")
            << Edit([](Fr3Document &d) { return distributeObjects(d, memos, Qt::Vertical); })
            << QList<QRectF> { a, b.translated(0, 10), c };
        // The first name given, Memo3, sets the width 20; the others keep their positions and take
        // that width.
        QTest::newRow("same width as the first") << Edit([](Fr3Document &d) {
            return makeSameWidth(d, { "Memo3", "Memo1", "Memo2" });
        }) << QList<QRectF> { QRectF(10, 10, 20, 20), QRectF(100, 30, 20, 10), c };
        // Here Memo1 comes first, so height 20 is copied to Memo2 and Memo3.
        QTest::newRow("same height")
            << Edit([](Fr3Document &d) { return makeSameHeight(d, memos); })
            << QList<QRectF> { a, QRectF(100, 30, 30, 20), QRectF(40, 60, 20, 20) };
        QTest::newRow("move two") << Edit([](Fr3Document &d) {
            // "memo3" still moves Memo3, so names match regardless of case; the unknown "Nic" is
            // ignored and the edit still succeeds.
            return moveObjects(d, { "Memo1", "memo3", "Nic" }, 0.5, -2);
        }) << QList<QRectF> { a.translated(0.5, -2), b, c.translated(0.5, -2) };
        QTest::newRow("resize") << Edit([](Fr3Document &d) {
            return setObjectRects(d, { { "Memo2", QRectF(1, 2, 3, 4) } });
        }) << QList<QRectF> { a, QRectF(1, 2, 3, 4), c };
    }
    void arrangeObjects()
    {
        QFETCH(Edit, edit);
        QFETCH(QList<QRectF>, rects);
        TemplateDocument *document = threeMemos(this);
        // Every row must succeed, or the rectangles below would not be compared.
        QVERIFY(document->apply(QStringLiteral("Uspořádat"), edit));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rectOf(document->report(), memos[i]), rects[i]);
    }

    // What cannot be arranged is no change and no undo step.
    void arrangingNothingIsNoStep()
    {
        using namespace TemplateEdits;
        TemplateDocument *document = threeMemos(this);
        // Each lambda must return false: a single object, the same name twice, only two to
        // distribute, a zero move, a band and a page to move, already frontmost or backmost, a
        // page in a delete list, an object used as a band, or an unknown bar type.
        const QList<Edit> nothing = {
            [](Fr3Document &d) { return alignObjects(d, { "Memo1" }, Alignment::Left); },
            [](Fr3Document &d) {
                return alignObjects(d, { "Memo1", "Memo1" }, Alignment::Left);
            },
            [](Fr3Document &d) {
                return distributeObjects(d, { "Memo1", "Memo2" }, Qt::Vertical);
            },
            [](Fr3Document &d) { return moveObjects(d, memos, 0, 0); },
            [](Fr3Document &d) {
                return moveObjects(d, { "MasterData1", "Page1" }, 5, 5);
            },
            [](Fr3Document &d) { return bringToFront(d, { "Memo3" }); },
            [](Fr3Document &d) { return sendToBack(d, { "Memo1" }); },
            [](Fr3Document &d) {
                return deleteComponents(d, { "Page1", "Nic" });
            },
            [](Fr3Document &d) { return addText(d, "Memo1", QRectF(0, 0, 1, 1), "x"); },
            [](Fr3Document &d) {
                return addBarcode(d, "MasterData1", QRectF(0, 0, 1, 1), "bcNic");
            },
        };
        for (const Edit &edit : nothing)
            QVERIFY(!document->apply(QStringLiteral("Nic"), edit));
        // A refused apply must leave no undo step behind.
        QCOMPARE(document->undoStack()->count(), 0);
    }

    void zOrderIsChildOrder()
    {
        TemplateDocument *document = threeMemos(this);
        // The two named objects go to the end and keep their order between them, so Memo3 ends up
        // first, which is the back.
        QVERIFY(document->apply("Dopředu", [](Fr3Document &d) {
            return TemplateEdits::bringToFront(d, { "Memo1", "Memo2" });
        }));
        QCOMPARE(namesIn(*bandNamed(document->report(), "MasterData1")),
            QStringList({ "Memo3", "Memo1", "Memo2" }));
        QVERIFY(document->apply(
            "Dozadu", [](Fr3Document &d) { return TemplateEdits::sendToBack(d, { "Memo2" }); }));
        // Sending Memo2 back puts it first and shifts the rest.
        QCOMPARE(namesIn(*bandNamed(document->report(), "MasterData1")),
            QStringList({ "Memo2", "Memo3", "Memo1" }));
    }

    void deleteAndDuplicate()
    {
        TemplateDocument *document = threeMemos(this);
        QStringList copies;
        QVERIFY(document->apply("Duplikovat", [&](Fr3Document &d) {
            // Copies are offset by (5, 5) and get new numbers in the order the names are listed,
            // not in child order.
            return TemplateEdits::duplicateObjects(d, { "Memo2", "Memo1" }, QPointF(5, 5), &copies);
        }));
        QCOMPARE(copies, QStringList({ "Memo4", "Memo5" })); // copies of Memo2 and Memo1
        // Memo2 at (100, 30) plus the offset (5, 5) gives (105, 35), with its size kept.
        QCOMPARE(rectOf(document->report(), "Memo4"), QRectF(105, 35, 30, 10));
        QCOMPARE(objectNamed(document->report(), "Memo5")->text, QStringLiteral("A"));
        QVERIFY(document->apply("Smazat", [](Fr3Document &d) {
            // "memo4" deletes Memo4, matching names without regard to case.
            return TemplateEdits::deleteComponents(d, { "Memo1", "memo4" });
        }));
        QCOMPARE(namesIn(*bandNamed(document->report(), "MasterData1")),
            QStringList({ "Memo2", "Memo3", "Memo5" }));
        QVERIFY(document->apply("Smazat pás", [](Fr3Document &d) {
            // Deleting a band takes its objects with it, and naming a child of that band as well
            // does not make the edit fail.
            return TemplateEdits::deleteComponents(d, { "Memo2", "MasterData1" });
        }));
        QVERIFY(document->report().pages.front().bands.empty());
    }

    // Copy and paste: unique names in the same template, names kept in another, numbers and
    // colours in the receiving file's style, the list named where fields arrive.
    void pasteGivesUniqueNames()
    {
        TemplateDocument document(shelfLabels);
        // The list includes a band, but only the two objects come back from a paste.
        const QByteArray fragment
            = TemplateEdits::copyObjects(document.tree(), { "Nazev", "EAN", "MasterData1" });
        QVERIFY(fragment.startsWith("<?xml"));
        QStringList pasted;
        for (int i = 0; i < 2; ++i)
            QVERIFY(document.apply("Vložit", [&](Fr3Document &d) {
                return TemplateEdits::pasteObjects(
                    d, "MasterData1", fragment, QPointF(0, 10), &pasted);
            }));
        // After the second loop the list holds only the second paste's names, and every name in
        // the report is still unique.
        QCOMPARE(pasted, QStringList({ "Nazev2", "EAN2" }));
        const QStringList names = allNames(document.report());
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
        QCOMPARE(
            rectOf(document.report(), "EAN2"), rectOf(document.report(), "EAN").translated(0, 10));

        // Into a template without a data set list and with decimal commas: names kept, the
        // list named, numbers with commas.
        Fr3Document other
            = Fr3Document::parse(withoutDataSetList(TemplateDocument().tree().serialize()), {});
        // This flag makes the document write numbers with a decimal comma, as the Left value
        // checked below shows.
        other.decimalComma = true;
        QVERIFY(TemplateEdits::pasteObjects(other, "Page1", fragment, QPointF(0.25, 0), &pasted));
        // Neither name exists in the receiving template, so both are kept as they are.
        QCOMPARE(pasted, QStringList({ "Nazev", "EAN" }));
        const Report read = TemplateReader::read(other.serialize(), "jina.fr3");
        // The pasted fields refer to frxDBDataset1, so that list is added to the receiving
        // template.
        QVERIFY(read.dataSetNames.contains(QStringLiteral("frxDBDataset1")));
        QVERIFY(other.serialize().contains("Left=\"11,58858\""));
        // Pasted into Page1, the objects are page-level and not inside a band.
        QCOMPARE(read.pages.front().objects.size(), size_t(2));
    }

    void foreignFragmentsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("fragment");
        QFile template_(shelfLabels);
        template_.open(QIODevice::ReadOnly);
        const QByteArray ours
            = TemplateEdits::copyObjects(TemplateDocument(shelfLabels).tree(), { "Nazev" });
        QTest::newRow("a whole template") << template_.readAll();
        QTest::newRow("text") << QByteArray("Nazev");
        QTest::newRow("cut short") << ours.left(ours.size() / 2);
        // Carries the clipboard marker attribute but holds only a band, no objects.
        QTest::newRow("bands only")
            << QByteArray("<TfrxReport LemmikClipboard=\"1\"><TfrxMasterData Name=\"M\" "
                          "Height=\"9\"/></TfrxReport>");
        QTest::newRow("nothing") << QByteArray();
    }
    void foreignFragmentsAreRefused()
    {
        QFETCH(QByteArray, fragment);
        TemplateDocument document(shelfLabels);
        const QByteArray before = document.tree().serialize();
        QVERIFY(!document.apply("Vložit", [&](Fr3Document &d) {
            return TemplateEdits::pasteObjects(d, "MasterData1", fragment);
        }));
        // A refused paste leaves the bytes exactly as before.
        QCOMPARE(document.tree().serialize(), before);
    }

    // The clipboard carries the fragment under its own type and as text (for another copy of
    // the program on a desktop that keeps text only).
    void clipboardCarriesTheFragment()
    {
        const QByteArray fragment
            = TemplateEdits::copyObjects(TemplateDocument(shelfLabels).tree(), { "Cena" });
        std::unique_ptr<QMimeData> data(TemplateEdits::toMimeData(fragment));
        // Carries the program's own clipboard type as well as text.
        QVERIFY(data->formats().contains(TemplateEdits::clipboardMimeType()));
        QCOMPARE(TemplateEdits::fragmentFrom(*data), fragment);
        QMimeData text;
        // Keeps only the text, as a desktop that keeps text alone would, and checks that pasting
        // from it still works.
        text.setText(data->text());
        TemplateDocument document;
        QVERIFY(document.apply("Vložit", [&](Fr3Document &d) {
            return TemplateEdits::pasteObjects(d, "MasterData1", TemplateEdits::fragmentFrom(text));
        }));
        // The display format of the copied Cena object survives the trip through text.
        QCOMPARE(objectNamed(document.report(), "Cena")->displayFormat.formatStr,
            QStringLiteral("%2.2m"));
    }

    // Bands stack in the order they print; each is as wide as the printable area (a data band
    // as one page column).
    void bandsStackAndFitThePage()
    {
        using namespace TemplateEdits;
        TemplateDocument document;
        QVERIFY(document.apply("Pásy", [](Fr3Document &d) {
            // The bands are added out of print order; the document places them by type, not by the
            // order of the calls.
            return addBand(d, "Page1", BandType::PageFooter, 30)
                && addBand(d, "Page1", BandType::ReportTitle, 40)
                && addBand(d, "Page1", BandType::ReportSummary, 20)
                && addBand(d, "Page1", BandType::PageHeader, 25);
        }));
        const Report report = document.report();
        const QStringList order
            = { "ReportTitle1", "PageHeader1", "MasterData1", "ReportSummary1", "PageFooter1" };
        double bottom = 0;
        for (const QString &name : order) {
            const Band *band = bandNamed(report, name);
            // Each band starts at or below the bottom of the band printed before it.
            QVERIFY2(band->top >= bottom, qPrintable(name)); // below the one before, no overlap
            bottom = band->top + band->height;
            // 190 mm is the printable width of the default page.
            QVERIFY(qAbs(band->width - Units::mmToPixels(190)) < 0.01);
        }

        QVERIFY(document.apply("Strana", [](Fr3Document &d) {
            PageSetup s = *pageSetup(d, "Page1");
            s.paperSize = 11;
            s.paperWidthMm = 148;
            s.paperHeightMm = 210;
            // Paper 148 × 210 mm turned to landscape gives 210 × 148. With 5 mm margins, 200 mm is
            // printable, and two columns give 100 mm each, at 0 and 100.
            s = s.turned(true);
            s.leftMarginMm = s.rightMarginMm = 5;
            s.columns = 2;
            return setPageSetup(d, "Page1", s);
        }));
        const ReportPage &page = document.report().pages.front();
        QCOMPARE(page.paperWidthMm, 210.0);
        QCOMPARE(page.paperHeightMm, 148.0);
        QVERIFY(page.landscape);
        QCOMPARE(page.columns, 2);
        QCOMPARE(page.columnPositionsMm, QList<double>({ 0, 100 }));
        // A data band is one page column wide (100 mm); a page header spans the whole printable
        // width (200 mm).
        QVERIFY(qAbs(bandNamed(document.report(), "MasterData1")->width - Units::mmToPixels(100))
            < 0.01);
        QVERIFY(qAbs(bandNamed(document.report(), "PageHeader1")->width - Units::mmToPixels(200))
            < 0.01);
        QVERIFY(document.tree().serialize().contains("Orientation=\"poLandscape\""));

        QVERIFY(document.apply(
            "Sloupce", [](Fr3Document &d) { return setBandColumns(d, "MasterData1", 3, 0, 6); }));
        const Band *data = bandNamed(document.report(), "MasterData1");
        QCOMPARE(data->columns, 3);
        QVERIFY(qAbs(data->columnWidth - (Units::mmToPixels(100) - 12) / 3) < 1e-6);
        QCOMPARE(data->columnGap, 6.0);
    }

    void pageSetupRefusesNoRoom_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("width");
        // Margins of 110 + 100 mm leave no room on 210 mm paper.
        QTest::newRow("margins wider than the paper") << 110.0 << 100.0 << 210.0;
        QTest::newRow("negative margin") << -1.0 << 10.0 << 210.0;
        QTest::newRow("no paper") << 0.0 << 0.0 << 0.0;
        // A NaN margin must be refused too, since comparisons against NaN are false.
        QTest::newRow("not a number") << std::nan("") << 10.0 << 210.0;
    }
    void pageSetupRefusesNoRoom()
    {
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, width);
        TemplateDocument document;
        QVERIFY(!document.apply("Strana", [&](Fr3Document &d) {
            TemplateEdits::PageSetup s = *TemplateEdits::pageSetup(d, "Page1");
            s.leftMarginMm = left;
            s.rightMarginMm = right;
            s.paperWidthMm = width;
            return TemplateEdits::setPageSetup(d, "Page1", s);
        }));
    }

    // A field inserted anywhere names the list in the template's data set list: in <Datasets>,
    // or in the PropData of a report written before that element existed.
    void insertingAFieldNamesTheList()
    {
        Fr3Document modern
            = Fr3Document::parse(withoutDataSetList(TemplateDocument().tree().serialize()), {});
        QString name;
        QVERIFY(
            TemplateEdits::addField(modern, "MasterData1", QRectF(0, 0, 90, 20), "cena", &name));
        Report read = TemplateReader::read(modern.serialize(), "a.fr3");
        QCOMPARE(read.dataSetNames, QStringList({ "frxDBDataset1" }));
        const ReportObject *price = objectNamed(read, name);
        QCOMPARE(price->text, QStringLiteral("[frxDBDataset1.\"cena\"]"));
        QCOMPARE(price->displayFormat.kind, DisplayFormat::Numeric);
        // Returns false because the list is already named, so a second field adds no second entry.
        QVERIFY(!TemplateEdits::ensureDataSet(modern)); // named once

        // PropData: 'Datasets' with one item, then an empty 'Variables'.
        const QByteArray item = " DataSet=\"oDM.\" DataSetName=\"Etiq\"";
        QByteArray stream = QByteArray("\x08"
                                       "Datasets"
                                       "\x01\x01\x0C",
            12);
        stream += char(item.size()) + QByteArray(3, '\0') + item + QByteArray(2, '\0');
        stream += QByteArray("\x09"
                             "Variables"
                             "\x01\x00",
            12);
        // The hex-encoded stream goes into the PropData attribute; the template has no <Datasets>
        // element.
        Fr3Document old = Fr3Document::parse("<TfrxReport PropData=\"" + stream.toHex().toUpper()
                + "\"><TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"MasterData1\" "
                  "Height=\"40\"><TfrxBarCodeView Name=\"BarCode1\" BarType=\"bcCode39\"/>"
                  "</TfrxMasterData></TfrxReportPage></TfrxReport>",
            {});
        QVERIFY(TemplateEdits::bindToField(old, "BarCode1", "kod"));
        // The list is added to PropData, not as a new <Datasets> element.
        QVERIFY(!old.serialize().contains("<Datasets>"));
        read = TemplateReader::read(old.serialize(), "b.fr3");
        // The existing list Etiq is kept and frxDBDataset1 is added after it.
        QCOMPARE(read.dataSetNames, QStringList({ "Etiq", "frxDBDataset1" }));
        // Rewriting PropData leaves its Variables list still empty.
        QCOMPARE(PropData::readReportLists(old.root.value(u"PropData")).variables.size(), 0);
        QCOMPARE(objectNamed(read, "BarCode1")->dataField, QStringLiteral("kod"));
        // A bar code bound to a field gets an expression in angle brackets, while a text field
        // gets square brackets.
        QCOMPARE(
            objectNamed(read, "BarCode1")->expression, QStringLiteral("<frxDBDataset1.\"kod\">"));
        // A field name containing a double quote is refused.
        QVERIFY(!TemplateEdits::bindToField(old, "BarCode1", "k\"od"));
    }
};

// QTEST_MAIN supplies main(). The .moc include that follows is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestTemplateEdits)
#include "tst_templateedits.moc"
