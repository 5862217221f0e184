#include "memorytable.h"
#include "pagepainter.h"
#include "preparedpdf.h"
#include "preparer.h"
#include "templatereader.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr double pxToMm = 25.4 / 96;
constexpr double ptToMm = 25.4 / 72;

// Item 2 has a four-line name; the others fit their one line.
MemoryTable items()
{
    MemoryTable table({ "kod", "nazev" });
    table.appendRow({ "1", "krátký" });
    table.appendRow({ "2", "řádek1\nřádek2\nřádek3\nřádek4" });
    table.appendRow({ "3", "třetí" });
    return table;
}

QByteArray memo(const char *name, int left, int top, int width, const QByteArray &text,
    const QByteArray &extra = {})
{
    return QByteArray("<TfrxMemoView Name=\"") + name + "\" Left=\"" + QByteArray::number(left)
        + "\" Top=\"" + QByteArray::number(top) + "\" Width=\"" + QByteArray::number(width)
        + "\" Height=\"20\" Font.Name=\"Arial\" Font.Height=\"-13\" Text=\"" + text + "\" " + extra
        + "/>";
}

// A list band 50 px high: the name stretches; below it one object of each shift mode.
QByteArray itemBand(const QByteArray &bandExtra, const QByteArray &nameExtra = {})
{
    const QByteArray code = "[frxDBDataset1.&#34;kod&#34;]";
    return "<TfrxMasterData Name=\"Item\" Top=\"40\" Width=\"378\" Height=\"50\" "
           "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\" "
        + bandExtra + ">"
        + memo("Name", 0, 0, 200, "[frxDBDataset1.&#34;nazev&#34;]",
            "StretchMode=\"smActualHeight\" " + nameExtra)
        + memo("Below", 0, 30, 60, "pod" + code)
        + memo("Fixed", 70, 30, 60, "pevny" + code, "ShiftMode=\"smDontShift\"")
        + memo("Covered", 140, 25, 60, "kryt" + code, "ShiftMode=\"smWhenOverlapped\"")
        + memo("Beside", 250, 30, 100, "vedle" + code, "ShiftMode=\"smWhenOverlapped\"")
        + "</TfrxMasterData>";
}

QByteArray fr3(const QByteArray &paperHeightMm, const QByteArray &bands)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.9.15">
  <Datasets><item DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/></Datasets>
  <TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight=")"
        + paperHeightMm + R"(" LeftMargin="0" RightMargin="0" TopMargin="0" BottomMargin="0">)"
        + bands + R"(</TfrxReportPage>
</TfrxReport>)";
}

struct Word
{
    int page = -1; // from 0
    double top = 0, bottom = 0, left = 0; // mm from the paper's corner
};

struct Printed
{
    QHash<QString, Word> words;
    QStringList warnings;
    QString pdf;
    int pages = 0;
};

// The template printed over items() to a PDF, and its words read back by poppler.
Printed print(const QByteArray &bytes, const QTemporaryDir &dir)
{
    const Report report = TemplateReader::read(bytes, dir.filePath("stitky.fr3"));
    const MemoryTable table = items();
    const PreparedReport prepared = Preparer::prepare(report, table);
    Printed out;
    out.warnings = prepared.warnings;
    out.pages = prepared.pageCount();
    out.pdf = dir.filePath("stitky.pdf");
    writePreparedPdf(prepared, out.pdf, 600);
    QProcess pdftotext;
    pdftotext.start("pdftotext", { "-bbox", out.pdf, "-" });
    pdftotext.waitForFinished();
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
    int page = -1;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(u"<page")) {
            ++page;
            continue;
        }
        out.words.insert(m.captured(4),
            { page, m.captured(2).toDouble() * ptToMm, m.captured(3).toDouble() * ptToMm,
                m.captured(1).toDouble() * ptToMm });
    }
    return out;
}

Word find(const Printed &printed, const QString &text)
{
    const auto w = printed.words.constFind(text);
    if (w == printed.words.constEnd())
        qWarning() << "not printed:" << text << "printed:" << printed.words.keys();
    return w == printed.words.constEnd() ? Word() : *w;
}

// mm apart, as 0.01 mm can tell
bool near(double a, double b)
{
    return qAbs(a - b) < 0.01;
}

} // namespace

class TestStretching : public QObject
{
    Q_OBJECT
private slots:
    void grownTextPushesWhatFollows();
    void bandsArePlacedByTheirGrownHeight_data();
    void bandsArePlacedByTheirGrownHeight();
    void maxHeightReachesTheGrownBandsBottom();
};

// Item 2's name grows to its four lines; the object below and the next band move down by the
// growth, a smDontShift object stays, smWhenOverlapped moves only what the name reaches into.
void TestStretching::grownTextPushesWhatFollows()
{
    QTemporaryDir dir;
    const Printed printed = print(fr3("100", itemBand("Stretched=\"True\"")), dir);
    QVERIFY(printed.warnings.isEmpty());
    QCOMPARE(printed.pages, 1);
    const double first = find(printed, "krátký").top;
    const double second = find(printed, "řádek1").top;
    const double third = find(printed, "třetí").top;
    const double pitch = find(printed, "řádek2").top - second; // one line of the name
    QVERIFY(pitch > 3);
    // The name holds four lines (their height less the last line's spacing, plus both gaps:
    // the spacing and the gaps are 2 px each) where 20 px were designed.
    const double growth = 4 * pitch - 20 * pxToMm;

    // Item 1 prints as designed.
    QVERIFY(near(second - first, 50 * pxToMm));
    QVERIFY(near(find(printed, "pod1").top - first, 30 * pxToMm));
    QVERIFY(near(find(printed, "kryt1").top - first, 25 * pxToMm));
    // Item 2 grew.
    QVERIFY2(near(find(printed, "pod2").top - second, 30 * pxToMm + growth),
        qPrintable(QString::number(find(printed, "pod2").top - second - 30 * pxToMm - growth)));
    QVERIFY(find(printed, "řádek4").bottom < find(printed, "pod2").top);
    QVERIFY(near(third - second, 50 * pxToMm + growth));
    QVERIFY(near(find(printed, "pevny2").top - second, 30 * pxToMm));
    QVERIFY(near(find(printed, "vedle2").top - second, 30 * pxToMm));
    QVERIFY(near(find(printed, "kryt2").top - second, 4 * pitch));

    // The name is painted in its grown box: its last line has ink on the page, where a box of
    // the designed height would cut it off.
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", { "-r", "150", "-png", printed.pdf, dir.filePath("page") });
    QVERIFY(pdftoppm.waitForFinished() && pdftoppm.exitCode() == 0);
    const QImage page(dir.filePath("page-1.png"));
    QVERIFY(!page.isNull());
    const Word last = find(printed, "řádek4");
    int ink = 0;
    for (int y = int(last.top / 25.4 * 150); y < int(last.bottom / 25.4 * 150); ++y)
        for (int x = int(last.left / 25.4 * 150); x < int((last.left + 10) / 25.4 * 150); ++x)
            ink += qGray(page.pixel(x, y)) < 128;
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
}

void TestStretching::bandsArePlacedByTheirGrownHeight_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("reference"); // a word on page 1
    QTest::addColumn<double>("offsetPx"); // how far below the reference the word stands
    QTest::addColumn<QString>("warning");

    // 30 mm hold two designed bands (100 px of 113) but not the grown second one.
    QTest::newRow("grown band moves to the next page")
        << fr3("30", itemBand("Stretched=\"True\"")) << "řádek1" << 1 << "krátký" << 0.0 << "";
    // 20 mm (76 px) hold one designed band, the grown one not even on a page of its own.
    const QByteArray tooTall = fr3("20", itemBand("Stretched=\"True\""));
    QTest::newRow("grown band taller than a page, printed cut off")
        << tooTall << "řádek1" << 1 << "krátký" << 0.0
        << "Pás „Item“ se nevejde na stránku, tiskne se oříznutý.";
    QTest::newRow("the band after it starts the next page")
        << tooTall << "třetí" << 2 << "krátký" << 0.0
        << "Pás „Item“ se nevejde na stránku, tiskne se oříznutý.";
    // Stretching objects need a stretched band.
    QTest::newRow("band not stretched")
        << fr3("100", itemBand("")) << "třetí" << 0 << "krátký" << 100.0 << "";
    // A row of labels keeps its pitch: the third label starts one band height below the first.
    QTest::newRow("row of labels keeps its pitch")
        << fr3("100", itemBand(R"(Stretched="True" Columns="2" ColumnWidth="189")")) << "třetí" << 0
        << "krátký" << 50.0 << "";
}

void TestStretching::bandsArePlacedByTheirGrownHeight()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, word);
    QFETCH(int, page);
    QFETCH(QString, reference);
    QFETCH(double, offsetPx);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const Printed printed = print(bytes, dir);
    const Word placed = find(printed, word);
    QCOMPARE(placed.page, page);
    QCOMPARE(find(printed, reference).page, 0);
    QVERIFY2(near(placed.top - find(printed, reference).top, offsetPx * pxToMm),
        qPrintable(QString::number((placed.top - find(printed, reference).top) / pxToMm)));
    QCOMPARE(printed.warnings.join(u'\n'), warning);
}

// A smMaxHeight object beside the name reaches to the bottom of each band, grown or not: its
// fill runs unbroken down the three bands.
void TestStretching::maxHeightReachesTheGrownBandsBottom()
{
    QTemporaryDir dir;
    QByteArray bytes = fr3("100", itemBand("Stretched=\"True\""));
    bytes.replace("</TfrxMasterData>",
        memo("Side", 360, 0, 18, "", R"(StretchMode="smMaxHeight" Color="255")")
            + "</TfrxMasterData>");
    const Printed printed = print(bytes, dir);
    const double growth
        = 4 * (find(printed, "řádek2").top - find(printed, "řádek1").top) - 20 * pxToMm;

    const Report report = TemplateReader::read(bytes, dir.filePath("stitky.fr3"));
    const MemoryTable table = items();
    const PreparedReport prepared = Preparer::prepare(report, table);
    constexpr double dpi = 300;
    QImage image(int(100 / 25.4 * dpi), int(100 / 25.4 * dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PagePainter(prepared).paint(painter, 0, dpi / 96, true);
    }
    const int x = int((369 * pxToMm) / 25.4 * dpi);
    int red = 0;
    while (red < image.height() && image.pixel(x, red) == qRgb(255, 0, 0))
        ++red;
    QVERIFY2(qAbs(red - (150 * pxToMm + growth) / 25.4 * dpi) <= 1.5,
        qPrintable(QStringLiteral("%1 vs %2").arg(red).arg((150 * pxToMm + growth) / 25.4 * dpi)));
}

QTEST_MAIN(TestStretching)
#include "tst_stretching.moc"
