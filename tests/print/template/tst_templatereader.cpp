/*
 * Checks that TemplateReader turns fr3 template bytes into a Report of pages, bands and objects
 * and keeps the parsed element tree beside that model, and that TemplateWriter saves it back. Most
 * tests either load fixture files or read small reports built in memory by minimalReport, which
 * wraps one memo's attributes in a page. The stream helpers build length-prefixed binary input for
 * PropData. A rejected file raises a TemplateError, whose message must name both the file and the
 * reason. init turns every Qt warning into a failure, so an attribute missing from a class's table
 * fails whichever test caused it.
 */
#include "fr3values.h"
#include "propdata.h"
#include "sharedfiles.h"
#include "templateerror.h"
#include "templatefixtures.h"
#include "templatereader.h"
#include "templatewriter.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using TemplateFixtures::fixture;

namespace {

// Builds a one-page report whose only object is Memo1 with the given attribute text; after is
// appended past the closing tag to test trailing content, and lines end in CRLF.
QByteArray minimalReport(const QByteArray &memoAttributes, const QByteArray &after = {})
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport Version=\"4.2\">\r\n"
           "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"100\" PaperHeight=\"50\">\r\n"
           "    <TfrxMemoView Name=\"Memo1\" "
        + memoAttributes
        + "/>\r\n"
          "  </TfrxReportPage>\r\n</TfrxReport>\r\n"
        + after;
}

// Pieces of the old reports' binary property stream.
QByteArray shortString(const QByteArray &text, char kind = 0x06)
{
    // The length is a single byte, so only texts of up to 255 bytes fit.
    return QByteArray(1, kind) + char(text.size()) + text;
}

// Writes a kind byte and then the count as four little-endian bytes, of which only the low 16 bits
// are filled. The count is separate from bytes, so a row can claim more bytes than it gives or
// count UTF-16 units instead of bytes.
QByteArray sizedString(char kind, const QByteArray &bytes, int count)
{
    QByteArray out(1, kind);
    out += char(count & 0xFF);
    out += char((count >> 8) & 0xFF);
    out += QByteArray(2, '\0');
    return out + bytes;
}

QByteArray streamProperty(const QByteArray &name, const QByteArray &value)
{
    // A property is its name after a one-byte length, followed by its value bytes unchanged.
    return char(name.size()) + name + value;
}

// A Datasets list of one item (attribute text in a string of the stream), and Variables.
QByteArray listsStream(const QByteArray &dataSetItem, const QByteArray &variableItem = {})
{
    // Left, Top and Style surround the two lists, so the reader has to step over neighbouring
    // properties; each list wraps its single item between a leading 0x01 byte and a closing zero
    // byte.
    return streamProperty("Left", QByteArray("\x02\x18", 2))
        + streamProperty("Top", QByteArray("\x03\xA8\x00", 3))
        + streamProperty("Datasets", "\x01" + dataSetItem + QByteArray(1, '\0'))
        + streamProperty("Variables", "\x01" + variableItem + QByteArray(1, '\0'))
        + streamProperty("Style", QByteArray("\x01\x00", 2));
}

const ReportObject &onlyObject(const Report &report)
{
    // Assumes that the first page holds at least one object, as every report from minimalReport
    // does.
    return report.pages.at(0).objects.at(0);
}

} // namespace

class TestTemplateReader : public QObject
{
    Q_OBJECT
private slots:
    // The reader warns when it asks a class's table for an attribute the table lacks.
    void init() { QTest::failOnWarning(QRegularExpression(".")); }
    void constructsOfTheFormat();
    void lenientPrePass_data();
    void lenientPrePass();
    void notReports_data();
    void notReports();
    void values_data();
    void values();
    void propDataListsOfOldReports();
    void propDataStringKinds_data();
    void propDataStringKinds();
    void untouchedTemplatesSaveUnchanged_data();
    void untouchedTemplatesSaveUnchanged();
    void modelNodesLeadBackToTheirElements_data();
    void modelNodesLeadBackToTheirElements();
    void editedAttributeIsWrittenAndTheRestKept();
    void inheritedTemplateMergesItsParent();
};

void TestTemplateReader::constructsOfTheFormat()
{
    const Report report = TemplateReader::load(fixture("constructs.fr3"));
    QCOMPARE(report.dataSetNames, QStringList { "frxDBDataset1" });
    QCOMPARE(report.variables.size(), 2);
    QCOMPARE(report.variables[1], qMakePair(QString("Shop"), QString("'U Lípy'")));
    QVERIFY(report.script.contains("Memo1.Visible := False;\r\n"));
    QCOMPARE(report.pages.size(), size_t(1)); // the invisible page is not printed

    const ReportPage &page = report.pages[0];
    QCOMPARE(page.columns, 3);
    QCOMPARE(page.columnPositionsMm, (QList<double> { 0, 63.3, 126.6 }));
    // Print order is by kind, not by the order in the file.
    QStringList order;
    for (const Band &b : page.bands)
        order << b.name;
    QCOMPARE(order,
        (QStringList { "ReportTitle1", "PageHeader1", "MasterData1", "Child1", "PageFooter1" }));

    // In the print order checked above, bands[2] is MasterData1.
    const Band &data = page.bands[2];
    QCOMPARE(data.columns, 2);
    QCOMPARE(data.columnWidth, 110.0);
    QCOMPARE(data.columnGap, 3.78);
    QCOMPARE(data.childName, QString("Child1"));

    const ReportObject &memo = data.objects[0];
    QCOMPARE(memo.kind, ObjectKind::Memo);
    // Left can come out as a tiny non-zero value, so it is compared against a tolerance rather
    // than exactly.
    QVERIFY(qAbs(memo.left) < 1e-12);
    QCOMPARE(memo.top, -11.33859);
    QCOMPARE(memo.font.family, QString("arial"));
    QCOMPARE(memo.font.heightPx, 21.0);
    QCOMPARE(memo.font.style, 3);
    QCOMPARE(memo.font.color, QColor(Qt::black)); // system colour: window text
    QCOMPARE(memo.fill.alpha(), 0); // clNone
    QCOMPARE(memo.frame.lines, 15);
    QCOMPARE(memo.frame.width, 0.5);
    QCOMPARE(memo.frame.color, QColor(255, 0, 0));
    QCOMPARE(memo.frame.style, Qt::DashLine);
    QCOMPARE(memo.hAlign, HAlign::Center); // ordinal 2
    QCOMPARE(memo.vAlign, VAlign::Center);
    QCOMPARE(memo.wordWrap, false);
    QCOMPARE(memo.rotation, 90.0);
    QCOMPARE(memo.gapX, 4.0);
    QCOMPARE(memo.gapY, 1.0); // default
    QCOMPARE(memo.displayFormat.kind, DisplayFormat::Numeric);
    QCOMPARE(memo.displayFormat.formatStr, QString("%2.2n"));
    QVERIFY(memo.hideZeros);

    QCOMPARE(data.objects[1].text, QString("old & plain")); // lower-case Memo.text
    QCOMPARE(data.objects[2].font.family, QString("Times New Roman")); // the page's font
    QCOMPARE(data.objects[2].font.heightPx, 16.0);

    const ReportObject &bar = data.objects[3];
    QCOMPARE(bar.kind, ObjectKind::Barcode);
    QCOMPARE(bar.barType, QString("bcCodeEAN13"));
    QCOMPARE(bar.dataField, QString("kod"));
    QCOMPARE(bar.zoom, 1.5);
    QCOMPARE(bar.showText, false);
    QCOMPARE(bar.autoSize, false);
    QCOMPARE(bar.barColor, QColor(0, 0, 255));

    const ReportObject &qr = data.objects[4];
    QCOMPARE(qr.kind, ObjectKind::Barcode2D);
    QCOMPARE(qr.text, QString("12345678")); // from the UTF-16 hex data
    QCOMPARE(qr.errorLevel, QString("ecH"));

    const Band &child = page.bands[3];
    const ReportObject &picture = child.objects[0];
    QCOMPARE(picture.kind, ObjectKind::Picture);
    QImage image;
    // imageData holds encoded image bytes that QImage decodes; the fixture's picture is 2 by 1
    // with a blue right pixel.
    QVERIFY(image.loadFromData(picture.imageData));
    QCOMPARE(image.size(), QSize(2, 1));
    QCOMPARE(QColor(image.pixel(1, 0)), QColor(0, 0, 255));
    QCOMPARE(picture.stretched, false);
    QCOMPARE(child.objects[1].kind, ObjectKind::Line);
    QCOMPARE(child.objects[1].frame.color, QColor(0, 0, 128));
    QCOMPARE(child.objects[2].shape, ReportObject::RoundRectangle);
    QCOMPARE(child.objects[2].fill, QColor(0xF0, 0xF0, 0xF0)); // clBtnFace
    QCOMPARE(child.objects[3].gradientStyle, ReportObject::Vertical);
    QCOMPARE(child.objects[3].endColor, QColor(0, 255, 0));
    // An object kind the model cannot draw becomes Unsupported and leaves a warning that names it.
    QCOMPARE(child.objects[4].kind, ObjectKind::Unsupported);
    QVERIFY(report.warnings.join(' ').contains("Chart1"));

    QCOMPARE(page.objects.size(), size_t(2)); // placed on the page without a band
    QCOMPARE(page.objects[0].text, QString("[Shop]"));
    // A named style gives its font and fill.
    const ReportObject &styled = page.objects[1];
    QCOMPARE(styled.font.family, QString("Arial"));
    QCOMPARE(styled.font.heightPx, 16.0);
    QCOMPARE(styled.font.style, 1);
    QCOMPARE(styled.font.color, QColor(Qt::white));
    QCOMPARE(styled.fill, QColor(128, 128, 128));
}

void TestTemplateReader::lenientPrePass_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Anything after the closing report tag, here designer settings and stray text, is ignored.
    QTest::newRow("settings appended after the report")
        << minimalReport("Text=\"a\"", "[Form4.TfrxObjectInspector]\r\nSplit1=75\r\n<junk>") << "a";
    // A bare ampersand is kept as text while an entity still decodes, so both give an ampersand.
    QTest::newRow("raw ampersand") << minimalReport("Text=\"A & B &#38; C\"") << "A & B & C";
    // A control character that XML does not allow is read as a space.
    QTest::newRow("control character") << minimalReport("Text=\"a\x13z\"") << "a z";
    // Bytes of an old code page in a UTF-8 file are read in the page whose letters they make.
    QTest::newRow("windows-1252 byte in a UTF-8 file")
        << minimalReport("Text=\"Padr\xE3o \xC4\x8D\"") << "Padrão č";
    // Each row also holds a valid UTF-8 sequence, which must still decode as UTF-8 beside the
    // legacy bytes.
    QTest::newRow("windows-1250 bytes in a UTF-8 file")
        << minimalReport("Text=\"Cena v\xE8" "etn\xEC DPH \xC4\x8D\"") << "Cena včetně DPH č";
    // A UTF-8 byte-order mark and bare LF line endings are accepted.
    QTest::newRow("byte-order mark and LF")
        << QByteArray("\xEF\xBB\xBF") + minimalReport("Text=\"a\"").replace("\r\n", "\n") << "a";
}

void TestTemplateReader::lenientPrePass()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const Report report = TemplateReader::read(bytes, "x.fr3");
    QCOMPARE(onlyObject(report).text, text);
}

void TestTemplateReader::notReports_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Each reason is a fragment that the error message must contain, alongside the file name.
    QTest::newRow("empty") << QByteArray() << "prázdný";
    QTest::newRow("blank") << QByteArray(" \r\n") << "prázdný";
    QTest::newRow("designer settings")
        << QByteArray("[Form4.TfrxObjectInspector]\r\nSplit1=75\r\n") << "INI";
    // These rows give only a short prefix, so the start of the file alone must decide the reason.
    QTest::newRow("encrypted") << QByteArray("rij\x01\x02\x03garbage") << "zašifrovaná";
    QTest::newRow("compressed") << QByteArray("\x1F\x8B\x08\x00") << "komprimovaná";
    // Well-formed XML with another root element is rejected, and the message names that root
    // element.
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><html/>")
                               << "kořenový prvek html";
    // An inherited template whose parent is not beside it names the parent.
    QTest::newRow("inherited, no parent")
        << QByteArray("<inherited ParentReport=\"Base.fr3\"/>") << "„Base.fr3“";
    // Truncated XML is reported as an XML error rather than read as a partial report.
    QTest::newRow("cut short") << QByteArray("<TfrxReport Version=\"6\"><TfrxReportPage")
                               << "chyba XML";
}

void TestTemplateReader::notReports()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    try {
        // The path, backslashes included, must appear unchanged in the message.
        TemplateReader::read(bytes, "C:\\sablony\\stitek.fr3");
        QFAIL("accepted a file that is not a report");
    } catch (const TemplateError &e) {
        QVERIFY2(e.message().contains("C:\\sablony\\stitek.fr3"), qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
}

void TestTemplateReader::values_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QVariant>("expected");
    // Numbers are read with either a decimal comma or a decimal point.
    QTest::newRow("decimal comma")
        << QByteArray("Left=\"18,89765\"") << "left" << QVariant(18.89765);
    QTest::newRow("decimal point")
        << QByteArray("Left=\"18.89765\"") << "left" << QVariant(18.89765);
    // 1,5E2 gives 1.5 times 100, which is 150.
    QTest::newRow("exponent") << QByteArray("Left=\"1,5E2\"") << "left" << QVariant(150.0);
    // Colours keep blue in the high byte: 16711680 is 0xFF0000, which gives QColor(0, 0, 255).
    QTest::newRow("colour BGR") << QByteArray("Color=\"16711680\"") << "fill"
                                << QVariant(QColor(0, 0, 255));
    QTest::newRow("colour none") << QByteArray("Color=\"536870911\"") << "fill"
                                 << QVariant(QColor(Qt::transparent));
    QTest::newRow("old system colour")
        << QByteArray("Color=\"-2147483640\"") << "fill" << QVariant(QColor(Qt::black));
    // When both are given, Fill.BackColor takes precedence over Color: 65280 is 0x00FF00, which is
    // green.
    QTest::newRow("fill colour wins") << QByteArray("Color=\"255\" Fill.BackColor=\"65280\"")
                                      << "fill" << QVariant(QColor(0, 255, 0));
    // Frame.Typ is kept as its set of bits, so 9 stays 9.
    QTest::newRow("frame bits") << QByteArray("Frame.Typ=\"9\"") << "frame" << QVariant(9);
    QTest::newRow("lower-case boolean")
        << QByteArray("WordWrap=\"false\"") << "wordwrap" << QVariant(false);
    // With no attribute given, word wrap is on.
    QTest::newRow("default word wrap") << QByteArray("") << "wordwrap" << QVariant(true);
    QTest::newRow("ordinal alignment")
        << QByteArray("HAlign=\"1\"") << "halign" << QVariant(int(HAlign::Right));
    // With no font attributes, the font is Arial with a 13 px height.
    QTest::newRow("default font") << QByteArray("") << "font" << QVariant("Arial 13");
    // Attribute names match without regard to case, the memo. prefix included.
    QTest::newRow("case of attribute names")
        << QByteArray("memo.TEXT=\"x\"") << "text" << QVariant("x");
}

void TestTemplateReader::values()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, what);
    QFETCH(QVariant, expected);
    const ReportObject o = onlyObject(TemplateReader::read(minimalReport(attributes), "x.fr3"));
    // Picks the field named by the row's what column; any other value falls through to text.
    QVariant actual;
    if (what == "left")
        actual = o.left;
    else if (what == "fill")
        actual = o.fill;
    else if (what == "frame")
        actual = o.frame.lines;
    else if (what == "wordwrap")
        actual = o.wordWrap;
    else if (what == "halign")
        actual = int(o.hAlign);
    else if (what == "font")
        actual = QStringLiteral("%1 %2").arg(o.font.family).arg(o.font.heightPx);
    else
        actual = o.text;
    QCOMPARE(actual, expected);
}

void TestTemplateReader::propDataListsOfOldReports()
{
    // A shared fixture whose lists are stored in the binary property stream of older reports.
    const QString path = SharedFiles::path("fixtures/fr3/address-labels-band-2col.fr3");
    REQUIRE_SHARED(path);
    const Report report = TemplateReader::load(path);
    QCOMPARE(report.dataSetNames, QStringList { "fsproduto" });
    const Band &band = report.pages.at(0).bands.at(0);
    QCOMPARE(band.columns, 2);
    QCOMPARE(band.dataSetName, QString("fsproduto"));
    QCOMPARE(band.objects.at(4).displayFormat.formatStr, QString("R$ ###,###,##0.00"));
}

void TestTemplateReader::propDataStringKinds_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("dataSets");
    QTest::addColumn<QString>("variable"); // name=value of the first variable

    const QByteArray item = " DataSet=\"x\" DataSetName=\"frxDBDataset1\"";
    const QByteArray variable = " Name=\"Prodejna\" Value=\"'U Lipy'\"";
    // Long strings carry their byte count in the four-byte size field.
    QTest::newRow("long strings") << listsStream(sizedString(0x0C, item, int(item.size())),
        sizedString(0x0C, variable, int(variable.size())))
                                  << QStringList { "frxDBDataset1" } << "Prodejna='U Lipy'";
    QTest::newRow("short strings in nested lists")
        << listsStream("\x01" + shortString(item) + QByteArray(1, '\0'),
               "\x01" + shortString(variable) + QByteArray(1, '\0'))
        << QStringList { "frxDBDataset1" } << "Prodejna='U Lipy'";
    // The wide row passes UTF-16 bytes with a count of characters, which is half the byte size.
    QString wide = QString::fromLatin1(item);
    QTest::newRow("wide string")
        << listsStream(sizedString(0x12,
               QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2),
               int(wide.size())))
        << QStringList { "frxDBDataset1" } << "";
    const QByteArray utf8 = QString(" DataSetName=\"Štítky\"").toUtf8();
    QTest::newRow("UTF-8 string") << listsStream(sizedString(0x14, utf8, int(utf8.size())))
                                  << QStringList { "Štítky" } << "";
    // These bytes are not UTF-8, and the expected name is their windows-1251 reading.
    const QByteArray cyrillic = " DataSetName=\"\xDD\xF2\xE8\xEA\xE5\xF2\xEA\xE8\"";
    QTest::newRow("ANSI string in windows-1251")
        << listsStream(sizedString(0x0C, cyrillic, int(cyrillic.size())))
        << QStringList { QString::fromUtf8("Этикетки") } << "";
    // Every other kind of value stands before the item and is stepped over.
    const QByteArray others = QByteArray("\x02\x01\x03\x01\x02\x04\x01\x02\x03\x04", 10)
        + '\x05' + QByteArray(10, '\x01') + '\x0F' + QByteArray(4, '\x01') + '\x15'
        + QByteArray(8, '\x01') + '\x10' + QByteArray(8, '\x01') + '\x11' + QByteArray(8, '\x01')
        + '\x13' + QByteArray(8, '\x01') + "\x08\x09\x0D" + shortString("Ident", 0x07)
        + "\x0B\x02" "ab\x01" "c" + QByteArray(1, '\0') + sizedString(0x0A, "\x01\x02\x03", 3);
    // The item comes after all those values, so a wrong length for any one of them would misalign
    // the read and lose frxDBDataset1.
    QTest::newRow("other kinds of value") << listsStream(others + shortString(item))
                                          << QStringList { "frxDBDataset1" } << "";
    // An item of this collection carries DataSet and DataSetName as properties rather than as
    // attribute text, and the DataSetName is still taken.
    QTest::newRow("collection of old converters")
        << listsStream(QByteArray("\x0E\x01", 2) + streamProperty("DataSet", "\x0D")
               + streamProperty("DataSetName", shortString("frDBDataSet1")) + QByteArray(2, '\0'))
        << QStringList { "frDBDataSet1" } << "";
    // The size field claims 5000 bytes but the stream is cut right after abc; the item read before
    // the cut must survive.
    QByteArray broken = listsStream(shortString(item) + sizedString(0x0C, "abc", 5000));
    broken.truncate(broken.indexOf("abc") + 3);
    QTest::newRow("stream cut off inside an item")
        << broken << QStringList { "frxDBDataset1" } << "";
}

void TestTemplateReader::propDataStringKinds()
{
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, dataSets);
    QFETCH(QString, variable);
    const PropData::Lists lists
        = PropData::readReportLists(QString::fromLatin1(stream.toHex().toUpper()));
    QCOMPARE(lists.dataSetNames, dataSets);
    // An empty variable list gives an empty string, which matches the rows that expect "".
    const QString first = lists.variables.isEmpty()
        ? QString()
        : lists.variables.first().first + '=' + lists.variables.first().second;
    QCOMPARE(first, variable);
}

void TestTemplateReader::untouchedTemplatesSaveUnchanged_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("constructs.fr3") << fixture("constructs.fr3");
    QTest::newRow("points-lf.fr3") << fixture("points-lf.fr3");
    // Each real template listed by the fixtures is added as a row of its own.
    for (const auto &[name, path] : TemplateFixtures::realTemplates())
        QTest::newRow(qPrintable(name)) << path;
}

void TestTemplateReader::untouchedTemplatesSaveUnchanged()
{
    QFETCH(QString, path);
    REQUIRE_SHARED(path);
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    const Report report = TemplateReader::read(bytes, path);

    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.fr3");
    // For an unedited report the saved bytes must equal the input exactly, line endings and
    // encoding included.
    TemplateWriter::save(report, copy);
    QFile saved(copy);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray written = saved.readAll();
    // Also a file with legacy 8-bit bytes in a file that says UTF-8: they are written back as
    // they were, not converted.
    QCOMPARE(written, bytes);
}

void TestTemplateReader::modelNodesLeadBackToTheirElements_data()
{
    // Uses the same files as the save test.
    untouchedTemplatesSaveUnchanged_data();
}

void TestTemplateReader::modelNodesLeadBackToTheirElements()
{
    // Bands are sorted into print order and invisible pages dropped (constructs.fr3 has bands
    // out of order, points-lf.fr3 an invisible first page); the paths still lead to the file's
    // elements, and so do the component names.
    QFETCH(QString, path);
    REQUIRE_SHARED(path);
    const Report report = TemplateReader::load(path);
    const Fr3Element &root = report.document.root;
    // A path must reach an element of the expected class whose Name matches, and a named node must
    // be found by findPath at that same path.
    const auto check = [&](const ElementPath &p, const QString &className, const QString &name) {
        const Fr3Element *e = root.at(p);
        QVERIFY2(e, qPrintable(name));
        QCOMPARE(e->name, className);
        QCOMPARE(e->value(u"Name"), name);
        if (!name.isEmpty())
            QCOMPARE(root.findPath(name), std::optional<ElementPath>(p));
    };
    QVERIFY(!report.pages.empty());
    int nodes = 0;
    for (const ReportPage &page : report.pages) {
        check(page.path, "TfrxReportPage", page.name);
        for (const ReportObject &o : page.objects)
            check(o.path, o.className, o.name);
        for (const Band &band : page.bands) {
            check(band.path, band.className, band.name);
            for (const ReportObject &o : band.objects)
                check(o.path, o.className, o.name);
            nodes += 1 + int(band.objects.size());
        }
        nodes += 1 + int(page.objects.size());
    }
    // More than one node must have been checked, so a template whose model comes out empty does
    // not pass.
    QVERIFY(nodes > 1);
}

void TestTemplateReader::editedAttributeIsWrittenAndTheRestKept()
{
    Report report = TemplateReader::load(fixture("constructs.fr3"));
    // Takes the first TfrxReportPage element among the root's children, the element that pages[0]
    // is read from.
    auto pageElement
        = std::find_if(report.document.root.children.begin(), report.document.root.children.end(),
            [](const Fr3Element &e) { return e.name == "TfrxReportPage"; });
    QVERIFY(pageElement != report.document.root.children.end());
    Fr3Element &page = *pageElement;
    // The value is written with a decimal comma, as the last line checks.
    page.set("PaperHeight", Fr3Values::fromNumber(148.5, true));
    QTemporaryDir dir;
    TemplateWriter::save(report, dir.filePath("edited.fr3"));
    const Report again = TemplateReader::load(dir.filePath("edited.fr3"));
    QCOMPARE(again.pages.at(0).paperHeightMm, 148.5);
    QCOMPARE(again.pages.at(0).bands.size(), report.pages.at(0).bands.size());
    // What the model does not understand is still there.
    QVERIFY(again.document.root.child(u"TfrxDialogPage"));
    // In print order, bands[3] is Child1, and its fifth object is the unsupported chart, kept with
    // its class name.
    QCOMPARE(again.pages.at(0).bands.at(3).objects.at(4).className, QString("TfrxChartView"));
    QCOMPARE(again.document.root.child(u"TfrxReportPage")->value(u"PaperHeight"), QString("148,5"));
}

void TestTemplateReader::inheritedTemplateMergesItsParent()
{
    // The parent's page and objects, with what the child changes and adds.
    QTemporaryDir dir;
    // A QVERIFY failure inside the lambda returns only from the lambda.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("RelBase.fr3", R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.9.15">
  <TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="50">
    <TfrxMasterData Name="MasterData1" Top="20" Width="378" Height="100" DataSetName="frxDBDataset1">
      <TfrxMemoView Name="Title" Left="10" Width="200" Height="20" Text="Základ"/>
      <TfrxMemoView Name="Kept" Left="10" Top="30" Width="200" Height="20" Text="Zůstává"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>)");
    // The parent is named by an absolute path that does not exist here; the reader finds
    // RelBase.fr3 by its file name beside the child.
    write("Grafico.fr3", R"(<?xml version="1.0" encoding="utf-8"?>
<inherited ParentReport="C:\Sistema\RelBase.fr3" Version="6.9.15">
  <inherited Name="Page1">
    <inherited Name="MasterData1">
      <inherited Name="Title" Text="Graf" Left="40"/>
      <TfrxMemoView Name="Added" Top="60" Width="100" Height="20" Text="Nový"/>
    </inherited>
  </inherited>
</inherited>)");
    const Report report = TemplateReader::load(dir.filePath("Grafico.fr3"));
    QCOMPARE(report.pages.size(), size_t(1));
    QCOMPARE(report.pages[0].paperWidthMm, 100.0);
    const std::vector<ReportObject> &objects = report.pages[0].bands.at(0).objects;
    QStringList texts;
    for (const ReportObject &o : objects)
        texts << QString("%1:%2@%3").arg(o.name, o.text).arg(o.left);
    // Title takes the child's Text and Left but keeps its place, Kept comes from the parent
    // unchanged, and Added comes last with Left 0 because it gives none.
    QCOMPARE(texts, QStringList({ "Title:Graf@40", "Kept:Zůstává@10", "Added:Nový@0" }));
}

QTEST_GUILESS_MAIN(TestTemplateReader)
#include "tst_templatereader.moc"
