/*
 * Builds small reports in code, prepares them with Preparer against a MemoryTable, and paints the
 * first page at one device unit per template pixel. Each test then checks colours at chosen
 * pixels. The cases cover objects clipped to the paper rather than to their band, drawing of
 * pictures, lines, gradients and ellipses, and a picture loaded from a file named relative to the
 * template.
 */
#include "memorytable.h"
#include "pagepainter.h"
#include "preparer.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A page of 100 x 100 template pixels painted at one device unit per pixel.
QImage paintPage(const Report &report, const DataSource &data)
{
    // The image size is the paper size in pixels rounded to the nearest integer, 100 by 100 for
    // squarePage.
    const PreparedReport prepared = Preparer::prepare(report, data);
    QImage image(int(report.pages[0].paperWidthPx() + 0.5),
        int(report.pages[0].paperHeightPx() + 0.5), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter(prepared).paint(painter, 0, 1.0, true);
    return image;
}

ReportPage squarePage()
{
    ReportPage page;
    // 100 px at 96 per inch is 100 × 25.4 / 96, about 26.46 mm, which converts back to 100 px.
    page.paperWidthMm = page.paperHeightMm = 100 * 25.4 / 96;
    return page;
}

ReportObject object(ObjectKind kind, double left, double top, double width, double height)
{
    ReportObject o;
    o.kind = kind;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    return o;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestPagePainter : public QObject
{
    Q_OBJECT
private slots:
    void objectsReachBeyondTheirBandButNotThePaper();
    void picturesShapesLinesAndGradients();
    void pictureFromAFileBesideTheTemplate();
};

void TestPagePainter::objectsReachBeyondTheirBandButNotThePaper()
{
    Report report;
    ReportPage page = squarePage();
    Band band;
    band.kind = BandKind::MasterData;
    band.dataSetName = "frxDBDataset1";
    // With the 50 px top margin set below, the band starts at y 50. The bar at -30 therefore
    // covers y 20 to 30, and its x range of -10 to 190 is cut to the paper.
    band.height = 20;
    // Above the band's top and wider than the paper.
    ReportObject bar = object(ObjectKind::Shape, -10, -30, 200, 10);
    bar.fill = Qt::red;
    // The transparent frame leaves only the red fill to check.
    bar.frame.color = Qt::transparent;
    band.objects.push_back(bar);
    page.bands.push_back(band);
    page.topMarginMm = 50 * 25.4 / 96;
    report.pages.push_back(page);
    MemoryTable table({ "kod" });
    table.appendRow({ "1" });
    const QImage image = paintPage(report, table);
    QCOMPARE(image.size(), QSize(100, 100));
    QCOMPARE(image.pixelColor(50, 25), QColor(Qt::red)); // 20 px above the band, still printed
    QCOMPARE(image.pixelColor(1, 25), QColor(Qt::red)); // from the paper's left edge
    QCOMPARE(image.pixelColor(99, 25), QColor(Qt::red)); // to its right edge
    // y 35 lies between the bar's bottom at 30 and the band at 50, so it stays white.
    QCOMPARE(image.pixelColor(50, 35), QColor(Qt::white));
}

void TestPagePainter::picturesShapesLinesAndGradients()
{
    Report report;
    ReportPage page = squarePage();
    // Red on the left and blue on the right. In the 40 by 40 box it becomes red for x below 20 and
    // blue up to 40, across rows 0 to 19.
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(255, 0, 0));
    two.setPixel(1, 0, qRgb(0, 0, 255));
    ReportObject picture = object(ObjectKind::Picture, 0, 0, 40, 40);
    picture.imageData = png(two); // kept in its aspect: 40 x 20
    page.objects.push_back(picture);
    ReportObject line = object(ObjectKind::Line, 0, 60, 100, 0);
    line.frame.color = QColor(0, 128, 0);
    line.frame.width = 3;
    page.objects.push_back(line);
    // The gradient runs left to right across x 50 to 100, from black near 52 to white near 97.
    ReportObject gradient = object(ObjectKind::Gradient, 50, 0, 50, 40);
    gradient.beginColor = Qt::black;
    gradient.endColor = Qt::white;
    page.objects.push_back(gradient);
    // The ellipse spans x 20 to 80 and y 70 to 100, with its centre at (50, 85); the point (22,
    // 72) lies outside the curve.
    ReportObject ellipse = object(ObjectKind::Shape, 20, 70, 60, 30);
    ellipse.shape = ReportObject::Ellipse;
    ellipse.fill = Qt::blue;
    page.objects.push_back(ellipse);
    report.pages.push_back(page);
    // An empty table suffices because these objects sit on the page, not in a data band.
    const QImage image = paintPage(report, MemoryTable());

    QCOMPARE(image.pixelColor(5, 10), QColor(Qt::red));
    QCOMPARE(image.pixelColor(35, 10), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(20, 30), QColor(Qt::white)); // below the picture kept in aspect
    QCOMPARE(image.pixelColor(50, 60), QColor(0, 128, 0));
    QVERIFY(qGray(image.pixel(52, 20)) < 40); // the gradient runs from black…
    QVERIFY(qGray(image.pixel(97, 20)) > 215); // …to white
    QCOMPARE(image.pixelColor(50, 85), QColor(Qt::blue)); // the ellipse's middle
    QCOMPARE(image.pixelColor(22, 72), QColor(Qt::white)); // not its corner
}

void TestPagePainter::pictureFromAFileBesideTheTemplate()
{
    QTemporaryDir dir;
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    QVERIFY(green.save(dir.filePath("logo.png")));
    Report report;
    // The relative fileLink is looked up beside this template path. The picture fills 10 to 30, so
    // (20, 20) is its middle.
    report.fileName = dir.filePath("label.fr3");
    ReportPage page = squarePage();
    ReportObject picture = object(ObjectKind::Picture, 10, 10, 20, 20);
    picture.fileLink = "logo.png";
    page.objects.push_back(picture);
    report.pages.push_back(page);
    const QImage image = paintPage(report, MemoryTable());
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::green));
}

QTEST_MAIN(TestPagePainter)
#include "tst_pagepainter.moc"
