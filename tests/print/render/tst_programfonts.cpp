#include "fontresolver.h"
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>

// The fonts the program brings in its "fonts" folder stand in for the Windows fonts a template
// names, before the system's substitutes, and print in their own faces: regular text in the
// regular face and bold text in the bold one.
class TestProgramFonts : public QObject
{
    Q_OBJECT

    ProgramFolder m_program;

private slots:
    void initTestCase()
    {
        // The metric-compatible fonts the Windows program ships (Debian's fonts-croscore, which
        // the Windows build unpacks).
        const QDir croscore(qEnvironmentVariable(
            "LEMMIK_TEST_FONTS", QStringLiteral("/usr/share/fonts/truetype/croscore")));
        if (!croscore.exists(QStringLiteral("Arimo-Regular.ttf")))
            QSKIP("No Arimo, Tinos and Cousine to ship (fonts-croscore)");
        QVERIFY(QDir().mkpath(m_program.file(QStringLiteral("fonts"))));
        for (const char *file :
            { "Arimo-Regular.ttf", "Arimo-Bold.ttf", "Tinos-Regular.ttf", "Cousine-Regular.ttf" })
            QVERIFY(QFile::copy(croscore.filePath(QLatin1String(file)),
                m_program.file(QStringLiteral("fonts/") + QLatin1String(file))));
        m_program.write(QStringLiteral("fonts/readme.txt"), "not a font");

        QStringList added = FontResolver::addProgramFonts(m_program.file(QStringLiteral("fonts")));
        added.sort();
        QCOMPARE(added, (QStringList { "Arimo", "Cousine", "Tinos" }));
    }

    void standInForMissingWindowsFonts_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("printed");
        QTest::newRow("Arial") << "Arial"
                               << "Arimo";
        QTest::newRow("Times New Roman") << "Times New Roman"
                                         << "Tinos";
        QTest::newRow("Courier New") << "Courier New"
                                     << "Cousine";
        QTest::newRow("unknown") << "Anonymous Pro Xyz"
                                 << "Arimo";
        QTest::newRow("installed font stays") << "DejaVu Sans"
                                              << "DejaVu Sans";
    }
    void standInForMissingWindowsFonts()
    {
        QFETCH(QString, named);
        QFETCH(QString, printed);
        if (named != printed && QFontDatabase::hasFamily(named))
            QSKIP("The system has the font itself");
        QCOMPARE(FontResolver::family(named), printed);
    }

    // Both faces land in the PDF: a system that offers one face for both would embed one.
    void regularAndBoldPrintInTheirFaces()
    {
        const QString pdf = m_program.file(QStringLiteral("faces.pdf"));
        {
            QPdfWriter writer(pdf);
            QPainter painter(&writer);
            for (const int style : { 0, 1 }) {
                painter.setFont(
                    FontResolver::font(FontSpec { "Arial", 10, style, Qt::black }, 120, &writer));
                painter.drawText(QPointF(200, 400 + 400 * style), QStringLiteral("Mléko 24,90"));
            }
        }
        const QString bytes = QString::fromLatin1(m_program.read(QStringLiteral("faces.pdf")));
        QStringList embedded;
        static const QRegularExpression baseFont(QStringLiteral("/BaseFont /([A-Za-z+-]+)"));
        for (auto it = baseFont.globalMatch(bytes); it.hasNext();) {
            const QString name = it.next().captured(1).section(QLatin1Char('+'), -1);
            if (!embedded.contains(name))
                embedded << name;
        }
        embedded.sort();
        QCOMPARE(embedded, (QStringList { "Arimo", "Arimo-Bold" }));
    }
};

QTEST_MAIN(TestProgramFonts)
#include "tst_programfonts.moc"
