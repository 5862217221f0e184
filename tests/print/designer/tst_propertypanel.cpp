/*
 * Tests the property panel over real templates. The Designer fixture writes a template into a
 * ProgramFolder, opens it as a TemplateDocument and sets a PropertyPanel over it and a
 * DesignerSelection; the panel's PropertyModel exposes each property under a key. Setting a value
 * through the model either writes the attribute as the template file spells it and pushes one undo
 * step, or emits refused, leaves the tree unchanged and gives the panel a message. The tests
 * compare raw attribute text, displayed values and the serialized bytes after undo, and drive the
 * real editors with key events to check their limits while typing.
 */
#include "designerselection.h"
#include "programfolder.h"
#include "propertymodel.h"
#include "propertypanel.h"
#include "scripteditor.h"
#include "templatedocument.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

// The shelf-label template that ships: a rounded frame, the name, the price as a price, an
// EAN-13 from kod and the code in small print, on an A4 page with one data band of 3 columns.
const QString shelfLabels = QStringLiteral(LEMMIK_DATA_DIR "/reports/regalove-stitky-A4-3x8.fr3");

// Returns the file's bytes, or an empty array when the file cannot be opened.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The objects the shelf labels lack, in a file that writes its numbers with a decimal comma.
const QByteArray otherObjects = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"
    "<TfrxReport Version=\"6.9.3\" ScriptText.Text=\"begin&#13;&#10;end.\">\r\n"
    "  <Datasets>\r\n"
    "    <item DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"/>\r\n"
    "  </Datasets>\r\n"
    "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"100\" PaperHeight=\"50\" PaperSize=\"256\" "
    "LeftMargin=\"2\" RightMargin=\"2\" TopMargin=\"2\" BottomMargin=\"2\">\r\n"
    "    <TfrxMasterData Name=\"MasterData1\" Height=\"170,07874\" Left=\"0\" Top=\"18,89765\" "
    "Width=\"362,83465\" DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\">\r\n"
    "      <TfrxPictureView Name=\"Logo\" Left=\"3,77953\" Top=\"3,77953\" Width=\"75,59055\" "
    "Height=\"37,7953\"/>\r\n"
    "      <TfrxBarcode2DView Name=\"QR\" Left=\"90\" Top=\"3\" Width=\"84\" Height=\"84\" "
    "BarType=\"bcCodeQR\" BarProperties.PixelSize=\"4\" BarProperties.QuietZone=\"0\" "
    "Zoom=\"1\" Expression=\"&#60;frxDBDataset1.&#34;kod&#34;&#62;\"/>\r\n"
    "      <TfrxLineView Name=\"Cara\" Left=\"0\" Top=\"100\" Width=\"100\" Height=\"0\" "
    "Frame.Typ=\"4\"/>\r\n"
    "      <TfrxGradientView Name=\"Prechod\" Left=\"200\" Top=\"3\" Width=\"100\" "
    "Height=\"40\" BeginColor=\"16777215\" EndColor=\"12632256\"/>\r\n"
    "      <TfrxMemoView Name=\"Popis\" Left=\"3\" Top=\"120\" Width=\"200\" Height=\"20\" "
    "AllowExpressions=\"False\" Text=\"Cena\"/>\r\n"
    "    </TfrxMasterData>\r\n"
    "  </TfrxReportPage>\r\n"
    "</TfrxReport>\r\n");

// A template opened in the designer with the panel beside it.
struct Designer
{
    // The default argument reads the shipped template each time a fixture is built; original keeps
    // those bytes for the undo comparisons.
    explicit Designer(const QByteArray &bytes = readAll(shelfLabels))
        : original(bytes)
    { }

    ProgramFolder folder;
    QByteArray original;
    // Members are initialized in declaration order, so folder and original must come before
    // document, which writes them to reports/stitky.fr3 and opens that file; document and
    // selection must come before panel, which takes both.
    TemplateDocument document { folder.write(QStringLiteral("reports/stitky.fr3"), original) };
    DesignerSelection selection;
    PropertyPanel panel { document, selection };
    // A reference to the panel's own model, valid for as long as panel lives.
    PropertyModel &model = *panel.model();

    // The text of an attribute as the file will have it; a null string when it is not written.
    QString attribute(const QString &component, const QString &name) const
    {
        // The name is looked up from the root, so a page, band or object can be named; a missing
        // element or attribute gives a null string, which the tests compare with QString() to
        // check that an attribute was left out.
        const Fr3Element *element = document.tree().root.findByName(component);
        return element && element->has(name) ? element->value(name) : QString();
    }
    QString shown(const QString &key) const
    {
        // The text in the value column, such as "10,00 mm"; a key that is not offered gives an
        // invalid index and so an empty string.
        return model.valueIndex(key).data(Qt::DisplayRole).toString();
    }
    bool set(const QString &key, const QVariant &value)
    {
        // A key the selection does not offer returns false without touching the model.
        const QModelIndex index = model.valueIndex(key);
        if (!index.isValid())
            return false;
        // Yes/no properties are check boxes, so they are set through CheckStateRole with Checked
        // or Unchecked; every other value goes through the edit role.
        if (value.typeId() == QMetaType::Bool)
            return model.setData(
                index, value.toBool() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        return model.setData(index, value);
    }
};

} // namespace

class TestPropertyPanel : public QObject
{
    Q_OBJECT
private slots:
    // failOnWarning makes any later warning whose text matches designerText fail the test, so a
    // text that is missing from the designer's table is caught.
    void initTestCase()
    {
        // Every text the panel shows must be in the designer's table.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("designerText")));
    }

    // A property set through the panel lands in the template as the format writes it, the panel
    // shows the new value, and undo gives back the very bytes that were read.
    void setThroughPanel_data()
    {
        QTest::addColumn<bool>("others"); // otherObjects rather than the shelf labels
        QTest::addColumn<QString>("component"); // empty: nothing selected, the page
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("written"); // null: the attribute is left out
        QTest::addColumn<QString>("shown");

        // An empty component means nothing is selected, and the panel then edits the page named
        // Page1.
        const QString page;
        // Object lengths are shown in millimetres and written in file units at 3.779528 a
        // millimetre: 10 mm becomes 37.79528, and 12.5 mm becomes 47.24409.
        QTest::newRow("left in mm") << false << "Nazev"
                                    << "left" << QVariant(10.0) << "Left"
                                    << "37.79528"
                                    << "10,00 mm";
        QTest::newRow("height in mm") << false << "Nazev"
                                      << "height" << QVariant(12.5) << "Height"
                                      << "47.24409"
                                      << "12,50 mm";
        QTest::newRow("font family") << false << "Nazev"
                                     << "fontName" << QVariant("Times New Roman") << "Font.Name"
                                     << "Times New Roman"
                                     << "Times New Roman";
        // 14 pt is written as the negative height -19.
        QTest::newRow("font size in points") << false << "Nazev"
                                             << "fontSize" << QVariant(14) << "Font.Height"
                                             << "-19"
                                             << "14 pt";
        // Font.Style is a set of bits. Bold off on Nazev leaves 0 and italic on gives 3, so bold
        // is 1 and italic 2; underline on Kod, which had none, gives 4.
        QTest::newRow("bold off") << false << "Nazev"
                                  << "bold" << QVariant(false) << "Font.Style"
                                  << "0"
                                  << "";
        QTest::newRow("italic keeps bold") << false << "Nazev"
                                           << "italic" << QVariant(true) << "Font.Style"
                                           << "3"
                                           << "";
        QTest::newRow("underline") << false << "Kod"
                                   << "underline" << QVariant(true) << "Font.Style"
                                   << "4"
                                   << "";
        // A colour is written as one number with red in the low byte: red is 255, blue 16711680,
        // yellow 65535 and navy 8388608.
        QTest::newRow("font colour") << false << "Nazev"
                                     << "fontColor" << QVariant(QColor(255, 0, 0)) << "Font.Color"
                                     << "255"
                                     << "Červená";
        QTest::newRow("align across") << false << "Nazev"
                                      << "hAlign" << QVariant(2) << "HAlign"
                                      << "haCenter"
                                      << "Na střed";
        // Top is the default vertical alignment, so choosing it removes VAlign from the file
        // instead of writing it.
        QTest::newRow("align down back to default")
            << false << "Cena"
            << "vAlign" << QVariant(0) << "VAlign" << QString() << "Nahoru";
        QTest::newRow("word wrap off") << false << "Nazev"
                                       << "wordWrap" << QVariant(false) << "WordWrap"
                                       << "False"
                                       << "";
        // Turning shrink to fit off likewise drops LemmikShrinkToFit, which is written only as
        // True.
        QTest::newRow("shrink to fit off")
            << false << "Nazev"
            << "shrinkToFit" << QVariant(false) << "LemmikShrinkToFit" << QString() << "";
        QTest::newRow("shrink to fit on") << false << "Cena"
                                          << "shrinkToFit" << QVariant(true) << "LemmikShrinkToFit"
                                          << "True"
                                          << "";
        QTest::newRow("height follows the text") << false << "Nazev"
                                                 << "stretchMode" << QVariant(1) << "StretchMode"
                                                 << "smActualHeight"
                                                 << "Podle textu";
        QTest::newRow("band stretches with its text")
            << false << "MasterData1"
            << "bandStretched" << QVariant(true) << "Stretched"
            << "True"
            << "";
        QTest::newRow("rotation") << false << "Nazev"
                                  << "rotation" << QVariant(90.0) << "Rotation"
                                  << "90"
                                  << "90°";
        QTest::newRow("frame line at the bottom") << false << "Nazev"
                                                  << "frameBottom" << QVariant(true) << "Frame.Typ"
                                                  << "8"
                                                  << "";
        // Frame width follows the same rule as other lengths: 0.5 mm becomes 1.88976.
        QTest::newRow("frame width in mm") << false << "Ramecek"
                                           << "frameWidth" << QVariant(0.5) << "Frame.Width"
                                           << "1.88976"
                                           << "0,50 mm";
        QTest::newRow("frame colour") << false << "Ramecek"
                                      << "frameColor" << QVariant(QColor(Qt::blue)) << "Frame.Color"
                                      << "16711680"
                                      << "Modrá";
        QTest::newRow("fill") << false << "Nazev"
                              << "fill" << QVariant(QColor(255, 255, 0)) << "Color"
                              << "65535"
                              << "Žlutá";
        // Each format writes its own attribute, and the value shown is a sample in that format.
        QTest::newRow("number format")
            << false << "Nazev"
            << "displayFormat" << QVariant("number") << "DisplayFormat.FormatStr"
            << "%2.2n"
            << "Číslo 1 234,50";
        QTest::newRow("date format") << false << "Cena"
                                     << "displayFormat" << QVariant("date") << "DisplayFormat.Kind"
                                     << "fkDateTime"
                                     << "Datum 31.12.2025";
        QTest::newRow("no format") << false << "Cena"
                                   << "displayFormat" << QVariant("text")
                                   << "DisplayFormat.FormatStr" << QString() << "Bez formátu";
        QTest::newRow("text") << false << "Kod"
                              << "text" << QVariant("[frxDBDataset1.\"kods\"]") << "Text"
                              << "[frxDBDataset1.\"kods\"]"
                              << "[frxDBDataset1.\"kods\"]";
        QTest::newRow("bar type") << false << "EAN"
                                  << "barType" << QVariant("bcCode128") << "BarType"
                                  << "bcCode128"
                                  << "Code 128 (sada podle dat)";
        // The module width is written as Zoom in file units: 0.33 mm becomes 1.24724.
        QTest::newRow("module width") << false << "EAN"
                                      << "moduleWidth" << QVariant(0.33) << "Zoom"
                                      << "1.24724"
                                      << "0,330 mm";
        QTest::newRow("human-readable text off") << false << "EAN"
                                                 << "showText" << QVariant(false) << "ShowText"
                                                 << "False"
                                                 << "";
        QTest::newRow("check digit computed") << false << "EAN"
                                              << "checkDigit" << QVariant(1) << "CalcCheckSum"
                                              << "True"
                                              << "Dopočítat";
        QTest::newRow("bar-code rotation") << false << "EAN"
                                           << "rotation" << QVariant(270.0) << "Rotation"
                                           << "270"
                                           << "270°";
        QTest::newRow("bar colour") << false << "EAN"
                                    << "barColor" << QVariant(QColor(0, 0, 128)) << "ColorBar"
                                    << "8388608"
                                    << "Tmavě modrá";
        // A data expression takes the place of the bound field, so DataField is removed and the
        // expression is what prints.
        QTest::newRow("bar-code data unbinds the field")
            << false << "EAN"
            << "expression" << QVariant("<frxDBDataset1.\"kods\">") << "DataField" << QString()
            << "<frxDBDataset1.\"kods\">";
        QTest::newRow("shape") << false << "Ramecek"
                               << "shape" << QVariant(2) << "Shape"
                               << "skEllipse"
                               << "Elipsa";
        QTest::newRow("band height") << false << "MasterData1"
                                     << "height" << QVariant(40.0) << "Height"
                                     << "151.1811"
                                     << "40,00 mm";
        QTest::newRow("band columns") << false << "MasterData1"
                                      << "columns" << QVariant(2) << "Columns"
                                      << "2"
                                      << "2";
        QTest::newRow("band column gap") << false << "MasterData1"
                                         << "columnGap" << QVariant(2.0) << "ColumnGap"
                                         << "7.55906"
                                         << "2,00 mm";
        // Paper choice 11 is A5, so the page gets a width of 148. Unlike object positions, page
        // sizes and margins are written in millimetres.
        QTest::newRow("paper A5") << false << page << "paper" << QVariant(11) << "PaperWidth"
                                  << "148"
                                  << "A5 (148 × 210 mm)";
        // Landscape swaps the sides, so the A4 page's width becomes 297.
        QTest::newRow("landscape turns the paper")
            << false << page << "orientation" << QVariant(1) << "PaperWidth"
            << "297"
            << "Na šířku";
        // Typing a width of its own sets PaperSize to 256, the same value that the page in
        // otherObjects carries.
        QTest::newRow("paper width of its own makes custom paper")
            << false << page << "paperWidth" << QVariant(100.0) << "PaperSize"
            << "256"
            << "100,00 mm";
        QTest::newRow("margin") << false << page << "leftMargin" << QVariant(7.5) << "LeftMargin"
                                << "7.5"
                                << "7,50 mm";
        QTest::newRow("page columns") << false << page << "columns" << QVariant(3) << "Columns"
                                      << "3"
                                      << "3";
        // The rows from here use otherObjects, whose numbers have a decimal comma; the values
        // written into it keep the comma, as in -75,59055.
        QTest::newRow("picture not stretched") << true << "Logo"
                                               << "stretched" << QVariant(false) << "Stretched"
                                               << "False"
                                               << "";
        QTest::newRow("picture without its aspect")
            << true << "Logo"
            << "keepAspectRatio" << QVariant(false) << "KeepAspectRatio"
            << "False"
            << "";
        QTest::newRow("picture centred") << true << "Logo"
                                         << "center" << QVariant(true) << "Center"
                                         << "True"
                                         << "";
        // A 2-D code's Zoom is divided by its pixel size of 4, so 0.5 mm becomes 1.88976 / 4 =
        // 0.47244.
        QTest::newRow("2-D module width counts its pixel size")
            << true << "QR"
            << "moduleWidth" << QVariant(0.5) << "Zoom"
            << "0,47244"
            << "0,500 mm";
        // A line may have a negative width so that it runs to the left, while the refused rows
        // turn down a negative width on a text.
        QTest::newRow("line drawn to the left") << true << "Cara"
                                                << "width" << QVariant(-20.0) << "Width"
                                                << "-75,59055"
                                                << "-20,00 mm";
        QTest::newRow("gradient colour")
            << true << "Prechod"
            << "beginColor" << QVariant(QColor(255, 0, 0)) << "BeginColor"
            << "255"
            << "Červená";
        QTest::newRow("gradient direction") << true << "Prechod"
                                            << "gradientStyle" << QVariant(1) << "Style"
                                            << "gsVertical"
                                            << "Svisle";
        // With AllowExpressions False, brackets are plain text and are not checked as an
        // expression.
        QTest::newRow("text without expressions takes brackets")
            << true << "Popis"
            << "text" << QVariant("Cena [bez DPH]") << "Text"
            << "Cena [bez DPH]"
            << "Cena [bez DPH]";
        // A newline typed in the panel is stored as CR LF, and the shown value stops after the
        // first line with an ellipsis.
        QTest::newRow("lines of a text end in CR LF")
            << true << "Popis"
            << "text" << QVariant("Cena\nbez DPH") << "Text"
            << "Cena\r\nbez DPH"
            << "Cena …";
    }
    void setThroughPanel()
    {
        QFETCH(bool, others);
        QFETCH(QString, component);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, attribute);
        QFETCH(QString, written);
        QFETCH(QString, shown);

        // Each row gets a fresh fixture built from the chosen bytes.
        Designer d(others ? otherObjects : readAll(shelfLabels));
        d.selection.set(component.isEmpty() ? QStringList() : QStringList { component });
        // With nothing selected the edits go to the page, which is named Page1 in both templates.
        const QString target = component.isEmpty() ? QStringLiteral("Page1") : component;
        const QString before = d.shown(key);

        QVERIFY2(d.set(key, value), qPrintable(d.panel.message()));
        QCOMPARE(d.attribute(target, attribute), written);
        QCOMPARE(d.shown(key), shown);
        QCOMPARE(d.document.undoStack()->count(), 1);
        // The undo text must contain the property's label, which is the column-0 cell of the
        // value's row.
        QVERIFY(d.document.undoStack()->undoText().contains(
            d.model.index(d.model.valueIndex(key).row(), 0, d.model.valueIndex(key).parent())
                .data()
                .toString()));

        // Undo must give back the exact bytes, including any attribute the edit added or removed
        // and the way the numbers were written.
        d.document.undoStack()->undo();
        QCOMPARE(d.document.tree().serialize(), d.original);
        QCOMPARE(d.shown(key), before);
    }

    // With several objects selected the panel shows what they have in common; a value that
    // differs shows empty, and setting it is one undo step for all of them.
    void multiSelection()
    {
        Designer d;
        d.selection.set({ QStringLiteral("Nazev"), QStringLiteral("Cena") });
        QCOMPARE(d.model.caption(), QStringLiteral("Vybrány 2 objekty"));
        QCOMPARE(d.shown(QStringLiteral("left")), QStringLiteral("3,00 mm")); // the same
        QCOMPARE(d.shown(QStringLiteral("fontSize")), QString()); // 11 and 20 pt
        // A value that differs between the selected objects shows empty, and MixedRole marks it as
        // mixed.
        QVERIFY(
            d.model.valueIndex(QStringLiteral("fontSize")).data(PropertyModel::MixedRole).toBool());
        // name is offered only when a single object is selected.
        QVERIFY(!d.model.keys().contains(QStringLiteral("name"))); // one name cannot be two

        QVERIFY(d.set(QStringLiteral("fontSize"), 12));
        // Both objects get 12 pt, written as -16, in one undo step whose text counts the objects.
        QCOMPARE(d.attribute(QStringLiteral("Nazev"), QStringLiteral("Font.Height")), "-16");
        QCOMPARE(d.attribute(QStringLiteral("Cena"), QStringLiteral("Font.Height")), "-16");
        QCOMPARE(d.shown(QStringLiteral("fontSize")), QStringLiteral("12 pt"));
        QCOMPARE(d.document.undoStack()->count(), 1);
        QCOMPARE(d.document.undoStack()->undoText(),
            QStringLiteral("Změnit vlastnost Velikost u 2 objektů"));
        // Only the bit that was set changes: Nazev keeps its other bits, each object its own.
        QVERIFY(d.set(QStringLiteral("underline"), true));
        // Nazev keeps its bold bit 1 and gains underline 4, making 5; Cena keeps its own bits.
        QCOMPARE(d.attribute(QStringLiteral("Nazev"), QStringLiteral("Font.Style")), "5");

        // Two undos for the two steps bring back the original bytes.
        d.document.undoStack()->undo();
        d.document.undoStack()->undo();
        QCOMPARE(d.document.tree().serialize(), d.original);

        // A text and a bar code share position and frame, not text layout or bar-code type.
        d.selection.set({ QStringLiteral("Nazev"), QStringLiteral("EAN") });
        // Only keys that both kinds of object have are offered.
        const QStringList keys = d.model.keys();
        QVERIFY(keys.contains(QStringLiteral("width")));
        QVERIFY(keys.contains(QStringLiteral("frameLeft")));
        QVERIFY(!keys.contains(QStringLiteral("wordWrap")));
        QVERIFY(!keys.contains(QStringLiteral("barType")));
    }

    // What the user sees: which object, its groups and its values in shop terms.
    void showsSelection()
    {
        Designer d;
        // With nothing selected, the caption names the page.
        QCOMPARE(d.panel.findChild<QLabel *>(QStringLiteral("propertyCaption"))->text(),
            QStringLiteral("Stránka Page1"));
        QCOMPARE(d.shown(QStringLiteral("paper")), QStringLiteral("A4 (210 × 297 mm)"));
        QCOMPARE(d.shown(QStringLiteral("topMargin")), QStringLiteral("0,50 mm"));

        d.selection.set({ QStringLiteral("EAN") });
        QCOMPARE(d.panel.findChild<QLabel *>(QStringLiteral("propertyCaption"))->text(),
            QStringLiteral("EAN (Čárový kód)"));
        QStringList groups;
        for (int g = 0; g < d.model.rowCount(); ++g)
            groups.append(d.model.index(g, 0).data().toString());
        QCOMPARE(groups,
            QStringList({ "Poloha a velikost", "Písmo", "Rámeček", "Výplň", "Čárový kód",
                "Další vlastnosti" }));
        // The values are shown in shop terms: the bar type as EAN-13 and the module width in
        // millimetres to three decimals.
        QCOMPARE(d.shown(QStringLiteral("barType")), QStringLiteral("EAN-13"));
        QCOMPARE(d.shown(QStringLiteral("moduleWidth")), QStringLiteral("0,265 mm"));
        // The bound field is what prints, so it is what the data row shows.
        QCOMPARE(d.shown(QStringLiteral("expression")), QStringLiteral("<frxDBDataset1.\"kod\">"));
        QCOMPARE(d.shown(QStringLiteral("checkDigit")), QStringLiteral("Podle délky dat"));
        // Rarely needed properties are there, folded away.
        const QModelIndex more = d.model.index(groups.indexOf("Další vlastnosti"), 0);
        QVERIFY(!d.panel.view()->isExpanded(more));
        // The first group starts expanded.
        QVERIFY(d.panel.view()->isExpanded(d.model.index(0, 0)));

        d.selection.set({ QStringLiteral("Cena") });
        QCOMPARE(d.shown(QStringLiteral("displayFormat")), QStringLiteral("Cena 1 234,50 Kč"));
        QCOMPARE(d.shown(QStringLiteral("fontSize")), QStringLiteral("20 pt"));
        // bold shows as a checked box rather than as text.
        QCOMPARE(d.model.valueIndex(QStringLiteral("bold")).data(Qt::CheckStateRole).toInt(),
            int(Qt::Checked));

        // A name no longer in the template (after an undo) is left out.
        d.selection.set({ QStringLiteral("Gone") });
        // The unknown name falls back to the page, as if nothing were selected.
        QCOMPARE(d.model.caption(), QStringLiteral("Stránka Page1"));
    }

    // Values a property cannot take are refused: nothing changes and the panel says why.
    void refused_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message"); // a part of what the panel says

        // The range message gives its limits with a decimal comma and a no-break space as the
        // thousands separator: widths run from 0 to 2 000 mm, the same maximum the editor has in
        // editorRefusesWhileTyping.
        QTest::newRow("width beyond range")
            << "Nazev"
            << "width" << QVariant(5000.0) << "zadejte 0,00 až 2\u00A0000,00";
        QTest::newRow("negative width") << "Nazev"
                                        << "width" << QVariant(-1.0) << "mimo rozsah";
        QTest::newRow("font size zero") << "Nazev"
                                        << "fontSize" << QVariant(0) << "mimo rozsah";
        QTest::newRow("module width zero") << "EAN"
                                           << "moduleWidth" << QVariant(0.0) << "mimo rozsah";
        // A value of the wrong type or outside the choices is refused with the property's label,
        // such as Vlevo for left.
        QTest::newRow("not a number") << "Nazev"
                                      << "left" << QVariant("abc") << "Vlevo";
        QTest::newRow("not a choice") << "Nazev"
                                      << "hAlign" << QVariant(7) << "Zarovnání";
        // Only quarter turns pass, as 90 and 270 do in setThroughPanel.
        QTest::newRow("rotation not a quarter turn") << "Nazev"
                                                     << "rotation" << QVariant(45.0) << "Otočení";
        QTest::newRow("margins wider than the paper")
            << QString() << "leftMargin" << QVariant(250.0) << "mimo rozsah";
        QTest::newRow("paper too small")
            << QString() << "paperWidth" << QVariant(4.0) << "mimo rozsah";
        QTest::newRow("name with a space") << "Nazev"
                                           << "name" << QVariant("Název zboží") << "jen písmena";
        // Names must be unique in the template, and the message quotes the name already taken.
        QTest::newRow("name of another object") << "Nazev"
                                                << "name" << QVariant("Cena") << "„Cena“ už má";
        // The misspelled field nazve is refused, and the message names it.
        QTest::newRow("broken expression in the text")
            << "Nazev"
            << "text" << QVariant("[frxDBDataset1.\"nazve\"]") << "nazve";
        QTest::newRow("unclosed bracket")
            << "Kod"
            << "text" << QVariant("kód [frxDBDataset1.") << "není uzavřena";
        QTest::newRow("broken bar-code data")
            << "EAN"
            << "expression" << QVariant("Copy(<frxDBDataset1.\"kod\">, 1") << "chybí";
    }
    void refused()
    {
        QFETCH(QString, component);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, message);

        Designer d;
        d.selection.set(component.isEmpty() ? QStringList() : QStringList { component });
        // The spy counts refused signals; a refused set must emit exactly one.
        QSignalSpy refusals(&d.model, &PropertyModel::refused);
        QVERIFY(!d.set(key, value));
        QCOMPARE(refusals.count(), 1);
        QVERIFY2(d.panel.message().contains(message), qPrintable(d.panel.message()));
        // A refusal leaves no undo step, and the tree stays byte for byte as it was.
        QCOMPARE(d.document.undoStack()->count(), 0);
        QCOMPARE(d.document.tree().serialize(), d.original);
    }

    // Editors take nothing they would refuse as it is typed: a length beyond its range, a name
    // with letters a script cannot use.
    void editorRefusesWhileTyping()
    {
        Designer d;
        d.selection.set({ QStringLiteral("Nazev") });
        // The panel must be shown and exposed before the view opens real editors.
        d.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.panel));
        const QModelIndex width = d.model.valueIndex(QStringLiteral("width"));
        d.panel.view()->setCurrentIndex(width); // opens the editor, as a click would
        auto *spin = d.panel.view()->findChild<QDoubleSpinBox *>();
        QVERIFY(spin);
        // The editor takes its range and suffix from the property.
        QCOMPARE(spin->maximum(), 2000.0);
        QCOMPARE(spin->suffix(), QStringLiteral(" mm"));

        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("99999"));
        // The fourth 9 would have made 9999 mm: refused as it was typed.
        QCOMPARE(spin->text(), QStringLiteral("999 mm"));
        QTest::keyClick(spin, Qt::Key_Return); // commits once events are processed
        QTRY_COMPARE(d.shown(QStringLiteral("width")), QStringLiteral("999,00 mm"));
        // 999 mm is written as 3775.74803, at 3.779528 units a millimetre.
        QCOMPARE(d.attribute(QStringLiteral("Nazev"), QStringLiteral("Width")), "3775.74803");

        // expandAll makes the rows of every group visible before the name row is chosen.
        d.panel.view()->expandAll();
        const QModelIndex name = d.model.valueIndex(QStringLiteral("name"));
        d.panel.view()->setCurrentIndex(name);
        auto *line = d.panel.view()->findChild<QLineEdit *>();
        QVERIFY(line);
        line->selectAll();
        // Each character is sent as text with Key_unknown so that the accented letters reach the
        // editor; the editor drops á, í, ž and the spaces, which leaves Nzevzbo2.
        for (QChar c : QStringLiteral("Název zboží 2"))
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(line->text(), QStringLiteral("Nzevzbo2"));
        QTest::keyClick(line, Qt::Key_Return);
        // The rename commits only once events are processed, hence QTRY; the selection follows the
        // new name.
        QTRY_COMPARE(d.selection.names(), QStringList { QStringLiteral("Nzevzbo2") });
    }

    // A new name keeps the object selected.
    void renameKeepsSelection()
    {
        Designer d;
        d.selection.set({ QStringLiteral("Nazev") });
        QVERIFY(d.set(QStringLiteral("name"), QStringLiteral("NazevZbozi")));
        QCOMPARE(d.selection.names(), QStringList { QStringLiteral("NazevZbozi") });
        // The caption shows the new name followed by the object's kind.
        QCOMPARE(d.model.caption(), QStringLiteral("NazevZbozi (Text)"));
        QVERIFY(d.document.tree().root.findByName(u"NazevZbozi"));
    }

    // The script tab: shown as text, an edit is one step when the editor loses the focus, kept
    // with the file's line ends; undo shows the old script again.
    void scriptTab()
    {
        Designer d;
        ScriptEditor script(d.document);
        // The editor shows the script with LF line ends.
        QCOMPARE(script.editor()->toPlainText(), QStringLiteral("begin\n\nend."));

        script.editor()->setPlainText(QStringLiteral("begin\n  Nazev.Visible := True;\nend."));
        QCOMPARE(d.document.undoStack()->count(), 0); // typing is not yet a change
        script.commit();
        QCOMPARE(d.document.undoStack()->count(), 1);
        // commit pushes one step named Upravit skript.
        QCOMPARE(d.document.undoStack()->undoText(), QStringLiteral("Upravit skript"));
        // The file gets the script back with CR LF line ends, escaped in the attribute as
        // &#13;&#10;.
        QVERIFY(d.document.tree().serialize().contains(
            "ScriptText.Text=\"begin&#13;&#10;  Nazev.Visible := True;&#13;&#10;end.\""));
        script.commit(); // nothing new
        QCOMPARE(d.document.undoStack()->count(), 1);

        d.document.undoStack()->undo();
        // Undo puts the old text back in the editor as well as in the file.
        QCOMPARE(script.editor()->toPlainText(), QStringLiteral("begin\n\nend."));
        QCOMPARE(d.document.tree().serialize(), d.original);
    }
};

QTEST_MAIN(TestPropertyPanel)
#include "tst_propertypanel.moc"
