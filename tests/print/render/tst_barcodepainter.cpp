#include "barcodeencoder.h"
#include "barcodepainter.h"
#include "barcodetype.h"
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
    BarcodePainter().paint(painter, QRectF(150, 100, 1300, 500), o, data, { unit, true });
    return image;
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
    void scansAtEveryModuleSizeFromAboutTwoDots_data();
    void scansAtEveryModuleSizeFromAboutTwoDots();
    void symbolKeepsItsDesignedWidthOnDotGrids_data();
    void symbolKeepsItsDesignedWidthOnDotGrids();
    void checkDigitAsTheTemplateSays_data();
    void checkDigitAsTheTemplateSays();
    void namedCode128SubsetIsPrinted_data();
    void namedCode128SubsetIsPrinted();
    void eanBarsStandInTheMiddleOfTheObject();
    void digitsBesideTheBarsStayInTheObject_data();
    void digitsBesideTheBarsStayInTheObject();
    void eanEncodesAsTheGeneralEncoder();
};

namespace {

// Data for every type the program offers, and what zbar reads from the printed code; empty
// where zbar reads no code of that kind. A type added to the table without data here fails.
struct Sample
{
    const char *barType;
    const char *data;
    const char *scanned;
};
const Sample samples[] = {
    { "bcCodeEAN13", "590123412345", "EAN-13:5901234123457" }, // check digit computed
    { "bcCodeEAN13", "8590001000007", "EAN-13:8590001000007" }, // check digit given
    { "bcCodeEAN8", "9638507", "EAN-8:96385074" },
    { "bcCodeEAN8", "96385074", "EAN-8:96385074" },
    { "bcCodeUPC_A", "03600029145", "UPC-A:036000291452" },
    { "bcCodeUPC_E0", "0123456", "UPC-E:01234565" },
    { "bcCodeUPC_E1", "1123456", "" }, // zbar reads no UPC-E of number system 1
    { "bcCodeUPC_Supp2", "12", "" },
    { "bcCodeUPC_Supp5", "12345", "" },
    { "bcCode128", "ABC-123 abc", "CODE-128:ABC-123 abc" },
    { "bcCode128A", "LEMMIK-42", "CODE-128:LEMMIK-42" },
    { "bcCode128B", "Lemmik-42 b", "CODE-128:Lemmik-42 b" },
    { "bcCode128C", "12345678", "CODE-128:12345678" },
    // Application identifiers without parentheses print as plain Code 128 after FNC1.
    { "bcCodeEAN128A", "0112345678901231", "CODE-128:0112345678901231" },
    { "bcCodeEAN128B", "0112345678901231", "CODE-128:0112345678901231" },
    { "bcCodeEAN128C", "0112345678901231", "CODE-128:0112345678901231" },
    { "bcGS1Code128", "(01)12345678901231", "CODE-128:0112345678901231" },
    { "bcCode39", "LEMMIK-42", "CODE-39:LEMMIK-42" },
    // Lower case letters are "+" and the capital in full ASCII Code 39, which zbar shows as such.
    { "bcCode39Extended", "Lemmik-42", "CODE-39:L+E+M+M+I+K-42" },
    { "bcCode93", "LEMMIK-42", "CODE-93:LEMMIK-42" },
    { "bcCode93Extended", "Lemmik-42", "CODE-93:Lemmik-42" },
    { "bcCode_2_5_interleaved", "12345678", "I2/5:12345678" },
    { "bcCodeITF14", "1234567890123", "I2/5:12345678901231" },
    { "bcCode_2_5_industrial", "12345678", "" },
    { "bcCode_2_5_matrix", "12345678", "" },
    { "bcCodeCodabar", "A40156B", "Codabar:A40156B" },
    { "bcCodeMSI", "12345678", "" },
    { "bcCodePostNet", "12345", "" },
    { "bcCodeQR", "Jogurt bílý 12,50 Kč", "QR-Code:Jogurt bílý 12,50 Kč" },
    { "bcCodeDataMatrix", "Jogurt bílý 12,50 Kč", "" },
    { "bcCodePDF417", "Jogurt bílý 12,50 Kč", "" },
    { "bcCodeAztec", "Jogurt bílý 12,50 Kč", "" },
};

// Whether any red shows: the reason a code cannot be made is printed in red.
bool hasRedInk(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100)
                return true;
        }
    return false;
}

int darkPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
    return dark;
}

} // namespace

void TestBarcodePainter::printedCodesScanBack_data()
{
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("scanned");
    for (const BarcodeType &type : BarcodeTypes::all()) {
        const QString barType = type.barType.toString();
        bool sampled = false;
        for (const Sample &sample : samples) {
            if (barType != QLatin1String(sample.barType))
                continue;
            sampled = true;
            QTest::addRow("%s %s", sample.barType, sample.data)
                << barType << QString::fromUtf8(sample.data) << QString::fromUtf8(sample.scanned);
        }
        if (!sampled) // fails in the test, naming the type
            QTest::addRow("%s", qPrintable(barType)) << barType << QString() << QString();
    }
}

// Every type the designer offers encodes its sample, paints it in black without an error marker,
// and reads back as the data where zbar reads that kind of code.
void TestBarcodePainter::printedCodesScanBack()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(QString, scanned);
    QVERIFY2(!data.isEmpty(), "no sample data for this bar-code type");
    QString error;
    QVERIFY2(BarcodePainter::moduleWidth(barType, data, &error) > 0, qPrintable(error));
    const QImage image = printed(barType, data, BarcodeTypes::find(barType)->twoDimensional);
    QVERIFY(!hasRedInk(image));
    QVERIFY2(darkPixels(image) > 2000, qPrintable(QString::number(darkPixels(image))));
    if (!scanned.isEmpty())
        QCOMPARE(scanBarcodes(image), QStringList { scanned });
}

void TestBarcodePainter::modulesAtZoomOne_data()
{
    // Stored widths at Zoom 1 of the format's design-time samples: one module is one pixel.
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("modules");
    QTest::addColumn<double>("wideBarRatio");
    QTest::newRow("Code 128 C") << "bcCode128C"
                                << "12345678" << 79 << 2.0;
    // Digits in the named subset, not packed in pairs as the automatic choice does.
    QTest::newRow("Code 128 A") << "bcCode128A"
                                << "12345678" << 123 << 2.0;
    // FNC1 before data without "(AI)".
    QTest::newRow("GS1-128 C, plain data") << "bcCodeEAN128C"
                                           << "12345678" << 90 << 2.0;
    QTest::newRow("GS1-128 A, plain data") << "bcCodeEAN128A"
                                           << "12345678" << 134 << 2.0;
    QTest::newRow("GS1-128 B, plain data") << "bcCodeEAN128B"
                                           << "12345678" << 134 << 2.0;
    QTest::newRow("interleaved 2 of 5") << "bcCode_2_5_interleaved"
                                        << "12345678" << 64 << 2.0;
    QTest::newRow("interleaved 2 of 5, ratio 3") << "bcCode_2_5_interleaved"
                                                 << "12345678" << 81 << 3.0;
    QTest::newRow("Code 39, ratio 3") << "bcCode39"
                                      << "12345678" << 159 << 3.0;
    // A narrow space follows the last bar.
    QTest::newRow("industrial 2 of 5") << "bcCode_2_5_industrial"
                                       << "12345678" << 112 << 2.0;
    // A narrow space follows the last bar.
    QTest::newRow("industrial 2 of 5") << "bcCode_2_5_industrial"
                                       << "12345678" << 112 << 2.0;
    QTest::newRow("Codabar") << "bcCodeCodabar"
                             << "12345678" << 101 << 2.0;
    QTest::newRow("Code 128 C, 36 digits") << "bcCode128C" << QString(36, '1') << 233 << 2.0;
    QTest::newRow("Code 128 B") << "bcCode128B"
                                << "12345678" << 123 << 2.0;
    QTest::newRow("Code 39") << "bcCode39"
                             << "12345678" << 129 << 2.0;
    QTest::newRow("Code 93") << "bcCode93"
                             << "12345678" << 109 << 2.0;
    QTest::newRow("EAN-13") << "bcCodeEAN13"
                            << "1234567890128" << 95 << 2.0;
    QTest::newRow("EAN-8") << "bcCodeEAN8"
                           << "12345670" << 67 << 2.0;
    QTest::newRow("UPC-A") << "bcCodeUPC_A"
                           << "123456789012" << 95 << 2.0;
    QTest::newRow("UPC-E") << "bcCodeUPC_E0"
                           << "01234565" << 51 << 2.0;
    QTest::newRow("UPC add-on 2") << "bcCodeUPC_Supp2"
                                  << "12" << 20 << 2.0;
    QTest::newRow("UPC add-on 5") << "bcCodeUPC_Supp5"
                                  << "12345" << 47 << 2.0;
    QTest::newRow("QR version 1") << "bcCodeQR"
                                  << "12345678" << 21 << 2.0;
}

void TestBarcodePainter::modulesAtZoomOne()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(int, modules);
    QFETCH(double, wideBarRatio);
    QString error;
    QCOMPARE(BarcodePainter::moduleWidth(barType, data, &error, wideBarRatio), modules);
    QVERIFY(error.isEmpty());
}

void TestBarcodePainter::dataTheCodeCannotTakeShowsTheReason_data()
{
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QSizeF>("box"); // device pixels at 3 per template pixel
    const QSizeF large(700, 200);
    // A shelf label's EAN-13, 33 × 12 mm.
    const QSizeF shelf(374, 136);
    QTest::newRow("EAN-13 wrong check digit")
        << "bcCodeEAN13"
        << "1234567890123"
        << "Čárový kód: kontrolní číslice je 3, správně má být 8" << large;
    QTest::newRow("EAN-13 wrong check digit, on a shelf label")
        << "bcCodeEAN13"
        << "8594001234567"
        << "Čárový kód: kontrolní číslice je 7, správně má být 1" << shelf;
    QTest::newRow("EAN-13 letters")
        << "bcCodeEAN13"
        << "12345ABC"
        << "Čárový kód: znak „A“ sem nepatří, kód má jen číslice" << shelf;
    QTest::newRow("EAN-8 too long")
        << "bcCodeEAN8"
        << "123456789"
        << "Čárový kód: data jsou pro tento druh kódu příliš dlouhá" << large;
    QTest::newRow("Code 128 beyond Latin-1")
        << "bcCode128"
        << "Šunka"
        << "Čárový kód: znak „Š“ nelze tímto druhem kódu zapsat" << large;
    QTest::newRow("ITF-14 too long")
        << "bcCodeITF14"
        << "123456789012345"
        << "Čárový kód: data jsou pro tento druh kódu příliš dlouhá" << large;
    QTest::newRow("unknown type") << "bcCodeFancy"
                                  << "1"
                                  << "Čárový kód: neznámý druh kódu bcCodeFancy" << shelf;
}

// The reason, in the program's words (no numbered English detail of the encoder), stands in the
// object's box whole: in red, inside the box.
void TestBarcodePainter::dataTheCodeCannotTakeShowsTheReason()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(QString, reason);
    QFETCH(QSizeF, box);
    QImage image(800, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    ReportObject o;
    o.kind = ObjectKind::Barcode;
    o.barType = barType;
    const QRectF place(QPointF(50, 50), box);
    QPainter painter(&image);
    const QString error = BarcodePainter().paint(painter, place, o, data, { 3, true });
    painter.end();
    QCOMPARE(error, reason);
    QVERIFY(scanBarcodes(image).isEmpty());
    // Red ink: the frame and, well inside it, the text.
    QRect ink;
    int inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100) {
                ink |= QRect(x, y, 1, 1);
                inside += place.adjusted(6, 6, -6, -6).contains(x, y) ? 1 : 0;
            }
        }
    QVERIFY2(place.adjusted(-3, -3, 3, 3).contains(QRectF(ink)), qPrintable(error));
    QVERIFY(inside > 100);
}

void TestBarcodePainter::scansAtEveryModuleSizeFromAboutTwoDots_data()
{
    // Modules of a whole number of dots and a fraction: the spare dots must not turn a narrow
    // bar into a wide one (Code 39 at 2.1 dots) or upset the distances between edges.
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QStringList>("scanned");
    QTest::addColumn<double>("smallestModule"); // in dots
    QTest::newRow("Code 128") << "bcCode128" << QStringList { "LEMMIK-7", "ABC-123 abc" }
                              << QStringList { "CODE-128:LEMMIK-7", "CODE-128:ABC-123 abc" } << 1.7;
    QTest::newRow("EAN-13") << "bcCodeEAN13" << QStringList { "859000100000", "590123412345" }
                            << QStringList { "EAN-13:8590001000007", "EAN-13:5901234123457" }
                            << 1.9;
    QTest::newRow("Code 39") << "bcCode39" << QStringList { "LEMMIK-42", "X7Y8Z9" }
                             << QStringList { "CODE-39:LEMMIK-42", "CODE-39:X7Y8Z9" } << 1.9;
}

void TestBarcodePainter::scansAtEveryModuleSizeFromAboutTwoDots()
{
    QFETCH(QString, barType);
    QFETCH(QStringList, data);
    QFETCH(QStringList, scanned);
    QFETCH(double, smallestModule);
    ReportObject o;
    o.kind = ObjectKind::Barcode;
    o.barType = barType;
    o.autoSize = false;
    o.showText = false;
    BarcodePainter barcodes;
    for (qsizetype d = 0; d < data.size(); ++d) {
        QString error;
        const int modules = BarcodePainter::moduleWidth(barType, data[d], &error);
        for (double module = smallestModule; module < 4.05; module += 0.1) {
            for (double offset : { 0.0, 0.3, 0.55, 0.8 }) {
                QImage image(int(module * modules) + 80, 60, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                barcodes.paint(
                    painter, QRectF(30 + offset, 5, module * modules, 50), o, data[d], { 1, true });
                painter.end();
                QVERIFY2(scanBarcodes(image) == QStringList { scanned[d] },
                    qPrintable(QString("%1 at %2 dots a module, %3 off the grid")
                                   .arg(data[d])
                                   .arg(module)
                                   .arg(offset)));
            }
        }
    }
}

void TestBarcodePainter::symbolKeepsItsDesignedWidthOnDotGrids_data()
{
    // Width: the object's stored width (AutoSize off), or modules × Zoom (AutoSize on), in mm.
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<double>("painterScale"); // a zoomed view paints with a scaled painter
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<int>("dpi");
    // 123 modules: at 203 dpi 1.82 dots each, which whole-dot modules printed 15.4 mm wide.
    const QString code128 = "CODE-128:LEMMIK-7";
    for (int dpi : { 203, 300, 600 }) {
        const QByteArray at = " at " + QByteArray::number(dpi);
        QTest::newRow("Code 128 filling 28 mm" + at)
            << "bcCode128"
            << "LEMMIK-7" << false << 28.0 << 0 << 1.0 << code128 << dpi;
        QTest::newRow("Code 128 turned a quarter" + at)
            << "bcCode128"
            << "LEMMIK-7" << false << 28.0 << 90 << 1.0 << code128 << dpi;
        QTest::newRow("Code 128 in a zoomed view" + at)
            << "bcCode128"
            << "LEMMIK-7" << false << 28.0 << 0 << 2.5 << code128 << dpi;
        // The template's EAN-13 is 95 modules; without its digits, which take room of their own
        // beside the bars (digitsBesideTheBarsStayInTheObject), the bars fill the box.
        QTest::newRow("EAN-13 filling 36 mm" + at)
            << "bcCodeEAN13"
            << "859000100000" << false << 36.0 << 0 << 1.0 << "EAN-13:8590001000007" << dpi;
        QTest::newRow("EAN-13 of 0.33 mm modules" + at)
            << "bcCodeEAN13"
            << "8590001000007" << true << 95 * 0.33 << 0 << 1.0 << "EAN-13:8590001000007" << dpi;
        QTest::newRow("interleaved 2 of 5 filling 25 mm" + at)
            << "bcCode_2_5_interleaved"
            << "12345678" << false << 25.0 << 180 << 1.0 << "I2/5:12345678" << dpi;
        QTest::newRow("QR filling 15 mm" + at)
            << "bcCodeQR"
            << "8590001000007" << false << 15.0 << 0 << 1.0 << "QR-Code:8590001000007" << dpi;
    }
}

void TestBarcodePainter::symbolKeepsItsDesignedWidthOnDotGrids()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(bool, autoSize);
    QFETCH(double, widthMm);
    QFETCH(int, rotation);
    QFETCH(double, painterScale);
    QFETCH(QString, scanned);
    QFETCH(int, dpi);
    const bool twoDimensional = barType == "bcCodeQR";
    const double dotsPerMm = dpi / 25.4;
    const double mm = 96 / 25.4; // template pixels

    ReportObject o;
    o.kind = twoDimensional ? ObjectKind::Barcode2D : ObjectKind::Barcode;
    o.barType = barType;
    o.autoSize = autoSize;
    o.showText = !twoDimensional && (autoSize || barType != "bcCodeEAN13");
    o.font.heightPx = 11;
    o.rotation = rotation;
    QString error;
    const int modules = BarcodePainter::moduleWidth(barType, data, &error);
    QVERIFY2(modules > 0, qPrintable(error));
    if (autoSize)
        o.zoom = widthMm * mm / modules;
    // Off the dot grid on purpose: 7.3 mm from the left, 5.1 mm from the top.
    const QSizeF size(widthMm, twoDimensional ? widthMm : 14.0);
    const bool across = rotation == 0 || rotation == 180;
    const QSizeF turned = across ? size : size.transposed();
    QImage image(int((turned.width() + 15) * dotsPerMm), int((turned.height() + 10) * dotsPerMm),
        QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(painterScale, painterScale);
        const double unit = dpi / 96.0 / painterScale; // painter units per template pixel
        const QRectF box(QPointF(7.3 * mm * unit, 5.1 * mm * unit),
            QSizeF(turned.width() * mm * unit, turned.height() * mm * unit));
        QVERIFY(BarcodePainter().paint(painter, box, o, data, { unit, true }).isEmpty());
    }

    // One line through the bars, across them: the dark run from the first bar to the last.
    const double middle = (across ? 5.1 + 0.3 * size.height() : 7.3 + 0.3 * size.height());
    QList<int> runs;
    int first = -1, last = -1;
    const int length = across ? image.width() : image.height();
    bool dark = false;
    for (int i = 0; i < length; ++i) {
        const int line = int(middle * dotsPerMm);
        const QRgb pixel = across ? image.pixel(i, line) : image.pixel(line, i);
        QVERIFY2(qGray(pixel) == 0 || qGray(pixel) == 255, "a bar edge between two dots");
        if ((qGray(pixel) == 0) != dark || i == 0) {
            if (i > 0)
                runs.last() = i - runs.last();
            runs.append(i);
            dark = qGray(pixel) == 0;
        }
        if (dark) {
            last = i;
            first = first < 0 ? i : first;
        }
    }
    const double designed = widthMm * dotsPerMm;
    QVERIFY2(std::abs(last + 1 - first - designed) <= 1,
        qPrintable(QString("%1 dots wide, designed %2").arg(last + 1 - first).arg(designed)));
    if (!twoDimensional) {
        // What a scanner measures reads as a whole number of modules: each bar and space of codes
        // with narrow and wide bars, else each bar with its space (edge to similar edge).
        runs.removeFirst();
        runs.removeLast();
        const bool widths = BarcodeTypes::find(barType)->twoWidths;
        const double module = designed / modules;
        for (int i = 0; i + (widths ? 0 : 1) < runs.size(); ++i) {
            const int measured = widths ? runs[i] : runs[i] + runs[i + 1];
            const double inModules = measured / module;
            QVERIFY2(
                std::round(inModules) >= 1 && std::abs(inModules - std::round(inModules)) < 0.4,
                qPrintable(QString("%1 dots with modules of %2").arg(measured).arg(module)));
        }
    }
    QCOMPARE(scanBarcodes(image), QStringList { scanned });
}

void TestBarcodePainter::checkDigitAsTheTemplateSays_data()
{
    using CheckDigit = ReportObject::CheckDigit;
    QTest::addColumn<CheckDigit>("checkDigit");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("scanned"); // empty: refused, with the reason
    QTest::addColumn<QString>("reason");
    QTest::newRow("computed from 12 digits") << CheckDigit::Compute << "590123412345"
                                             << "EAN-13:5901234123457"
                                             << "";
    QTest::newRow("computed over a wrong one") << CheckDigit::Compute << "5901234123450"
                                               << "EAN-13:5901234123457"
                                               << "";
    QTest::newRow("given and right") << CheckDigit::Given << "5901234123457"
                                     << "EAN-13:5901234123457"
                                     << "";
    QTest::newRow("given and wrong") << CheckDigit::Given << "5901234123450"
                                     << ""
                                     << "kontrolní číslice je 0, správně má být 7";
    QTest::newRow("given but missing") << CheckDigit::Given << "590123412345"
                                       << ""
                                       << "kontrolní číslice chybí";
}

// CalcCheckSum of an EAN-13: computed replaces whatever digit the data hold; given keeps the
// data's digit and refuses a wrong or missing one.
void TestBarcodePainter::checkDigitAsTheTemplateSays()
{
    QFETCH(ReportObject::CheckDigit, checkDigit);
    QFETCH(QString, data);
    QFETCH(QString, scanned);
    QFETCH(QString, reason);
    QImage image(1600, 700, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    ReportObject o;
    o.kind = ObjectKind::Barcode;
    o.barType = QStringLiteral("bcCodeEAN13");
    o.zoom = 2;
    o.checkDigit = checkDigit;
    QPainter painter(&image);
    const QString error = BarcodePainter().paint(
        painter, QRectF(150, 100, 1300, 500), o, data, { 300.0 / 96, true });
    painter.end();
    if (scanned.isEmpty()) {
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(scanBarcodes(image).isEmpty());
    } else {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(scanBarcodes(image), QStringList { scanned });
    }
}

void TestBarcodePainter::eanBarsStandInTheMiddleOfTheObject()
{
    // 95 modules of one pixel in an object 300 pixels wide, aligned left as the template says:
    // the bars stand in the middle, the leading digit before them.
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    ReportObject o;
    o.kind = ObjectKind::Barcode;
    o.barType = "bcCodeEAN13";
    o.zoom = 1;
    o.font.heightPx = 12;
    {
        QPainter painter(&image);
        BarcodePainter().paint(painter, QRectF(50, 10, 300, 80), o, "8590001000007", { 1, true });
    }
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, 30)) < 128) {
            first = first < 0 ? x : first;
            last = x;
        }
    // Within the one dot the bar edges snap by.
    QVERIFY2(qAbs(first - (50 + (300 - 95) / 2.0)) <= 1, qPrintable(QString::number(first)));
    QCOMPARE(last + 1 - first, 95);
    QCOMPARE(scanBarcodes(image), QStringList { "EAN-13:8590001000007" });
}

void TestBarcodePainter::digitsBesideTheBarsStayInTheObject_data()
{
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("scanned");
    QTest::newRow("EAN-13") << "bcCodeEAN13"
                            << "8590001000014"
                            << "EAN-13:8590001000014";
    QTest::newRow("UPC-A") << "bcCodeUPC_A"
                           << "036000291452"
                           << "UPC-A:036000291452";
}

// A code that fills its object's width (AutoSize off, as in the shipped templates) leaves room
// for the digits printed beside its bars: nothing of it stands outside the object.
void TestBarcodePainter::digitsBesideTheBarsStayInTheObject()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(QString, scanned);
    QImage image(1600, 500, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    ReportObject o;
    o.kind = ObjectKind::Barcode;
    o.barType = barType;
    o.autoSize = false;
    o.font.heightPx = 12;
    const QRect place(300, 100, 1000, 300);
    {
        QPainter painter(&image);
        QCOMPARE(BarcodePainter().paint(painter, place, o, data, { 300.0 / 96, true }), QString());
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    QVERIFY2(place.contains(ink),
        qPrintable(QStringLiteral("ink from %1 to %2").arg(ink.left()).arg(ink.right())));
    QVERIFY(ink.width() > place.width() * 0.9); // and the code still fills it
    QCOMPARE(scanBarcodes(image), QStringList { scanned });
}

void TestBarcodePainter::namedCode128SubsetIsPrinted_data()
{
    // The leading elements of the printed symbol (bar, space, … in modules): the named subset's
    // start character, then FNC1 for GS1-128; and the symbol's width in modules.
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("leading");
    QTest::addColumn<int>("modules");
    QTest::newRow("Code 128 A") << "bcCode128A"
                                << "LEMMIK-42"
                                << "211412" << 134;
    QTest::newRow("Code 128 A, digits") << "bcCode128A"
                                        << "12345678"
                                        << "211412" << 123;
    QTest::newRow("Code 128 B") << "bcCode128B"
                                << "12345678"
                                << "211214" << 123;
    QTest::newRow("Code 128 C") << "bcCode128C"
                                << "12345678"
                                << "211232" << 79;
    QTest::newRow("GS1-128 A") << "bcCodeEAN128A"
                               << "12345678"
                               << "211412411131" << 134;
    QTest::newRow("GS1-128 B") << "bcCodeEAN128B"
                               << "12345678"
                               << "211214411131" << 134;
    QTest::newRow("GS1-128 C") << "bcCodeEAN128C"
                               << "12345678"
                               << "211232411131" << 90;
}

void TestBarcodePainter::namedCode128SubsetIsPrinted()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(QString, leading);
    QFETCH(int, modules);
    const QImage image = printed(barType, data);
    // Runs of dark and light pixels across the middle of the bars.
    const int y = 250;
    std::vector<int> runs;
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    QVERIFY(first >= 0);
    bool dark = true;
    int length = 0;
    for (int x = first; x <= last + 1; ++x) {
        const bool isDark = x <= last && qGray(image.pixel(x, y)) < 128;
        if (isDark == dark) {
            ++length;
            continue;
        }
        runs.push_back(length);
        dark = isDark;
        length = 1;
    }
    const double module = double(last - first + 1) / modules;
    QVERIFY2(std::abs(module - 2 * 300.0 / 96) < 0.1, qPrintable(QString::number(module)));
    QString printedLeading;
    for (size_t i = 0; i < size_t(leading.size()) && i < runs.size(); ++i)
        printedLeading += QString::number(qRound(runs[i] / module));
    QCOMPARE(printedLeading, leading);
}

QTEST_MAIN(TestBarcodePainter)
// EAN-13 and EAN-8 have an encoder of their own: for every type that reaches it, every length
// around theirs, right and wrong check digits and each check-digit setting, with and without the
// digits under the bars, it must give the general encoder's bars, texts and size, or leave the
// data to it (errors included).
void TestBarcodePainter::eanEncodesAsTheGeneralEncoder()
{
    using CheckDigit = ReportObject::CheckDigit;
    QRandomGenerator random(13);
    int compared = 0;
    for (const char16_t *barType : { u"bcCodeEAN13", u"bcCodeEAN8", u"bcCodeUPC_Supp5" }) {
        const BarcodeType *type = BarcodeTypes::find(QString::fromUtf16(barType));
        QVERIFY(type);
        for (int length = 6; length <= 14; ++length) {
            for (int sample = 0; sample < 40; ++sample) {
                QString data;
                for (int i = 0; i < length; ++i)
                    data += QChar(u'0' + random.bounded(10));
                if (sample == 1)
                    data[0] = u'0';
                for (CheckDigit check :
                    { CheckDigit::Auto, CheckDigit::Compute, CheckDigit::Given }) {
                    for (bool text : { false, true }) {
                        EncodedBarcode own, general;
                        const QString ownError
                            = BarcodeEncoder::encode(*type, data, text, {}, &own, 2, check);
                        const QString generalError = BarcodeEncoder::encodeGeneral(
                            *type, data, text, {}, &general, 2, check);
                        const QByteArray what = QStringLiteral("%1 %2 text %3 check %4")
                                                    .arg(QString::fromUtf16(barType), data)
                                                    .arg(text)
                                                    .arg(int(check))
                                                    .toUtf8();
                        QVERIFY2(ownError == generalError, what);
                        QVERIFY2(own.bars == general.bars, what);
                        QVERIFY2(own.barsLeft == general.barsLeft, what);
                        QVERIFY2(own.barsRight == general.barsRight, what);
                        QVERIFY2(own.height == general.height, what);
                        QVERIFY2(own.texts.size() == general.texts.size(), what);
                        for (size_t i = 0; i < own.texts.size(); ++i) {
                            QVERIFY2(own.texts[i].text == general.texts[i].text, what);
                            QVERIFY2(own.texts[i].x == general.texts[i].x, what);
                            QVERIFY2(own.texts[i].baseline == general.texts[i].baseline, what);
                            QVERIFY2(own.texts[i].align == general.texts[i].align, what);
                        }
                        compared += generalError.isEmpty();
                    }
                }
            }
        }
    }
    QVERIFY(compared > 1000);
}

#include "tst_barcodepainter.moc"
