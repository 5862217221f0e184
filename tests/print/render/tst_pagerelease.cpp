// Pages handed out while they are laid out: each must print exactly as the page of the same
// report laid out whole, while the report holds no more than about one page of placements.
#include "memorytable.h"
#include "pagepainter.h"
#include "preparer.h"
#include "templatereader.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped()
        .replace(u'"', QStringLiteral("&#34;"))
        .replace(u'\n', QStringLiteral("&#13;&#10;"))
        .toUtf8();
}

QByteArray memo(const char *name, int left, int top, const QString &text,
    const QByteArray &extra = {})
{
    return QByteArray("<TfrxMemoView Name=\"") + name + "\" Left=\"" + QByteArray::number(left)
        + "\" Top=\"" + QByteArray::number(top) + "\" Width=\"170\" Height=\"18\" Text=\""
        + escaped(text) + "\" " + extra + "/>";
}

QByteArray band(const char *cls, const char *name, int top, int height,
    const QByteArray &objects, const QByteArray &extra = {})
{
    return QByteArray("\n<") + cls + " Name=\"" + name + "\" Top=\"" + QByteArray::number(top)
        + "\" Width=\"378\" Height=\"" + QByteArray::number(height) + "\" " + extra + ">"
        + objects + "</" + cls + ">";
}

const QByteArray listBound = "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"";

QByteArray fr3(const QByteArray &bands, const QString &script = {}, const QByteArray &page = {})
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.9.15\""
        + (script.isEmpty() ? QByteArray() : " ScriptText.Text=\"" + escaped(script) + "\"")
        + ">\n<Datasets><item DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"/>"
          "</Datasets>\n<TfrxReportPage Name=\"Page1\" PaperWidth=\"100\" PaperHeight=\"60\" "
          "LeftMargin=\"0\" RightMargin=\"0\" TopMargin=\"0\" BottomMargin=\"0\" "
        + page + ">" + bands + "\n</TfrxReportPage>\n</TfrxReport>\n";
}

// Goods with a name that is long on every fifth, an offer on every third.
MemoryTable goods(int count)
{
    MemoryTable table({ "kod", "nazev", "cena", "text1", "text2" });
    for (int i = 0; i < count; ++i)
        table.appendRow({ QString::number(1000 + i),
            i % 5 == 4 ? QString("Zboží %1 s názvem, který se nevejde na jeden řádek štítku").arg(i)
                       : QString("Zboží %1").arg(i),
            10.0 + i, i < count / 2 ? "A" : "B", i % 3 == 0 ? "akce" : "ok" });
    return table;
}

QImage painted(const PagePainter &painter, int page)
{
    const QSizeF mm = painter.paperSizeMm(page);
    const double dpi = 60;
    QImage image(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi),
        QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    painter.paint(p, page, dpi / 96, true);
    return image;
}

} // namespace

class TestPageRelease : public QObject
{
    Q_OBJECT
private slots:
    void pagesPrintAsLaidOutWhole_data();
    void pagesPrintAsLaidOutWhole();
};

void TestPageRelease::pagesPrintAsLaidOutWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString name = "[frxDBDataset1.\"nazev\"]";
    const QString price = "<frxDBDataset1.\"cena\">";

    // The title and its child fill the first page and part of the next before the first record:
    // they wait for it on their pages. The page header shows the number of all pages; the
    // footers and the summary add up their rows.
    QTest::newRow("title, page numbers, groups and sums")
        << fr3(band("TfrxReportTitle", "Title", 0, 180, memo("TitleText", 0, 0, "Ceník od " + name),
                   "Child=\"TitleMore\"")
            + band("TfrxChild", "TitleMore", 185, 60, memo("MoreText", 0, 0, "a dále " + name))
            + band("TfrxPageHeader", "Head", 210, 20,
                memo("HeadText", 0, 0, "Strana [Page#] z [TotalPages#]"))
            + band("TfrxGroupHeader", "Group", 240, 20,
                memo("GroupText", 0, 0, "Sklad [frxDBDataset1.\"text1\"]"),
                "Condition=\"frxDBDataset1.&#34;text1&#34;\"")
            + band("TfrxMasterData", "Item", 270, 20, memo("ItemText", 0, 0, name),
                listBound + " Columns=\"2\" ColumnWidth=\"189\"")
            + band("TfrxGroupFooter", "GroupEnd", 300, 20,
                memo("GroupSum", 0, 0, "Skupina [SUM(" + price + ",Item)]"))
            + band("TfrxPageFooter", "Foot", 330, 20,
                memo("FootText", 0, 0, "Na stránce [COUNT(Item)]"))
            + band("TfrxReportSummary", "Summary", 360, 20,
                memo("SummaryText", 0, 0, "Celkem [SUM(" + price + ",Item)]")),
               {}, "TitleBeforeHeader=\"False\"");

    // Each label's text as the script sets it, alternating, and a colour the main block sets
    // for the whole report.
    QTest::newRow("script changes labels")
        << fr3(band("TfrxMasterData", "Item", 0, 40,
                   memo("Name", 0, 0, name) + memo("Offer", 0, 20, "x"),
                   listBound + " OnBeforePrint=\"ItemOnBeforePrint\""),
            "procedure ItemOnBeforePrint(Sender: TfrxComponent);\nbegin\n"
            "  if <frxDBDataset1.\"text2\"> = 'akce' then Offer.Text := 'AKCE [frxDBDataset1.\"kod\"]'\n"
            "  else Offer.Text := 'běžná cena';\nend;\n\nbegin\n  Name.Font.Color := clBlue;\nend.");

    // Long names grow their labels, and the labels below move down.
    QTest::newRow("stretched labels")
        << fr3(band("TfrxMasterData", "Item", 0, 40,
            memo("Name", 0, 0, name, "StretchMode=\"smActualHeight\"")
                + memo("Below", 0, 20, "Kód [frxDBDataset1.\"kod\"]"),
            listBound + " Stretched=\"True\""));
}

void TestPageRelease::pagesPrintAsLaidOutWhole()
{
    QFETCH(QByteArray, bytes);
    const Report report = TemplateReader::read(bytes, "sestava.fr3");
    const MemoryTable table = goods(90);
    const QDateTime now(QDate(2024, 5, 6), QTime(7, 8));

    const PreparedReport whole = Preparer::prepare(report, table, now);
    QVERIFY(whole.pageCount() > 5);
    qsizetype mostOnAPage = 0;
    for (const PreparedPage &page : whole.pages)
        mostOnAPage = std::max(mostOnAPage, page.bandCount);
    const PagePainter wholePainter(whole);

    int handedOut = 0;
    qsizetype mostHeld = 0;
    const PreparedReport released = Preparer::prepare(
        report, table,
        [&](const PreparedReport &laidOut, int page) {
            QCOMPARE(page, handedOut);
            ++handedOut;
            mostHeld = std::max(mostHeld, qsizetype(laidOut.bands.size()));
            const PagePainter painter(laidOut);
            const QImage image = painted(painter, page);
            QVERIFY2(image == painted(wholePainter, page),
                qPrintable(QString("page %1 differs").arg(page + 1)));
        },
        now);
    QCOMPARE(handedOut, whole.pageCount());
    QCOMPARE(released.pageCount(), whole.pageCount());
    QCOMPARE(released.warnings, whole.warnings);
    QVERIFY(released.bands.empty());
    // No more than the page handed out and the one being filled.
    QVERIFY2(mostHeld <= 2 * mostOnAPage,
        qPrintable(QString("%1 placements held, %2 on a page").arg(mostHeld).arg(mostOnAPage)));
}

QTEST_MAIN(TestPageRelease)
#include "tst_pagerelease.moc"
