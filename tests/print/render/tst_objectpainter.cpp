/*
 * Tests ObjectPainter by drawing single report objects into white images and checking the pixels.
 * Results are checked by scanning barcodes, by counting pixels of a colour, or by measuring the
 * bounding box of dark ink. paint resolves field values through an ExpressionContext holding a
 * table and a row, while paintValue takes the value directly, as the designer canvas does. The
 * cases cover barcode error markers, picture caching by content, objects shown only with
 * setShowUnsupported, the anchoring of auto width, and shrink-to-fit.
 */
#include "memorytable.h"
#include "objectpainter.h"
#include "zbarscan.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

// White background, so any non-white pixel was drawn by the painter.
QImage whitePicture(int width = 400, int height = 200)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Encodes a 4 by 4 single-colour PNG for embedding as imageData; each colour yields different
// bytes.
QByteArray png(const QColor &color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The sample text differs from the value the test expects to scan, so a successful scan proves the
// barcode was drawn from the field.
ReportObject ean13(const QString &dataField)
{
    ReportObject o;
    o.kind = ObjectKind::Barcode;
    o.barType = "bcCodeEAN13";
    o.dataSetName = "frxDBDataset1";
    o.dataField = dataField;
    o.text = "8590001000007"; // the design-time sample
    o.zoom = 2;
    o.width = 190;
    o.height = 80;
    return o;
}

// Visits every pixel and counts those for which like returns true.
int pixelsLike(const QImage &image, const std::function<bool(QColor)> &like)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += like(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// A strong red, used to detect the error marker: red above 150, with green and blue below 100.
bool isRed(QColor c)
{
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}

// Left, right, top and bottom of the dark pixels.
QRect ink(const QImage &image)
{
    // Each dark pixel is united into r as a 1 by 1 rectangle. When no pixel has gray below 128,
    // the result stays an empty QRect.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

// A memo that sets only its size and its font height in pixels, leaving everything else at the
// defaults.
ReportObject memo(double width, double height, double fontPx)
{
    ReportObject o;
    o.kind = ObjectKind::Memo;
    o.width = width;
    o.height = height;
    o.font.heightPx = fontPx;
    return o;
}

} // namespace

class TestObjectPainter : public QObject
{
    Q_OBJECT
private slots:
    void barcodeOfAFieldTheListLacksShowsTheErrorMarker_data();
    void barcodeOfAFieldTheListLacksShowsTheErrorMarker();
    void picturesAreKnownByTheirContent();
    void designerPaintsGivenValuesAtItsZoom();
    void objectsTheEngineCannotPrintShowOnlyInTheDesigner();
    void autoWidthKeepsTheSideItsAlignmentKeeps_data();
    void autoWidthKeepsTheSideItsAlignmentKeeps();
    void shrinkToFitPrintsTheWholeName();
};

void TestObjectPainter::barcodeOfAFieldTheListLacksShowsTheErrorMarker_data()
{
    QTest::addColumn<QString>("dataField");
    QTest::addColumn<QStringList>("scanned");
    QTest::addColumn<bool>("marker");
    // kod holds the 12 digits 590123412345; the scanner reports them with the check digit 7
    // appended. The field ean is not a column, so nothing scans and more than 20 red pixels must
    // appear.
    QTest::newRow("field of the list") << "kod" << QStringList { "EAN-13:5901234123457" } << false;
    QTest::newRow("field the list lacks") << "ean" << QStringList() << true;
}

void TestObjectPainter::barcodeOfAFieldTheListLacksShowsTheErrorMarker()
{
    QFETCH(QString, dataField);
    QFETCH(QStringList, scanned);
    QFETCH(bool, marker);
    MemoryTable list({ "kod", "nazev" });
    list.appendRow({ "590123412345", "Máslo" });
    ExpressionContext context;
    context.data = &list;
    context.row = 0;
    QImage image = whitePicture();
    QPainter painter(&image);
    // The 190 by 80 object at zoom 1.5 becomes 285 by 120 at (100, 40). It ends at x 385 and y
    // 160, inside the 400 by 200 picture.
    ObjectPainter().paint(
        painter, QRectF(100, 40, 190 * 1.5, 80 * 1.5), ean13(dataField), context, { 1.5, true });
    // Painting is ended before the image is read, so everything drawn is in the pixels.
    painter.end();
    QCOMPARE(scanBarcodes(image), scanned);
    QCOMPARE(pixelsLike(image, isRed) > 20, marker);
}

void TestObjectPainter::picturesAreKnownByTheirContent()
{
    // An editor rebuilds its model after every change: a new object may stand at the address of
    // the old one, with another picture.
    QTemporaryDir dir;
    QImage yellow(4, 4, QImage::Format_RGB32);
    yellow.fill(Qt::yellow);
    QVERIFY(yellow.save(dir.filePath("logo.png")));
    ObjectPainter painter;
    painter.setPictureFolder(dir.path());
    std::optional<ReportObject> object;
    const auto colourPainted = [&]() {
        QImage image = whitePicture(40, 40);
        QPainter p(&image);
        painter.paint(p, QRectF(0, 0, 40, 40), *object, ExpressionContext(), { 1, true });
        p.end();
        return image.pixelColor(20, 20);
    };
    const QList<QPair<QColor, QString>> pictures
        = { { Qt::red, QString() }, { Qt::blue, QString() }, { Qt::yellow, "logo.png" } };
    for (const auto &[colour, link] : pictures) {
        // The previous object is destroyed before the new one is built in the same optional
        // storage, which lets the two share an address.
        object.reset();
        object.emplace();
        object->kind = ObjectKind::Picture;
        object->fileLink = link;
        // Red and blue are embedded PNG bytes; yellow has no data and is loaded from logo.png in
        // the picture folder.
        if (link.isEmpty())
            object->imageData = png(colour);
        QCOMPARE(colourPainted(), colour);
        QCOMPARE(colourPainted(), colour); // the second time from the cache
    }
}

void TestObjectPainter::designerPaintsGivenValuesAtItsZoom()
{
    // A canvas paints with a scaled painter and the object's box in template pixels.
    QImage image = whitePicture(700, 320);
    QPainter painter(&image);
    // The boxes are given in template pixels. The barcode's box, 30 to 125 wide, lands at 81 to
    // 337.5 on the device, and the text box, 150 to 240, lands at 405 to 648. Both fit in the
    // 700-wide image.
    painter.scale(2.7, 2.7);
    ObjectPainter objects;
    ReportObject bar = ean13("kod");
    bar.zoom = 1;
    bar.left = 30;
    bar.top = 10;
    objects.paintValue(painter, QRectF(30, 10, 95, 60), bar, "590123412345", { 1, true });
    ReportObject text;
    text.kind = ObjectKind::Memo;
    text.font.color = Qt::blue;
    objects.paintValue(painter, QRectF(150, 20, 90, 30), text, "Máslo", { 1, true });
    painter.end();
    QCOMPARE(scanBarcodes(image), QStringList { "EAN-13:5901234123457" });
    QVERIFY(pixelsLike(image, [](QColor c) { return c.blue() > 150 && c.red() < 100; }) > 100);
}

void TestObjectPainter::objectsTheEngineCannotPrintShowOnlyInTheDesigner()
{
    ReportObject rich;
    rich.kind = ObjectKind::Unsupported;
    rich.className = "TfrxRichView";
    ObjectPainter objects;
    const auto painted = [&]() {
        QImage image = whitePicture(200, 100);
        QPainter painter(&image);
        objects.paint(painter, QRectF(10, 10, 180, 80), rich, ExpressionContext(), { 1, true });
        painter.end();
        return image;
    };
    const auto marked = [](const QImage &image) {
        return pixelsLike(image, [](QColor c) { return c != Qt::white; });
    };
    // By default nothing is drawn for the unsupported object, so no pixel differs from white.
    QCOMPARE(marked(painted()), 0);
    objects.setShowUnsupported(true);
    const QImage designer = painted();
    // A hatched box: its frame and stripes inside, not filled.
    QVERIFY(designer.pixelColor(10, 50) != Qt::white);
    QVERIFY(marked(designer) > 500);
    // Fewer than half of the box's 14,400 pixels are marked, so the box is not filled.
    QVERIFY(marked(designer) < 180 * 80 / 2);
}

void TestObjectPainter::autoWidthKeepsTheSideItsAlignmentKeeps_data()
{
    // A box from x 100 to 300 holds a short text; gaps are 2 px.
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("expected");
    // The text box runs from 100 to 300 with 2 px gaps, so the expected positions are 102, (100 +
    // 300) / 2 = 200 and 298.
    QTest::newRow("left") << int(HAlign::Left) << "left" << 102;
    QTest::newRow("centred") << int(HAlign::Center) << "centre" << 200;
    QTest::newRow("right") << int(HAlign::Right) << "right" << 298;
}

void TestObjectPainter::autoWidthKeepsTheSideItsAlignmentKeeps()
{
    QFETCH(int, align);
    QFETCH(QString, side);
    QFETCH(int, expected);
    ReportObject o = memo(200, 30, 20);
    o.autoWidth = true;
    o.hAlign = HAlign(align);
    QImage image = whitePicture(400, 60);
    {
        QPainter painter(&image);
        ObjectPainter().paintValue(painter, QRectF(100, 10, 200, 30), o, "MMM", { 1.0, true });
    }
    const QRect text = ink(image);
    // QRect::right is inclusive, hence the +1. The centre is the mean of the left edge and that
    // exclusive right edge.
    const int found = side == "left" ? text.left()
        : side == "right"            ? text.right() + 1
                                     : (text.left() + text.right() + 1) / 2;
    QVERIFY2(qAbs(found - expected) <= 3,
        qPrintable(QString("the text's %1 is at %2, not %3").arg(side).arg(found).arg(expected)));
}

void TestObjectPainter::shrinkToFitPrintsTheWholeName()
{
    // The 66-character name of the A5 sign, in its bold 64-pixel font, centred in its box.
    const QString name = "Mléko polotučné trvanlivé 1,5 % tuku, krabice 1 l, balení po 12 ks";
    QCOMPARE(name.size(), 66);
    // The box runs from y 20 to 254.3 in a 280-high image.
    ReportObject o = memo(657.6, 234.3, 64);
    o.font.style = 1;
    o.hAlign = HAlign::Center;
    o.vAlign = VAlign::Center;
    const QRectF box(20, 20, 657.6, 234.3);
    const auto printed = [&](bool shrink) {
        o.shrinkToFit = shrink;
        QImage image = whitePicture(700, 280);
        QPainter painter(&image);
        ObjectPainter().paintValue(painter, box, o, name, { 1.0, true });
        return ink(image);
    };
    // At its designed size the name runs past the box and is cut off at the top and bottom.
    const QRect cut = printed(false);
    // Without shrinking, the ink reaches within 1 px of the top and 2 px of the bottom, where the
    // text is clipped.
    QVERIFY2(cut.top() <= box.top() + 1 && cut.bottom() >= box.bottom() - 2,
        qPrintable(QString("ink from %1 to %2").arg(cut.top()).arg(cut.bottom())));
    // Shrunk, every line stands inside the box, and not much smaller than it had to be.
    const QRect whole = printed(true);
    QVERIFY2(whole.top() > box.top() + 1 && whole.bottom() < box.bottom() - 1,
        qPrintable(QString("ink from %1 to %2").arg(whole.top()).arg(whole.bottom())));
    // The shrunk text must still be taller than 60% of 234.3, about 140.6 px.
    QVERIFY(whole.height() > box.height() * 0.6);
}

QTEST_MAIN(TestObjectPainter)
#include "tst_objectpainter.moc"
