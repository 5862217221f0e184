/*
 * Checks the table exports (CSV, HTML, XLSX, Excel XML and DOCX). Each test prepares labels or
 * rows with the fixture helpers, writes them with ExportFormats::writeFiles or CsvExport::write,
 * and reads the file back into JSON through readBack. Tests compare values in reading order,
 * numeric cell types, CSV quoting and encodings, and embedded pictures. They also check DOCX row
 * heights against the page, and the error and untouched folder a failing or empty export leaves.
 * Data-driven tests carry a Format per row, which is why the enum is declared as a metatype.
 */
#include "csvexport.h"
#include "exportfixture.h"
#include "exportformats.h"
#include "preparer.h"
#include "templateerror.h"
#include "templatereader.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ExportFixture;
using Format = ExportFormats::Format;

// Lets QTest::addColumn<Format> and QFETCH store the enum in the test data table.
Q_DECLARE_METATYPE(ExportFormats::Format)

namespace {

// Reads an export back: the kind readback.py takes and the arguments for CSV.
QJsonObject readExport(Format format, const QString &file)
{
    // CSV is read as Windows-1250 with ; separators, matching what CsvExport::write produces
    // without options. Any format not named, Docx included, is read as docx.
    switch (format) {
    case Format::Csv:
        return readBack("csv", file, { "cp1250", ";" });
    case Format::Html:
        return readBack("html", file);
    case Format::Xlsx:
        return readBack("xlsx", file);
    case Format::ExcelXml:
        return readBack("xml", file);
    default:
        return readBack("docx", file);
    }
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // Recurses into subfolders and includes hidden and system files so a leftover anywhere is
    // caught. Paths are relative and sorted, so two listings compare equal whatever the walk
    // order.
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

class TestTableExport : public QObject
{
    Q_OBJECT
private slots:
    void labelValuesInReadingOrder_data();
    void labelValuesInReadingOrder();
    void labelSheetInRowsAndColumns();
    void numbersStayNumbers_data();
    void numbersStayNumbers();
    void csvQuotesOnlyWhereNeeded_data();
    void csvQuotesOnlyWhereNeeded();
    void csvEncodings_data();
    void csvEncodings();
    void picturesTravelWithTheExport_data();
    void picturesTravelWithTheExport();
    void unwritableTargetLeavesNothing_data();
    void unwritableTargetLeavesNothing();
    void reportWithoutPagesIsRefused_data();
    void reportWithoutPagesIsRefused();
    void docxKeepsEachSheetOnItsPage_data();
    void docxKeepsEachSheetOnItsPage();
};

void TestTableExport::docxKeepsEachSheetOnItsPage_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<int>("count"); // labels for three sheets
    QTest::newRow("shelf labels 3 × 8") << "regalove-stitky-A4-3x8.fr3" << 72;
    QTest::newRow("price tags 2 × 5") << "cenovky-A4-2x5.fr3" << 30;
    // 72 = 3 × 24 and 30 = 3 × 10 labels fill exactly three sheets.
    QTest::newRow("business cards 2 × 5") << "vizitky-A4-2x5.fr3" << 30;
}

// Word and LibreOffice break a page where its rows no longer fit: a row that may grow with a
// long name pushes the last labels of the sheet onto a page of their own. Every row keeps its
// height, and every sheet's table fits its page together with the paragraph after it.
void TestTableExport::docxKeepsEachSheetOnItsPage()
{
    QFETCH(QString, templateName);
    QFETCH(int, count);
    const MemoryTable table = labelList(count);
    const Report report = TemplateReader::load(shippedTemplate(templateName));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("archy.docx");
    ExportFormats::writeFiles(Format::Docx, prepared, path);

    // The docx read-back's layout lists each table's rows and each body paragraph with their
    // height rules and sizes in twips.
    const QJsonObject layout = readExport(Format::Docx, path)["layout"].toObject();
    const QJsonArray tables = layout["tables"].toArray();
    const QJsonArray paragraphs = layout["paragraphs"].toArray();
    QCOMPARE(tables.size(), 3);
    QCOMPARE(paragraphs.size(), 3); // two page breaks and the document's closing paragraph
    const int pageHeight = layout["pageHeight"].toInt();
    for (qsizetype t = 0; t < tables.size(); ++t) {
        int height = 0;
        for (const QJsonValue &row : tables[t].toArray()) {
            // An exact rule fixes the row height, so a long name cannot make the row grow.
            QCOMPARE(row["rule"].toString(), QString("exact"));
            height += row["height"].toInt();
        }
        // The page break that starts the page, and on the last page the closing paragraph.
        for (qsizetype p : { t - 1, t == tables.size() - 1 ? t : qsizetype(-1) }) {
            if (p < 0)
                continue;
            QCOMPARE(paragraphs[p]["rule"].toString(), QString("exact"));
            height += paragraphs[p]["line"].toInt();
        }
        // Rows plus paragraphs must fit within the page height, or the sheet spills onto another
        // page.
        QVERIFY2(height <= pageHeight,
            qPrintable(QString("page %1: %2 of %3 twips").arg(t + 1).arg(height).arg(pageHeight)));
    }
}

void TestTableExport::labelValuesInReadingOrder_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("numbers"); // prices come back as numbers
    QTest::newRow("csv") << Format::Csv << false;
    QTest::newRow("html") << Format::Html << false;
    QTest::newRow("xlsx") << Format::Xlsx << true;
    QTest::newRow("excel xml") << Format::ExcelXml << true;
    QTest::newRow("docx") << Format::Docx << false;
}

void TestTableExport::labelValuesInReadingOrder()
{
    QFETCH(Format, format);
    QFETCH(bool, numbers);
    // 26 labels: a full A4 sheet of 24 and two on the second page.
    const int count = 26;
    const MemoryTable table = labelList(count);
    const Report report = TemplateReader::load(shippedTemplate("regalove-stitky-A4-3x8.fr3"));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QCOMPARE(prepared.pageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("štítky." + ExportFormats::info(format).extension);
    ExportFormats::writeFiles(format, prepared, path);

    const QJsonObject back = readExport(format, path);
    QVERIFY2(back["errors"].toArray().isEmpty(),
        qPrintable(QJsonDocument(back["errors"].toArray()).toJson()));
    // Only HTML and DOCX are checked for one table per page.
    if (format == Format::Html || format == Format::Docx)
        QCOMPARE(back["tables"].toArray().size(), 2); // a table per page

    // Label by label, row by row of the sheet: names, then prices, then codes.
    QStringList names, codes, codeTexts;
    QVariantList prices;
    // Cells are sorted by content: doubles or text ending in Kč are prices, kód-prefixed text is
    // the printed code, 13 characters starting 859 are bar code data, and the rest are names. The
    // kód test comes first because that text also contains the digits.
    for (const QVariant &cell : cellsInOrder(back)) {
        const QString text = cell.toString();
        if (cell.typeId() == QMetaType::Double || text.endsWith("Kč"))
            prices.append(cell);
        else if (text.startsWith("kód "))
            codeTexts.append(text.mid(4));
        else if (text.size() == 13 && text.startsWith("859"))
            codes.append(text);
        else
            names.append(text);
    }
    QStringList expectedNames, expectedCodes;
    QVariantList expectedPrices;
    for (int i = 0; i < count; ++i) {
        expectedNames.append(name(i));
        expectedCodes.append(ean13(1000 + i));
        // Where numbers are expected the price stays a double. Otherwise it is the printed text
        // with a decimal comma and a no-break space before Kč, for example 25.9 → 25,90 Kč.
        expectedPrices.append(numbers ? QVariant(price(i))
                                      : QVariant(QString::number(price(i), 'f', 2).replace('.', ',')
                                          + QStringLiteral("\u00A0Kč")));
    }
    QCOMPARE(names, expectedNames);
    QCOMPARE(codes, expectedCodes); // the bar codes' data
    QCOMPARE(codeTexts, expectedCodes);
    QCOMPARE(prices.size(), count);
    for (int i = 0; i < count; ++i) {
        if (numbers)
            QVERIFY2(
                qAbs(prices[i].toDouble() - price(i)) < 1e-9, qPrintable(prices[i].toString()));
        else
            QCOMPARE(prices[i].toString(), expectedPrices[i].toString());
    }

    // LibreOffice, where installed, opens the document and prints the same labels.
    if (format == Format::Docx && !QStandardPaths::findExecutable("soffice").isEmpty()) {
        QProcess soffice;
        soffice.start(
            "soffice", { "--headless", "--convert-to", "pdf", "--outdir", dir.path(), path });
        // Allows up to three minutes for LibreOffice to start and convert.
        QVERIFY(soffice.waitForFinished(180000));
        QProcess text;
        // The converted PDF is named after the document, štítky.pdf, in the same folder.
        text.start("pdftotext", { dir.filePath("štítky.pdf"), "-" });
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // The first and last names show both sheets were printed.
        QVERIFY2(
            printed.contains(name(0)) && printed.contains(name(count - 1)), qPrintable(printed));
    }
}

void TestTableExport::labelSheetInRowsAndColumns()
{
    // Three labels across: per label the name, the price, and the bar code beside "kód …" (their
    // extents overlap) make three rows; left edges at 3, 6 and 40 mm make three columns a label.
    const MemoryTable table = labelList(4);
    const Report report = TemplateReader::load(shippedTemplate("regalove-stitky-A4-3x8.fr3"));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    CsvExport::write(prepared, dir.filePath("labels.csv"));
    // CSV keeps no empty rows, so its six rows are two label rows of three rows each.
    const QJsonArray rows
        = readBack("csv", dir.filePath("labels.csv"), { "cp1250", ";" })["tables"][0].toArray();
    const auto row = [&](int r) {
        QStringList cells;
        for (const QJsonValue &cell : rows[r].toArray())
            cells.append(cell.toString());
        return cells;
    };
    QCOMPARE(rows.size(), 6);
    // One label takes three columns, so labels 0, 1 and 2 start at columns 0, 3 and 6.
    QCOMPARE(row(0), QStringList({ name(0), "", "", name(1), "", "", name(2), "", "" }));
    // Column 3 of the price row is label 1's price.
    QCOMPARE(row(1)[3], QString("25,90\u00A0Kč"));
    QCOMPARE(row(2),
        QStringList({ "", ean13(1000), "kód " + ean13(1000), "", ean13(1001), "kód " + ean13(1001),
            "", ean13(1002), "kód " + ean13(1002) }));
    // The fourth label opens the second label row.
    QCOMPARE(row(3)[0], name(3));

    // Excel XML keeps the gaps as empty rows (EmptyLines); CSV and XLSX have none.
    ExportFormats::writeFiles(Format::ExcelXml, prepared, dir.filePath("labels.xml"));
    const QJsonObject xml = readBack("xml", dir.filePath("labels.xml"));
    QVERIFY2(QRegularExpression(R"(^lemmik \d+\.\d\d\.\d\d\.\d\d$)")
                 .match(xml["author"].toString())
                 .hasMatch(),
        qPrintable(xml["author"].toString()));
    QStringList firstCells;
    // Keeps each row's first non-null cell, or an empty string for a gap row.
    for (const QJsonValue &r : xml["tables"][0].toArray()) {
        QString first;
        for (const QJsonValue &cell : r.toArray())
            if (!cell.isNull() && first.isEmpty())
                first = cell.toVariant().toString();
        firstCells.append(first);
    }
    const qsizetype code = firstCells.indexOf(ean13(1000));
    const qsizetype nextName = firstCells.indexOf(name(3));
    // The code row is followed by at least one gap row before the next name.
    QVERIFY(code > 0 && nextName > code + 1);
    QVERIFY(firstCells.first().isEmpty()); // the top margin
    QVERIFY(firstCells[code + 1].isEmpty());
    // The rows are as tall as the paper's: the first label row ends 37.5 mm down (0.5 mm margin).
    const QJsonArray heights = xml["heights"].toArray();
    double down = 0;
    for (qsizetype r = 0; r < nextName; ++r)
        down += heights[r].toDouble();
    // 9.44882 px at 96 dpi is 2.5 mm, so the next name sits 40 mm down, 113.39 pt. The row heights
    // add up in points.
    const double labelTop = 37.5 + 9.44882 / 96 * 25.4; // the next name, 2.5 mm into its label
    QVERIFY2(qAbs(down - labelTop / 25.4 * 72) < 0.5, qPrintable(QString::number(down)));
}

void TestTableExport::numbersStayNumbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariant>("cell");
    // Czech-style numbers (decimal comma, space or no-break space thousands, a minus) become
    // doubles. A 13-digit code, a leading zero, a decimal point or surrounding words keep a value
    // as text.
    QTest::newRow("decimal comma") << "24,90" << QVariant(24.9);
    QTest::newRow("thousands") << "1 234,50" << QVariant(1234.5);
    QTest::newRow("no-break thousands") << "12\u00A0345" << QVariant(12345.0);
    QTest::newRow("negative") << "-3" << QVariant(-3.0);
    QTest::newRow("EAN code") << "8590000010007" << QVariant("8590000010007");
    QTest::newRow("leading zero") << "0123" << QVariant("0123");
    QTest::newRow("decimal point") << "24.90" << QVariant("24.90");
    QTest::newRow("words around") << "kód 12" << QVariant("kód 12");
}

void TestTableExport::numbersStayNumbers()
{
    QFETCH(QString, value);
    QFETCH(QVariant, cell);
    MemoryTable table({ "text1", "cena" });
    table.appendRow({ value, 1234.5 });
    Report report = rowTemplate({ "[frxDBDataset1.\"text1\"]", "[frxDBDataset1.\"cena\"]" });
    // The second object gets a money format, so its field prints as currency while the exports
    // must keep the number.
    DisplayFormat &money = report.pages[0].bands[0].objects[1].displayFormat;
    money.kind = DisplayFormat::Numeric;
    money.formatStr = "%2.2m";
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    // Only XLSX and Excel XML carry cell types, so only they are checked here.
    for (const Format format : { Format::Xlsx, Format::ExcelXml }) {
        const QString path = dir.filePath("cisla." + ExportFormats::info(format).extension);
        ExportFormats::writeFiles(format, prepared, path);
        const QJsonObject back = readExport(format, path);
        const QVariantList cells = cellsInOrder(back);
        QCOMPARE(cells.size(), 2);
        const bool text = cell.typeId() == QMetaType::QString;
        // Type and value are checked separately, so a number stored as text fails.
        QCOMPARE(cells[0].typeId() == QMetaType::QString, text);
        if (text)
            QCOMPARE(cells[0].toString(), cell.toString());
        else
            QCOMPARE(cells[0].toDouble(), cell.toDouble());
        // The price field printed as "1 234,50 Kč" is the number, shown as printed.
        QCOMPARE(cells[1].typeId(), QMetaType::Double);
        QCOMPARE(cells[1].toDouble(), 1234.5);
        if (format == Format::Xlsx)
            QVERIFY(back["formats"].toArray().contains(QString("#,##0.00\"\u00A0Kč\"")));
    }
}

void TestTableExport::csvQuotesOnlyWhereNeeded_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");
    // The expected bytes are Windows-1250 with CRLF line ends; the second row follows each case
    // unchanged.
    QTest::newRow("plain") << "Mléko 1 l" << QByteArray("Ml\xe9ko 1 l;konec\r\n");
    QTest::newRow("values separated by ;") << "12;13" << QByteArray("\"12;13\";konec\r\n");
    QTest::newRow("quote") << "palec 5\"" << QByteArray("\"palec 5\"\"\";konec\r\n");
    // Literals are split after a hex escape because a following hex digit such as d or b would
    // otherwise be read into the escape.
    QTest::newRow("line break") << "dva\nřádky"
                                << QByteArray("\"dva\n\xf8\xe1"
                                              "dky\";konec\r\n");
    // A comma is not the separator, so 24,90 stays unquoted.
    QTest::newRow("comma") << "24,90" << QByteArray("24,90;konec\r\n");
    // A control character is dropped rather than quoted; the read-back compares against the value
    // without it.
    QTest::newRow("control character") << "a\x01"
                                          "b"
                                       << QByteArray("ab;konec\r\n");
}

void TestTableExport::csvQuotesOnlyWhereNeeded()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    MemoryTable table({ "text1", "text2" });
    table.appendRow({ value, "konec" });
    table.appendRow({ "druhý", "řádek" });
    const Report report = rowTemplate({ "[frxDBDataset1.\"text1\"]", "[frxDBDataset1.\"text2\"]" });
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    const QString path = dir.filePath("hodnoty.csv");
    CsvExport::write(prepared, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes,
        line
            + QByteArray("druh\xfd;\xf8\xe1"
                         "dek\r\n"));
    // Python's csv module reads the original value back.
    const QJsonArray rows = readBack("csv", path, { "cp1250", ";" })["tables"][0].toArray();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][0].toString(), QString(value).remove(QChar(1)));
    QCOMPARE(rows[0][1].toString(), QString("konec"));
}

void TestTableExport::csvEncodings_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("python");
    QTest::addColumn<QByteArray>("start");
    // The encoding is carried as int because only Format is declared as a metatype here. The
    // second column names the Python codec that reads the file back; utf-8-sig strips the byte
    // order mark the UTF-8 case starts with.
    QTest::newRow("windows-1250") << int(CsvExport::Encoding::Ansi) << "cp1250"
                                  << QByteArray("\x8elu\x9do\x75\xe8k\xfd k\xf9\xf2");
    QTest::newRow("utf-8") << int(CsvExport::Encoding::Utf8) << "utf-8-sig"
                           << QByteArray("\xef\xbb\xbf") + QString("Žluťoučký kůň").toUtf8();
    QTest::newRow("ibm 852") << int(CsvExport::Encoding::Oem) << "cp852"
                             << QByteArray("\xa6lu\x9co\x75\x9fk\xec k\x85\xe5");
}

void TestTableExport::csvEncodings()
{
    QFETCH(int, encoding);
    QFETCH(QString, python);
    QFETCH(QByteArray, start);
    MemoryTable table({ "text1", "text2" });
    table.appendRow({ "Žluťoučký kůň", "úpěl ďábelské ódy" });
    const Report report = rowTemplate({ "[frxDBDataset1.\"text1\"]", "[frxDBDataset1.\"text2\"]" });
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    const QString path = dir.filePath("kódování.csv");
    CsvExport::Options options;
    options.encoding = CsvExport::Encoding(encoding);
    CsvExport::write(prepared, path, options);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the file's start is compared byte for byte; the rest is left to the read-back.
    QVERIFY2(file.readAll().startsWith(start), qPrintable(python));
    const QJsonArray rows = readBack("csv", path, { python, ";" })["tables"][0].toArray();
    QCOMPARE(rows[0][0].toString(), QString("Žluťoučký kůň"));
    QCOMPARE(rows[0][1].toString(), QString("úpěl ďábelské ódy"));
}

void TestTableExport::picturesTravelWithTheExport_data()
{
    QTest::addColumn<Format>("format");
    QTest::newRow("html") << Format::Html;
    QTest::newRow("xlsx") << Format::Xlsx;
    QTest::newRow("docx") << Format::Docx;
}

void TestTableExport::picturesTravelWithTheExport()
{
    QFETCH(Format, format);
    // A 40 × 20 solid red picture, so a read-back image can be matched by its size and one pixel.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");

    // The same logo on every label, beside its name.
    Report report = rowTemplate({ "", "[frxDBDataset1.\"nazev\"]" });
    ReportObject &logo = report.pages[0].bands[0].objects[0];
    logo.kind = ObjectKind::Picture;
    logo.imageData = png;
    const MemoryTable table = labelList(3);
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    const QString path = dir.filePath("logo." + ExportFormats::info(format).extension);
    const QStringList files = ExportFormats::writeFiles(format, prepared, path);

    const QJsonObject back = readExport(format, path);
    QVERIFY(back["errors"].toArray().isEmpty());
    // Pictures add no cells, so only the three names come back.
    QCOMPARE(cellsInOrder(back), QVariantList({ name(0), name(1), name(2) }));
    const QJsonArray pictures = back["files"].toArray();
    if (format != Format::Html) {
        QCOMPARE(pictures.size(), 1); // stored once, shown three times
        return;
    }
    QCOMPARE(pictures.size(), 3);
    // HTML writes the picture once as a side file, which writeFiles returns after the main file;
    // the page refers to it three times.
    QCOMPARE(files, QStringList({ path, dir.filePath("logo-pic1.png") }));
    for (const QJsonValue &src : pictures) {
        // Each src is relative to the HTML file's folder.
        const QImage image(dir.filePath(src.toString()));
        QCOMPARE(image.size(), red.size());
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
    }
}

void TestTableExport::unwritableTargetLeavesNothing_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("place");
    // Every format meets all three unwritable places.
    for (const ExportFormats::Info &info : ExportFormats::all())
        for (const char *place : { "missing folder", "through a file", "read-only folder" })
            QTest::newRow(qPrintable(info.extension + ", " + place))
                << info.format << QString(place);
}

void TestTableExport::unwritableTargetLeavesNothing()
{
    QFETCH(Format, format);
    QFETCH(QString, place);
    const MemoryTable table = labelList(3);
    const Report report = TemplateReader::load(shippedTemplate("regalove-stitky-A4-3x8.fr3"));
    const PreparedReport prepared = Preparer::prepare(report, table);
    QTemporaryDir dir;
    // A plain file named soubor makes "through a file" a path whose folder is a file.
    QFile(dir.filePath("soubor")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("jen pro čtení");
    const QString readOnly = dir.filePath("jen pro čtení");
    // Owner read and execute without write: the folder can be listed but not written into.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    // Write permission is restored on exit so QTemporaryDir can delete the folder.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    // Taken before the export, so the comparison catches any file created and not removed.
    const QStringList before = filesUnder(dir.path());
    const QString folder = place == "missing folder" ? dir.filePath("zmizelá složka")
        : place == "through a file"                  ? dir.filePath("soubor")
                                                     : readOnly;
    // A user who can still write there, such as root, would let the export succeed, so the case is
    // skipped.
    if (place == "read-only folder" && QFileInfo(readOnly).isWritable())
        QSKIP("this user writes into read-only folders (root)");

    const QString path = QDir(folder).filePath("štítky." + ExportFormats::info(format).extension);
    try {
        ExportFormats::writeFiles(format, prepared, path);
        QFAIL("the export reported success");
    } catch (const TemplateError &e) {
        // The message names the target with native separators and starts with the fixed Soubor
        // prefix.
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        QVERIFY2(e.message().startsWith("Soubor "), qPrintable(e.message()));
    }
    QCOMPARE(filesUnder(dir.path()), before);
}

void TestTableExport::reportWithoutPagesIsRefused_data()
{
    QTest::addColumn<Format>("format");
    for (const ExportFormats::Info &info : ExportFormats::all())
        QTest::newRow(qPrintable(info.extension)) << info.format;
}

void TestTableExport::reportWithoutPagesIsRefused()
{
    QFETCH(Format, format);
    const Report report = TemplateReader::load(shippedTemplate("regalove-stitky-A4-3x8.fr3"));
    const MemoryTable table = labelList(0);
    // Built by hand rather than by Preparer, so it holds no pages. report and data point at locals
    // that outlive it.
    PreparedReport prepared;
    prepared.report = &report;
    prepared.data = &table;
    QTemporaryDir dir;
    try {
        ExportFormats::writeFiles(
            format, prepared, dir.filePath("prázdné." + ExportFormats::info(format).extension));
        QFAIL("an empty report was exported");
    } catch (const TemplateError &e) {
        QVERIFY2(e.message().startsWith(QString("Sestava nemá žádnou stránku")),
            qPrintable(e.message()));
    }
    // The refusal must come before any file or folder is made.
    QVERIFY(filesUnder(dir.path()).isEmpty());
}

// QTEST_MAIN creates the application object and runs each private slot, with the _data slots
// supplying the rows.
QTEST_MAIN(TestTableExport)
#include "tst_tableexport.moc"
