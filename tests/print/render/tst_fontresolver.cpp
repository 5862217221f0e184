#include "fontresolver.h"
#include "measuredfont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QtTest>

#include <thread>
#include <vector>

// Templates name Windows fonts; where they are missing a font with the same metrics prints.
class TestFontResolver : public QObject
{
    Q_OBJECT
private slots:
    void substitutes_data();
    void substitutes();
    void sizeAndStyleOnTheDevice();
    void keptFontsMeasureAsNewOnes();
    void fontOutlivesTheKeptSet();
    void paintingThreadsFindTheSameFonts();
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
            const MeasuredFont::Handle kept
                = MeasuredFont::of(c.fontSpec, c.pixels, c.spacing, c.device);
            QCOMPARE(kept->font().bold(), made.bold());
            QCOMPARE(kept->font().family(), made.family());
            QCOMPARE(kept->metrics().height(), fresh.height());
            for (const QString &text : texts) // exactly: text is placed by these widths
                QVERIFY2(kept->width(text) == fresh.horizontalAdvance(text), qPrintable(text));
        }
    }
    // More texts than a font keeps widths of: measured right before and after it starts again.
    const MeasuredFont::Handle kept = MeasuredFont::of(regular, 150, 0, &fine);
    const QFontMetricsF fresh(FontResolver::font(regular, 150, &fine), &fine);
    for (int i = 0; i < 1200; ++i) {
        const QString text = QString::number(i * 7919);
        QVERIFY2(kept->width(text) == fresh.horizontalAdvance(text), qPrintable(text));
    }
}

// A font asked for first stays whole while a sheet asks for more fonts than the thread keeps.
void TestFontResolver::fontOutlivesTheKeptSet()
{
    QImage device(10, 10, QImage::Format_RGB32);
    const FontSpec first { QStringLiteral("Arial"), 13, 1, Qt::black };
    const MeasuredFont::Handle held = MeasuredFont::of(first, 40, 0, &device);
    for (int size = 1; size <= 100; ++size)
        MeasuredFont::of(FontSpec { QStringLiteral("Arial"), 13, 0, Qt::black }, size, 0, &device);
    const QFontMetricsF fresh(FontResolver::font(first, 40, &device), &device);
    QVERIFY(held->font().bold());
    QCOMPARE(held->width(QStringLiteral("Jogurt bílý")),
        fresh.horizontalAdvance(QStringLiteral("Jogurt bílý")));
}

// Page images are painted on several threads at once: each finds the same substitutes and
// measures the same widths as the window's thread does.
void TestFontResolver::paintingThreadsFindTheSameFonts()
{
    const QStringList named = { QStringLiteral("Tahoma"), QStringLiteral("Verdana"),
        QStringLiteral("Courier New"), QStringLiteral("Times"), QStringLiteral("Roboto"),
        QStringLiteral("Nikde Neni 1"), QStringLiteral("Nikde Neni 2"), QStringLiteral("Arial") };
    QImage device(10, 10, QImage::Format_RGB32);
    const QString text = QStringLiteral("Máslo 250 g");
    std::vector<QStringList> families(4);
    std::vector<std::vector<double>> widths(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < families.size(); ++t) {
        threads.emplace_back([&, t] {
            // Each thread starts at another name, so that they look up new names at once.
            for (qsizetype i = 0; i < named.size(); ++i) {
                const QString &name = named[(i + qsizetype(t) * 2) % named.size()];
                families[t].append(name + u'=' + FontResolver::family(name));
                widths[t].push_back(
                    MeasuredFont::of(FontSpec { name, 13, 0, Qt::black }, 20, 0, &device)
                        ->width(text));
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (size_t t = 0; t < families.size(); ++t) {
        for (qsizetype i = 0; i < named.size(); ++i) {
            const QString &name = named[(i + qsizetype(t) * 2) % named.size()];
            QCOMPARE(families[t][i], name + u'=' + FontResolver::family(name));
            const QFontMetricsF fresh(
                FontResolver::font(FontSpec { name, 13, 0, Qt::black }, 20, &device), &device);
            QCOMPARE(widths[t][size_t(i)], fresh.horizontalAdvance(text));
        }
    }
}

#include "tst_fontresolver.moc"
