#include "fontresolver.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QtTest>

// Templates name Windows fonts; where they are missing a font with the same metrics prints.
class TestFontResolver : public QObject
{
    Q_OBJECT
private slots:
    void substitutes_data();
    void substitutes();
    void sizeAndStyleOnTheDevice();
};

void TestFontResolver::substitutes_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("printed");
    const bool hasArial = QFontDatabase::hasFamily("Arial");
    QTest::newRow("Arial") << "Arial" << (hasArial ? "Arial" : "Liberation Sans");
    QTest::newRow("arial in lower case") << "arial" << (hasArial ? "Arial" : "Liberation Sans");
    QTest::newRow("Times New Roman")
        << "times New Roman"
        << (QFontDatabase::hasFamily("Times New Roman") ? "Times New Roman" : "Liberation Serif");
    QTest::newRow("Courier New") << "Courier New"
                                 << (QFontDatabase::hasFamily("Courier New") ? "Courier New"
                                                                             : "Liberation Mono");
    QTest::newRow("installed font stays") << "DejaVu Sans"
                                          << "DejaVu Sans";
    QTest::newRow("unknown font") << "Anonymous Pro Xyz"
                                  << "Liberation Sans";
}

void TestFontResolver::substitutes()
{
    QFETCH(QString, named);
    QFETCH(QString, printed);
    QCOMPARE(FontResolver::family(named), printed);
    // And the font system really gives that family.
    QImage image(10, 10, QImage::Format_RGB32);
    const QFont font = FontResolver::font(FontSpec { named, 13, 0, Qt::black }, 13, &image);
    QCOMPARE(QFontInfo(font).family(), printed);
}

void TestFontResolver::sizeAndStyleOnTheDevice()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(11811);
    const QFont font = FontResolver::font(
        FontSpec { "Arial", 13, 1 | 2 | 4, Qt::black }, 13 * 300.0 / 96, &image);
    QVERIFY(qAbs(font.pointSizeF() - 9.75) < 0.01);
    QVERIFY(font.bold() && font.italic() && font.underline() && !font.strikeOut());
}

QTEST_MAIN(TestFontResolver)
#include "tst_fontresolver.moc"
