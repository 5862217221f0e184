/*
 * Tests editing a template through its document. An attribute set by path must show up in the
 * rebuilt Report model and, once saved, change only one snippet of the original bytes. A value
 * that does not fit the attribute is refused and leaves the serialised bytes exactly as parsed. A
 * template that nests too deep or is too large is refused with a TemplateError that names the
 * file. modelPath and modelValue look a component up by name, so each data row can name what it
 * edits and what it expects.
 */
#include "templateerror.h"
#include "templatefixtures.h"
#include "templatereader.h"
#include "templatewriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using TemplateFixtures::fixture;

namespace {

// An unreadable fixture gives empty bytes, which then fail the check that before occurs exactly
// once.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path of the page, band or object the model knows by name.
std::optional<ElementPath> modelPath(const Report &report, const QString &name)
{
    // The search goes through the page name, the page's own objects, then each band and its
    // objects. The first match wins, so a duplicate name resolves to the earliest of these.
    for (const ReportPage &page : report.pages) {
        if (page.name == name)
            return page.path;
        for (const ReportObject &o : page.objects)
            if (o.name == name)
                return o.path;
        for (const Band &band : page.bands) {
            if (band.name == name)
                return band.path;
            for (const ReportObject &o : band.objects)
                if (o.name == name)
                    return o.path;
        }
    }
    return std::nullopt;
}

// A value of the model as the printing engine sees it.
QVariant modelValue(const Report &report, const QString &name, const QString &field)
{
    for (const ReportPage &page : report.pages) {
        if (page.name == name) {
            // A page field is returned only when asked for; otherwise the search falls through to
            // bands and objects of the same name.
            if (field == "topMarginMm")
                return page.topMarginMm;
        }
        for (const Band &band : page.bands) {
            if (band.name == name) {
                if (field == "columns")
                    return band.columns;
                if (field == "height")
                    return band.height;
            }
        }
        // The pointers point into report and are used only within this call, while it lives.
        std::vector<const ReportObject *> objects;
        for (const ReportObject &o : page.objects)
            objects.push_back(&o);
        for (const Band &band : page.bands)
            for (const ReportObject &o : band.objects)
                objects.push_back(&o);
        for (const ReportObject *o : objects) {
            if (o->name != name)
                continue;
            // The enums are stored as int so that they compare equal to the QVariant(int(...))
            // values in the data rows. A field not in this table gives an invalid QVariant, which
            // fails the comparison.
            const QHash<QString, QVariant> fields = {
                { "left", o->left },
                { "wordWrap", o->wordWrap },
                { "hAlign", int(o->hAlign) },
                { "vAlign", int(o->vAlign) },
                { "frameColor", o->frame.color },
                { "frameLines", o->frame.lines },
                { "fill", o->fill },
                { "text", o->text },
                { "fontFamily", o->font.family },
                { "fontHeight", o->font.heightPx },
                { "fontStyle", o->font.style },
                { "fontColor", o->font.color },
                { "zoom", o->zoom },
            };
            return fields.value(field);
        }
    }
    return {};
}

} // namespace

class TestFr3Document : public QObject
{
    Q_OBJECT
private slots:
    // The reader warns when it asks a class's table for an attribute the table lacks.
    void init() { QTest::failOnWarning(QRegularExpression(".")); }
    void editThroughTheModel_data();
    void editThroughTheModel();
    void editsThatDoNotFit_data();
    void editsThatDoNotFit();
    void limits_data();
    void limits();
};

void TestFr3Document::editThroughTheModel_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    // The saved file is the original with before replaced by after.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QString c = "constructs.fr3"; // decimal commas, CR LF
    // The tiny value becomes "7,5", written with the decimal comma the file already uses.
    QTest::newRow("pixels") << c << "Memo1"
                            << "Left" << QVariant(7.5) << "left" << QVariant(7.5)
                            << QByteArray(R"(Left="3,46944695195361E-18")")
                            << QByteArray(R"(Left="7,5")");
    QTest::newRow("pixels: geometry is always written")
        << c << "Memo1"
        << "Left" << QVariant(0.0) << "left" << QVariant(0.0)
        << QByteArray(R"(Left="3,46944695195361E-18")") << QByteArray(R"(Left="0")");
    QTest::newRow("millimetres") << c << "Page1"
                                 << "TopMargin" << QVariant(12.5) << "topMarginMm" << QVariant(12.5)
                                 << QByteArray(R"(TopMargin="10")")
                                 << QByteArray(R"(TopMargin="12,5")");
    QTest::newRow("band pixels") << c << "MasterData1"
                                 << "Height" << QVariant(80.25) << "height" << QVariant(80.25)
                                 << QByteArray(R"(Height="75,5906")")
                                 << QByteArray(R"(Height="80,25")");
    // Memo3 had no WordWrap. False is not the default, so the attribute is appended before "/>".
    QTest::newRow("bool") << c << "Memo3"
                          << "WordWrap" << QVariant(false) << "wordWrap" << QVariant(false)
                          << QByteArray(R"(Text="parent font"/>)")
                          << QByteArray(R"(Text="parent font" WordWrap="False"/>)");
    // Memo1 had WordWrap="false". Setting the default true removes the attribute together with its
    // leading space.
    QTest::newRow("bool: the default is left out")
        << c << "Memo1"
        << "WordWrap" << QVariant(true) << "wordWrap" << QVariant(true)
        << QByteArray(R"( WordWrap="false")") << QByteArray();
    // An ordinal of 1 means haRight in the attribute's table. It is written by name, replacing the
    // numeric "2".
    QTest::newRow("enum by ordinal")
        << c << "Memo1"
        << "HAlign" << QVariant(1) << "hAlign" << QVariant(int(HAlign::Right))
        << QByteArray(R"(HAlign="2")") << QByteArray(R"(HAlign="haRight")");
    // The name is matched regardless of case: "hacenter" is written as "haCenter".
    QTest::newRow("enum by name") << c << "Loose"
                                  << "HAlign" << QVariant("hacenter") << "hAlign"
                                  << QVariant(int(HAlign::Center))
                                  << QByteArray(R"(Text="[Shop]"/>)")
                                  << QByteArray(R"(Text="[Shop]" HAlign="haCenter"/>)");
    QTest::newRow("enum: the default is left out")
        << c << "Memo1"
        << "VAlign" << QVariant(0) << "vAlign" << QVariant(int(VAlign::Top))
        << QByteArray(R"( VAlign="vaCenter")") << QByteArray();
    // The colour is written as one integer with red in the low byte: green 128 in the second byte
    // gives 128 × 256 = 32768.
    QTest::newRow("colour") << c << "Memo1"
                            << "Frame.Color" << QVariant(QColor(0, 128, 0)) << "frameColor"
                            << QVariant(QColor(0, 128, 0)) << QByteArray(R"(Frame.Color="255")")
                            << QByteArray(R"(Frame.Color="32768")");
    QTest::newRow("colour: no fill is the default")
        << c << "Shape1"
        << "Fill.BackColor" << QVariant(QColor(Qt::transparent)) << "fill"
        << QVariant(QColor(Qt::transparent)) << QByteArray(R"( Fill.BackColor="-16777201")")
        << QByteArray();
    // Black set over the system colour that already resolves to black keeps the system colour's
    // value in the file.
    QTest::newRow("colour: a system colour set to its own value stays")
        << c << "Memo1"
        << "Font.Color" << QVariant(QColor(Qt::black)) << "fontColor" << QVariant(QColor(Qt::black))
        << QByteArray(R"(Font.Color="-16777208")") << QByteArray(R"(Font.Color="-16777208")");
    // The quote and angle brackets are written as character references.
    QTest::newRow("text") << c << "Loose"
                          << "Text" << QVariant(R"(Cena: "x" <b>)") << "text"
                          << QVariant(R"(Cena: "x" <b>)") << QByteArray(R"(Text="[Shop]")")
                          << QByteArray(R"(Text="Cena: &#34;x&#34; &#60;b&#62;")");
    // The existing "Memo.text" spelling is kept, and the new text replaces the old one there.
    QTest::newRow("text in an old spelling")
        << c << "Memo2"
        << "Text" << QVariant("new") << "text" << QVariant("new")
        << QByteArray(R"(Memo.text="old &#38; plain")") << QByteArray(R"(Memo.text="new")");
    // HexData holds UTF-16LE bytes: Č (U+010C) is "0C01" and "1" is "3100".
    QTest::newRow("UTF-16 text") << c << "QR1"
                                 << "HexData" << QVariant("Č1") << "text" << QVariant("Č1")
                                 << QByteArray(R"(HexData="31003200330034003500360037003800")")
                                 << QByteArray(R"(HexData="0C013100")");
    QTest::newRow("bit set") << c << "Memo1"
                             << "Frame.Typ" << QVariant(5) << "frameLines" << QVariant(5)
                             << QByteArray(R"(Frame.Typ="15")") << QByteArray(R"(Frame.Typ="5")");
    QTest::newRow("bit set: the default is left out")
        << c << "Memo1"
        << "Frame.Typ" << QVariant(0) << "frameLines" << QVariant(0)
        << QByteArray(R"( Frame.Typ="15")") << QByteArray();
    QTest::newRow("integer") << c << "MasterData1"
                             << "Columns" << QVariant(3) << "columns" << QVariant(3)
                             << QByteArray(R"(Columns="2")") << QByteArray(R"(Columns="3")");
    QTest::newRow("number") << c << "BarCode1"
                            << "Zoom" << QVariant(2.0) << "zoom" << QVariant(2.0)
                            << QByteArray(R"(Zoom="1,5")") << QByteArray(R"(Zoom="2")");
    QTest::newRow("font of an object with its own font")
        << c << "Memo1"
        << "Font.Name" << QVariant("Courier New") << "fontFamily" << QVariant("Courier New")
        << QByteArray(R"(Font.Name="arial")") << QByteArray(R"(Font.Name="Courier New")");
    QTest::newRow("font: the default is written")
        << c << "Memo1"
        << "Font.Style" << QVariant(0) << "fontStyle" << QVariant(0)
        << QByteArray(R"(Font.Style="3")") << QByteArray(R"(Font.Style="0")");
    // The negative Font.Height appears in the model as 20 px. ParentFont="False" is added so that
    // the object's own font takes effect instead of the band's.
    QTest::newRow("font of an object that took its band's")
        << c << "Memo3"
        << "Font.Height" << QVariant(-20.0) << "fontHeight" << QVariant(20.0)
        << QByteArray(R"(Text="parent font"/>)")
        << QByteArray(R"(Text="parent font" Font.Height="-20" ParentFont="False"/>)");
    QTest::newRow("font of an object with a style")
        << c << "Styled"
        << "Font.Height" << QVariant(-30.0) << "fontHeight" << QVariant(30.0)
        << QByteArray(R"(Text="Nadpis"/>)")
        << QByteArray(R"(Text="Nadpis" Font.Height="-30" ParentFont="False"/>)");
    // The style's fill is the default for Styled, so a transparent fill differs from it and has to
    // be written.
    QTest::newRow("fill of an object with a style: the style's is the default")
        << c << "Styled"
        << "Fill.BackColor" << QVariant(QColor(Qt::transparent)) << "fill"
        << QVariant(QColor(Qt::transparent)) << QByteArray(R"(Text="Nadpis"/>)")
        << QByteArray(R"(Text="Nadpis" Fill.BackColor="536870911"/>)");

    const QString p = "points-lf.fr3"; // decimal points, LF, FMX colours
    QTest::newRow("pixels with a decimal point")
        << p << "Memo1"
        << "Left" << QVariant(7.25) << "left" << QVariant(7.25) << QByteArray(R"(Left="1.5")")
        << QByteArray(R"(Left="7.25")");
    QTest::newRow("FMX colour") << p << "Memo1"
                                << "Frame.Color" << QVariant(QColor(Qt::red)) << "frameColor"
                                << QVariant(QColor(Qt::red)) << QByteArray(R"(Text="FMX"/>)")
                                << QByteArray(R"(Text="FMX" Frame.Color="-65536"/>)");
}

void TestFr3Document::editThroughTheModel()
{
    QFETCH(QString, file);
    QFETCH(QString, component);
    QFETCH(QString, attribute);
    QFETCH(QVariant, value);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    const QByteArray original = readAll(fixture(file));
    // before must occur exactly once, so that the replace below changes just the edited spot.
    QCOMPARE(original.count(before), 1);
    Report report = TemplateReader::read(original, file);
    const auto path = modelPath(report, component);
    QVERIFY(path);
    QVERIFY(report.document.setAttribute(*path, attribute, value));
    // The model reflects the edit only after it is rebuilt from the document.
    TemplateReader::rebuildModel(report);
    QCOMPARE(modelValue(report, component, field), expected);

    QTemporaryDir dir;
    const QString saved = dir.filePath(file);
    TemplateWriter::save(report, saved);
    QByteArray expectedBytes = original;
    expectedBytes.replace(before, after);
    QCOMPARE(readAll(saved), expectedBytes);
    // Loading the saved file again must give the same model value as the rebuilt model.
    QCOMPARE(modelValue(TemplateReader::load(saved), component, field), expected);
}

void TestFr3Document::editsThatDoNotFit_data()
{
    QTest::addColumn<ElementPath>("path");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("value");
    // The paths are the ones the rows below use in constructs.fr3. {4, 9} leads to no element.
    const ElementPath memo1 { 4, 1, 0 };
    QTest::newRow("path that leads nowhere") << ElementPath { 4, 9 } << "Left" << QVariant(1.0);
    QTest::newRow("attribute the class lacks") << memo1 << "Zoom" << QVariant(2.0);
    QTest::newRow("text for a length") << memo1 << "Left" << QVariant("wide");
    QTest::newRow("number for a bool") << memo1 << "WordWrap" << QVariant(1);
    QTest::newRow("unknown enum name") << memo1 << "HAlign" << QVariant("haMiddle");
    QTest::newRow("enum ordinal out of range") << memo1 << "HAlign" << QVariant(4);
    QTest::newRow("bits the set lacks") << memo1 << "Frame.Typ" << QVariant(16);
    QTest::newRow("fraction for an integer") << ElementPath { 4, 1 } << "Columns" << QVariant(2.5);
    QTest::newRow("number for a text") << memo1 << "Text" << QVariant(2.5);
    QTest::newRow("colour name") << memo1 << "Frame.Color" << QVariant("red");
}

void TestFr3Document::editsThatDoNotFit()
{
    QFETCH(ElementPath, path);
    QFETCH(QString, attribute);
    QFETCH(QVariant, value);
    const QByteArray original = readAll(fixture("constructs.fr3"));
    Fr3Document document = Fr3Document::parse(original, "constructs.fr3");
    // Nothing is written on a refusal. The untouched document must also serialise back to exactly
    // the bytes it was parsed from.
    QVERIFY(!document.setAttribute(path, attribute, value));
    QCOMPARE(document.serialize(), original);
}

void TestFr3Document::limits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal"); // empty: read
    const auto nested = [](int depth) {
        // The report element is the first level.
        return "<TfrxReport>" + QByteArray("<a>").repeated(depth - 1)
            + QByteArray("</a>").repeated(depth - 1) + "</TfrxReport>";
    };
    QTest::newRow("256 levels") << nested(256) << "";
    QTest::newRow("257 levels") << nested(257) << "hlouběji než 256 úrovní";
    QTest::newRow("300000 levels") << nested(300000) << "hlouběji než 256 úrovní";
    // One byte over the limit is enough to be refused.
    QTest::newRow("larger than 64 MB")
        << QByteArray(Fr3Document::maxFileSize + 1, ' ') << "větší než 64 MB";
}

void TestFr3Document::limits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    try {
        const Report report = TemplateReader::read(bytes, "C:\\sablony\\hluboka.fr3");
        QVERIFY2(refusal.isEmpty(), "read a template beyond the limits");
        // For a depth that is read, the deep chain of first children must still be in the
        // document.
        QVERIFY(report.document.root.at(ElementPath(254, 0)));
    } catch (const TemplateError &e) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(e.message()));
        // The message names the path exactly as it was passed to read.
        QVERIFY2(e.message().contains("C:\\sablony\\hluboka.fr3"), qPrintable(e.message()));
        QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestFr3Document)
#include "tst_fr3document.moc"
