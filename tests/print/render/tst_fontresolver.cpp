#include "fontresolver.h"
#include "measuredfont.h"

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
    void keptFontsMeasureAsNewOnes();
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

// Painting keeps fonts and the widths of texts measured in them: a font asked for again, or one
// that differs from a kept one in a single property, measures as a font made anew.
void TestFontResolver::keptFontsMeasureAsNewOnes()
{
    QImage fine(10, 10, QImage::Format_RGB32), coarse(10, 10, QImage::Format_RGB32);
    fine.setDotsPerMeterX(47244); // 1200 dpi
    fine.setDotsPerMeterY(47244);
    coarse.setDotsPerMeterX(3780); // 96 dpi
    coarse.setDotsPerMeterY(3780);
    FontSpec regular;
    FontSpec bold = regular;
    bold.style = 1;
    FontSpec serif = regular;
    serif.family = QStringLiteral("Times New Roman");
    struct Case
    {
        FontSpec fontSpec;
        double pixels;
        double spacing;
        const QImage *device;
    };
    FontSpec lato = regular; // digits of different widths
    lato.family = QStringLiteral("Lato");
    const Case cases[] = { { regular, 150, 0, &fine }, { bold, 150, 0, &fine },
        { serif, 150, 0, &fine }, { regular, 151, 0, &fine }, { regular, 150, 20, &fine },
        { regular, 150, 0, &coarse }, { regular, 150, 0, &fine }, { lato, 150, 0, &fine },
        { lato, 150, 7, &coarse } };
    const QStringList texts = { QStringLiteral("Jogurt bílý 150 g"), QStringLiteral("590001"),
        QStringLiteral("WWW iii"), QStringLiteral("8590000100005"), QStringLiteral("1"),
        QStringLiteral("11711"), QStringLiteral("0123456789") };
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            QFont made = FontResolver::font(c.fontSpec, c.pixels, c.device);
            if (c.spacing != 0)
                made.setLetterSpacing(QFont::AbsoluteSpacing, c.spacing);
            const QFontMetricsF fresh(made, c.device);
            const MeasuredFont &kept = MeasuredFont::of(c.fontSpec, c.pixels, c.spacing, c.device);
            QCOMPARE(kept.font().bold(), made.bold());
            QCOMPARE(kept.font().family(), made.family());
            QCOMPARE(kept.metrics().height(), fresh.height());
            for (const QString &text : texts) // exactly: text is placed by these widths
                QVERIFY2(kept.width(text) == fresh.horizontalAdvance(text), qPrintable(text));
        }
    }
    // More texts than a font keeps widths of: measured right before and after it starts again.
    const MeasuredFont &kept = MeasuredFont::of(regular, 150, 0, &fine);
    const QFontMetricsF fresh(FontResolver::font(regular, 150, &fine), &fine);
    for (int i = 0; i < 1200; ++i) {
        const QString text = QString::number(i * 7919);
        QVERIFY2(kept.width(text) == fresh.horizontalAdvance(text), qPrintable(text));
    }
}

#include "tst_fontresolver.moc"
