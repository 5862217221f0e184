#include "barcodepainter.h"
#include "zbarscan.h"

#include <QPainter>
#include <QtTest>

namespace {

// Paints one bar code at 300 dpi with white space around it, as on a label.
QImage printed(
    const QString &barType, const QString &data, bool twoDimensional = false, double zoom = 2)
{
    QImage image(1600, 700, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    ReportObject o;
    o.kind = twoDimensional ? ObjectKind::Barcode2D : ObjectKind::Barcode;
    o.barType = barType;
    o.zoom = zoom;
    o.showText = !twoDimensional;
    o.font.heightPx = 12;
    QPainter painter(&image);
    const double unit = 300.0 / 96;
    BarcodePainter::paint(painter, QRectF(150, 100, 1300, 500), o, data, { unit, true });
    return image;
}

int redPixels(const QImage &image)
{
    int red = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 100 ? 1 : 0;
        }
    return red;
}

} // namespace

class TestBarcodePainter : public QObject
{
    Q_OBJECT
private slots:
    void printedCodesScanBack_data();
    void printedCodesScanBack();
    void modulesAtZoomOne_data();
    void modulesAtZoomOne();
    void dataTheCodeCannotTakeShowsTheReason_data();
    void dataTheCodeCannotTakeShowsTheReason();
    void modulesAreWholeDotsOnImages();
};

void TestBarcodePainter::printedCodesScanBack_data()
{
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("scanned");
    QTest::newRow("EAN-13, check digit computed") << "bcCodeEAN13"
                                                  << "590123412345"
                                                  << "EAN-13:5901234123457";
    QTest::newRow("EAN-13, check digit given") << "bcCodeEAN13"
                                               << "8590001000007"
                                               << "EAN-13:8590001000007";
    QTest::newRow("EAN-8, check digit computed") << "bcCodeEAN8"
                                                 << "9638507"
                                                 << "EAN-8:96385074";
    QTest::newRow("EAN-8, check digit given") << "bcCodeEAN8"
                                              << "96385074"
                                              << "EAN-8:96385074";
    QTest::newRow("UPC-A") << "bcCodeUPC_A"
                           << "03600029145"
                           << "UPC-A:036000291452";
    QTest::newRow("Code 128 automatic") << "bcCode128"
                                        << "ABC-123 abc"
                                        << "CODE-128:ABC-123 abc";
    QTest::newRow("Code 128 C") << "bcCode128C"
                                << "12345678"
                                << "CODE-128:12345678";
    QTest::newRow("Code 39") << "bcCode39"
                             << "LEMMIK-42"
                             << "CODE-39:LEMMIK-42";
    QTest::newRow("interleaved 2 of 5") << "bcCode_2_5_interleaved"
                                        << "12345678"
                                        << "I2/5:12345678";
    QTest::newRow("ITF-14") << "bcCodeITF14"
                            << "1234567890123"
                            << "I2/5:12345678901231";
    QTest::newRow("QR") << "bcCodeQR"
                        << "Jogurt bílý 12,50 Kč"
                        << "QR-Code:Jogurt bílý 12,50 Kč";
}

void TestBarcodePainter::printedCodesScanBack()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(QString, scanned);
    const QImage image = printed(barType, data, barType == "bcCodeQR");
    QCOMPARE(scanBarcodes(image), QStringList { scanned });
}

void TestBarcodePainter::modulesAtZoomOne_data()
{
    // Stored widths at Zoom 1 of the format's design-time samples: one module is one pixel.
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("modules");
    QTest::newRow("Code 128 C") << "bcCode128C"
                                << "12345678" << 79;
    QTest::newRow("Code 128 C, 36 digits") << "bcCode128C" << QString(36, '1') << 233;
    QTest::newRow("Code 128 B") << "bcCode128B"
                                << "12345678" << 123;
    QTest::newRow("Code 39") << "bcCode39"
                             << "12345678" << 129;
    QTest::newRow("Code 93") << "bcCode93"
                             << "12345678" << 109;
    QTest::newRow("EAN-13") << "bcCodeEAN13"
                            << "1234567890128" << 95;
    QTest::newRow("EAN-8") << "bcCodeEAN8"
                           << "12345670" << 67;
    QTest::newRow("UPC-A") << "bcCodeUPC_A"
                           << "123456789012" << 95;
    QTest::newRow("UPC-E") << "bcCodeUPC_E0"
                           << "01234565" << 51;
    QTest::newRow("UPC add-on 2") << "bcCodeUPC_Supp2"
                                  << "12" << 20;
    QTest::newRow("UPC add-on 5") << "bcCodeUPC_Supp5"
                                  << "12345" << 47;
    QTest::newRow("QR version 1") << "bcCodeQR"
                                  << "12345678" << 21;
}

void TestBarcodePainter::modulesAtZoomOne()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(int, modules);
    QString error;
    QCOMPARE(BarcodePainter::moduleWidth(barType, data, &error), modules);
    QVERIFY(error.isEmpty());
}

void TestBarcodePainter::dataTheCodeCannotTakeShowsTheReason_data()
{
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("reason");
    QTest::newRow("EAN-13 wrong check digit") << "bcCodeEAN13"
                                              << "1234567890123"
                                              << "check digit";
    QTest::newRow("EAN-13 letters") << "bcCodeEAN13"
                                    << "12345ABC"
                                    << "Invalid character";
    QTest::newRow("EAN-8 too long") << "bcCodeEAN8"
                                    << "123456789"
                                    << "";
    QTest::newRow("Code 128 beyond Latin-1") << "bcCode128"
                                             << "Šunka"
                                             << "nelze tímto kódem zapsat";
    QTest::newRow("ITF-14 too long") << "bcCodeITF14"
                                     << "123456789012345"
                                     << "";
    QTest::newRow("EAN-13 with a wrong check digit") << "bcCodeEAN13"
                                                     << "8594001234567"
                                                     << "chybná kontrolní číslice";
    QTest::newRow("unknown type") << "bcCodeFancy"
                                  << "1"
                                  << "neznámý typ";
}

void TestBarcodePainter::dataTheCodeCannotTakeShowsTheReason()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(QString, reason);
    QImage image(800, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    ReportObject o;
    o.kind = ObjectKind::Barcode;
    o.barType = barType;
    QPainter painter(&image);
    const QString error
        = BarcodePainter::paint(painter, QRectF(50, 50, 700, 200), o, data, { 3, true });
    painter.end();
    QVERIFY2(!error.isEmpty(), "no error for data the code cannot take");
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(redPixels(image) > 50); // the reason is printed in the box, in red
    QVERIFY(scanBarcodes(image).isEmpty());
}

void TestBarcodePainter::modulesAreWholeDotsOnImages()
{
    // 0.33 mm modules at 203 dpi are 2.64 dots: every bar must be a whole number of dots wide,
    // the same for every module, or scanners read a 20 % error.
    QImage image(1000, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    ReportObject o;
    o.kind = ObjectKind::Barcode;
    o.barType = "bcCodeEAN13";
    o.showText = false;
    o.zoom = 0.33 * 96 / 25.4;
    QPainter painter(&image);
    BarcodePainter::paint(
        painter, QRectF(20.3, 10, 900, 150), o, "8590001000007", { 203.0 / 96, true });
    painter.end();
    // Run lengths along a line through the bars are multiples of the narrowest run.
    QList<int> runs;
    int run = 1;
    for (int x = 1; x < image.width(); ++x) {
        if ((qGray(image.pixel(x, 50)) < 128) == (qGray(image.pixel(x - 1, 50)) < 128)) {
            ++run;
        } else {
            runs << run;
            run = 1;
        }
    }
    runs.removeFirst(); // white before the code
    QVERIFY(runs.size() > 50);
    const int narrow = *std::min_element(runs.begin(), runs.end() - 1);
    QCOMPARE(narrow, 3); // 2.64 dots rounded to whole dots
    for (int i = 0; i + 1 < runs.size(); ++i)
        QCOMPARE(runs[i] % narrow, 0);
    QCOMPARE(scanBarcodes(image), QStringList { "EAN-13:8590001000007" });
}

QTEST_MAIN(TestBarcodePainter)
#include "tst_barcodepainter.moc"
