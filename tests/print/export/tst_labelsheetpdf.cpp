// A sheet of shelf labels exported to PDF reads back as the list it was made from: every text in
// its own box where its alignment puts it, every bar code scanning to its item's code, and text
// too long for its box cut off at the box (or wrapped) as before the short cut for simple lines.
#include "memorytable.h"
#include "pdfexport.h"
#include "preparer.h"
#include "templatereader.h"
#include "zbarscan.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

constexpr double pt = 72.0 / 96; // points per template pixel
constexpr double bandHeight = 139.84252, columnWidth = 264.56693;
constexpr double topMargin = 0.5 / 25.4 * 96;

// Name left, seller right, town centred, and the EAN-13: boxes in template pixels of a label.
const QRectF nameBox(11.33858, 7.55906, 241.88976, 22.67717);
const QRectF sellerBox(11.33858, 34.01577, 241.88976, 18.89764);
const QRectF townBox(11.33858, 116, 241.88976, 18.89764);

QString memo(const QString &name, const QRectF &box, const QString &align, const QString &field,
    const QString &extra = QString())
{
    return QStringLiteral("<TfrxMemoView Name=\"%1\" Left=\"%2\" Top=\"%3\" Width=\"%4\" "
                          "Height=\"%5\" Font.Height=\"-13\" Font.Name=\"Arial\" HAlign=\"%6\" "
                          "%7 Text=\"[frxDBDataset1.&#34;%8&#34;]\"/>")
        .arg(name)
        .arg(box.left())
        .arg(box.top())
        .arg(box.width())
        .arg(box.height())
        .arg(align, extra, field);
}

// The shelf label's objects, or other objects in their place.
QString shelfTemplate(const std::optional<QString> &otherObjects = std::nullopt)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"6.9.3\">"
               "<Datasets><item DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"/>"
               "</Datasets><TfrxDataPage Name=\"Data\"/>"
               "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" "
               "PaperSize=\"9\" LeftMargin=\"0\" RightMargin=\"0\" TopMargin=\"0.5\" "
               "BottomMargin=\"0\"><TfrxMasterData Name=\"MasterData1\" Height=\"%1\" "
               "Top=\"18.89765\" Width=\"793.70079\" Columns=\"3\" ColumnWidth=\"%2\" "
               "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\">")
               .arg(bandHeight)
               .arg(columnWidth)
        + otherObjects.value_or(memo("Nazev", nameBox, "haLeft", "nazev")
            + memo("Prodejce", sellerBox, "haRight", "text1")
            + memo("Mesto", townBox, "haCenter", "text3")
            + QStringLiteral(
                "<TfrxBarCodeView Name=\"EAN\" Left=\"11.33858\" Top=\"54\" Width=\"151.1811\" "
                "Height=\"58\" AutoSize=\"False\" BarType=\"bcCodeEAN13\" DataField=\"kod\" "
                "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\" "
                "Expression=\"&#60;frxDBDataset1.&#34;kod&#34;&#62;\" Zoom=\"1\" "
                "Font.Height=\"-11\" "
                "Font.Name=\"Arial\"/>"))
        + QStringLiteral("</TfrxMasterData></TfrxReportPage></TfrxReport>");
}

QString ean13(int n)
{
    QString digits = QStringLiteral("859%1").arg(n, 9, 10, QChar('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

QString itemName(int i)
{
    return QStringLiteral("Šunka dušená %1 g").arg(100 + i);
}
QString itemSeller(int i)
{
    return QStringLiteral("Jana Nováková %1").arg(i);
}
QString itemTown(int i)
{
    return QStringLiteral("Žďár %1").arg(i);
}

MemoryTable shelfList(int count, const QString &longText = QString())
{
    MemoryTable table(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    for (int i = 0; i < count; ++i)
        table.appendRow({ i + 1, ean13(1000 + i), QVariant(), itemName(i), 10 + i, itemSeller(i),
            longText, itemTown(i), QVariant(), QVariant() });
    return table;
}

struct Sheet
{
    QTemporaryDir dir;
    std::unique_ptr<Poppler::Document> document;
};

bool exportSheet(const QString &fr3, const MemoryTable &table, Sheet &sheet)
{
    const QString templatePath = sheet.dir.filePath("shelf.fr3");
    QFile file(templatePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(fr3.toUtf8()) < 0)
        return false;
    file.close();
    const Report report = TemplateReader::load(templatePath); // the prepared report points into it
    const PreparedReport prepared = Preparer::prepare(report, table);
    const QString pdf = sheet.dir.filePath("shelf.pdf");
    PdfExport::write(prepared, pdf);
    sheet.document = Poppler::Document::load(pdf);
    return sheet.document != nullptr;
}

// A box of label k on the page, in points.
QRectF onLabel(const QRectF &box, int k)
{
    const QPointF origin((k % 3) * columnWidth, topMargin + (k / 3) * bandHeight);
    return QRectF((box.topLeft() + origin) * pt, box.size() * pt);
}

// The words poppler reads inside area, joined, and the box they cover.
QPair<QString, QRectF> wordsIn(
    const std::vector<std::unique_ptr<Poppler::TextBox>> &words, const QRectF &area)
{
    QStringList texts;
    QRectF covered;
    for (const auto &word : words) {
        if (!area.contains(word->boundingBox().center()))
            continue;
        texts << word->text();
        covered = covered.isNull() ? word->boundingBox() : covered.united(word->boundingBox());
    }
    return { texts.join(' '), covered };
}

} // namespace

class TestLabelSheetPdf : public QObject
{
    Q_OBJECT
private slots:
    void sheetReadsBackAsTheList()
    {
        Sheet sheet;
        QVERIFY(exportSheet(shelfTemplate(), shelfList(24), sheet));
        QCOMPARE(sheet.document->numPages(), 1);
        std::unique_ptr<Poppler::Page> page(sheet.document->page(0));
        const auto words = page->textList();
        const double gap = 2 * pt;
        for (int k = 0; k < 24; ++k) {
            const QRectF name = onLabel(nameBox, k), seller = onLabel(sellerBox, k),
                         town = onLabel(townBox, k);
            const auto [nameText, nameCovered] = wordsIn(words, name);
            const auto [sellerText, sellerCovered] = wordsIn(words, seller);
            const auto [townText, townCovered] = wordsIn(words, town);
            QCOMPARE(nameText, itemName(k));
            QCOMPARE(sellerText, itemSeller(k));
            QCOMPARE(townText, itemTown(k));
            // Each text wholly in its box, where its alignment puts it.
            for (const auto &[covered, box] : { qMakePair(nameCovered, name),
                     qMakePair(sellerCovered, seller), qMakePair(townCovered, town) })
                QVERIFY2(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(covered),
                    qPrintable(QStringLiteral("label %1").arg(k)));
            QVERIFY(qAbs(nameCovered.left() - (name.left() + gap)) < 0.8);
            QVERIFY(qAbs(sellerCovered.right() - (seller.right() - gap)) < 0.8);
            QVERIFY(qAbs(townCovered.center().x() - town.center().x()) < 0.8);
            // The first line of a text starts at the top gap.
            QVERIFY(nameCovered.top() >= name.top() && nameCovered.top() < name.top() + 4);
        }

        // The vector bars scan back to exactly the list's codes.
        QStringList expected;
        for (int i = 0; i < 24; ++i)
            expected << QStringLiteral("EAN-13:") + ean13(1000 + i);
        QStringList scanned = scanBarcodes(page->renderToImage(300, 300));
        scanned.sort();
        QCOMPARE(scanned, expected);
    }

    // Text that does not fit is still cut at its box when the template clips it, and wraps to
    // a second line when it may.
    void longTextIsClippedOrWrapped()
    {
        const QRectF clippedBox(11.33858, 90, 120, 18), wrappedBox(11.33858, 10, 113, 60);
        const QString longText = QStringLiteral("Velmi dlouhý popis zboží přes celý štítek");
        Sheet sheet;
        QVERIFY(exportSheet(
            shelfTemplate(memo("Dlouhy", clippedBox, "haLeft", "text2", "WordWrap=\"False\"")
                + memo("Zalomeny", wrappedBox, "haLeft", "text2")),
            shelfList(1, longText), sheet));
        std::unique_ptr<Poppler::Page> page(sheet.document->page(0));
        const QImage image = page->renderToImage(150, 150);
        const double scale = 150.0 / 72;
        const auto dark = [&](const QRectF &areaPt) {
            int count = 0;
            const QRect area(
                (areaPt.topLeft() * scale).toPoint(), (areaPt.bottomRight() * scale).toPoint());
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += qGray(image.pixel(x, y)) < 128;
            return count;
        };
        const QRectF clipped = onLabel(clippedBox, 0);
        QVERIFY(dark(clipped) > 50);
        // Nothing right of the box on its line.
        const QRectF beyond(clipped.right() + 1, clipped.top() + 2, 60, clipped.height() - 4);
        QCOMPARE(dark(beyond), 0);

        const auto words = page->textList();
        const QRectF wrapped = onLabel(wrappedBox, 0);
        const auto [text, covered] = wordsIn(words, wrapped);
        QCOMPARE(text, longText);
        QVERIFY2(covered.height() > 2 * 13 * pt, "the text wraps to more lines");
        QVERIFY(wrapped.adjusted(-0.5, -0.5, 0.5, 0.5).contains(covered));
    }
};

QTEST_MAIN(TestLabelSheetPdf)
#include "tst_labelsheetpdf.moc"
