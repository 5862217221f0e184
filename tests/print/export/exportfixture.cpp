/*
 * Generates the label list and one-band templates the export tests print, and reads exported files
 * back by running readback.py under python3 and flattening its JSON tables into cells. Templates
 * and the script are both found through the LEMMIK_TEST_DATA environment variable.
 */
#include "exportfixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

namespace ExportFixture {

QString shippedTemplate(const QString &name)
{
    return QDir(qEnvironmentVariable("LEMMIK_TEST_DATA")).filePath("../../../data/reports/" + name);
}

QString ean13(int n)
{
    // The prefix plus n, zero-padded to nine digits, gives the twelve digits that the check digit
    // covers.
    const QString digits = QStringLiteral("859%1").arg(n, 9, 10, QChar('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    // Weights alternate 1 and 3, so a weighted sum of 37 gives (10 - 7) % 10 = 3, and a sum of 40
    // gives 0 rather than 10.
    return digits + QString::number((10 - sum % 10) % 10);
}

QString name(int index)
{
    static const QStringList words { "Žluťoučký kůň", "Čepice šedá", "Sůl & pepř <1 kg>",
        "Ředkvičky", "Úhoř uzený" };
    // Cycles through the five words and appends index + 1 in two digits, so name(6) is "Čepice
    // šedá 07".
    return QStringLiteral("%1 %2")
        .arg(words[index % words.size()])
        .arg(index + 1, 2, 10, QChar('0'));
}

double price(int index)
{
    return 24.9 + index;
}

MemoryTable labelList(int count)
{
    MemoryTable table(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    for (int i = 0; i < count; ++i)
        table.appendRow({ i + 1, ean13(1000 + i), "*" + ean13(1000 + i) + "*", name(i), price(i),
            QString(), QString(), QString(), QString(), QVariant() });
    return table;
}

Report rowTemplate(const QStringList &texts)
{
    Report report;
    report.dataSetNames = { "frxDBDataset1" };
    ReportPage page;
    Band band;
    band.kind = BandKind::MasterData;
    band.dataSetName = "frxDBDataset1";
    band.width = page.paperWidthPx();
    band.height = 30;
    for (int i = 0; i < texts.size(); ++i) {
        ReportObject memo;
        memo.kind = ObjectKind::Memo;
        memo.name = QStringLiteral("Memo%1").arg(i + 1);
        // Each memo is 45 mm wide and starts 50 mm after the one before, leaving a 5 mm gap
        // between memos.
        memo.left = Units::mmToPixels(50 * i);
        memo.width = Units::mmToPixels(45);
        memo.height = 25;
        memo.text = texts[i];
        band.objects.push_back(memo);
    }
    page.bands.push_back(band);
    report.pages.push_back(page);
    return report;
}

QJsonObject readBack(const QString &kind, const QString &file, const QStringList &arguments)
{
    QProcess python;
    python.start("python3",
        QStringList {
            QDir(qEnvironmentVariable("LEMMIK_TEST_DATA")).filePath("readback.py"), kind, file }
            + arguments);
    // A timeout after 60 s or a non-zero exit fails the test.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        QTest::qFail(qPrintable("python3 cannot read " + file + ": "
                         + QString::fromUtf8(python.readAllStandardError())),
            __FILE__, __LINE__);
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QVariantList cellsInOrder(const QJsonObject &readBack)
{
    QVariantList cells;
    for (const QJsonValue &table : readBack["tables"].toArray())
        for (const QJsonValue &row : table.toArray())
            for (const QJsonValue &cell : row.toArray())
                if (!cell.isNull())
                    cells.append(cell.toVariant());
    return cells;
}

}
