/*
 * Checks the designer's data panel. Its model lists the data set's fields and the system values as
 * two groups whose leaves can be dragged. A drag carries plain text plus a JSON payload under the
 * designer's own MIME type, and DataPanelField reads that payload back. Later cases follow a
 * dropped field onward: the price format preset expanded by TextExpander, and the text object that
 * DesignerObjects' factory builds for a drop, measured against TextPainter's line height. Each
 * case builds its own DataPanel or document, so no case depends on another's state.
 */
#include "datapanel.h"
#include "datapanelmodel.h"
#include "fr3document.h"
#include "memorytable.h"
#include "objectfactory.h"
#include "propertymodel.h"
#include "templatereader.h"
#include "textexpander.h"
#include "textpainter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QTreeView>
#include <QtTest>
#include <memory>

class TestDataPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Any warning whose text matches designerText fails whichever test raised it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("designerText")));
    }

    // The panel lists the list's fields and the system values, in that order.
    void listsFieldsAndSystemValues()
    {
        DataPanel panel;
        const DataPanelModel &model = *panel.model();
        // Only two top-level rows, the field group first and the system group second; the loops
        // below read each group's children by these row numbers.
        QCOMPARE(model.rowCount(), 2);
        QStringList fields, system;
        for (int r = 0; r < model.rowCount(model.index(0, 0)); ++r)
            fields.append(model.index(r, 0, model.index(0, 0)).data().toString());
        for (int r = 0; r < model.rowCount(model.index(1, 0)); ++r)
            system.append(model.index(r, 0, model.index(1, 0)).data().toString());
        QCOMPARE(fields,
            QStringList({ "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4",
                "text5" }));
        QCOMPARE(
            system, QStringList({ "[Page#]", "[TotalPages#]", "[Line#]", "[Date]", "[Time]" }));
        // Group rows cannot be dragged, while a leaf found through indexOf by its displayed name
        // can.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled));
        QVERIFY(model.flags(model.indexOf(QStringLiteral("kod"))) & Qt::ItemIsDragEnabled);
    }

    // What a drag carries, as the canvas reads it.
    void dragData_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("format");

        // A list field gives bracketed text for a text object, an angle-bracketed expression and
        // its field name, with no format.
        QTest::newRow("nazev") << "nazev"
                               << "[frxDBDataset1.\"nazev\"]"
                               << "<frxDBDataset1.\"nazev\">"
                               << "nazev"
                               << "";
        // Only cena carries a format, so only this row expects a format key in the JSON.
        QTest::newRow("cena wants the price format") << "cena"
                                                     << "[frxDBDataset1.\"cena\"]"
                                                     << "<frxDBDataset1.\"cena\">"
                                                     << "cena"
                                                     << "price";
        // A system value has no field, so the payload has no data set, and its expression loses
        // the brackets: [Date] becomes Date.
        QTest::newRow("date") << "[Date]"
                              << "[Date]"
                              << "Date"
                              << ""
                              << "";
    }
    void dragData()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QString, expression);
        QFETCH(QString, field);
        QFETCH(QString, format);

        DataPanel panel;
        const QModelIndex index = panel.model()->indexOf(item);
        QVERIFY(index.isValid());
        std::unique_ptr<QMimeData> mime(panel.model()->mimeData({ index }));
        QVERIFY(mime);
        QCOMPARE(mime->text(), text);

        const QJsonObject json = QJsonDocument::fromJson(
            mime->data(QStringLiteral("application/x-lemmik-designer-field")))
                                     .object();
        QCOMPARE(json.value("text").toString(), text);
        QCOMPARE(json.value("expression").toString(), expression);
        QCOMPARE(json.value("field").toString(), field);
        // dataSet is expected exactly when the row has a field, which leaves the [Date] row empty.
        QCOMPARE(json.value("dataSet").toString(),
            field.isEmpty() ? QString() : QStringLiteral("frxDBDataset1"));
        // Presence is checked apart from the value, because value() of a missing key also reads
        // back as an empty string.
        QCOMPARE(json.contains("format"), !format.isEmpty());
        QCOMPARE(json.value("format").toString(), format);

        const std::optional<DataPanelField> read = DataPanelField::fromMimeData(mime.get());
        QVERIFY(read);
        QCOMPARE(read->text, text);
        QCOMPARE(read->expression, expression);
        QCOMPARE(read->format, format);
    }

    // A drop of cena with its format prints the price as a price.
    void priceDropPrintsAPrice()
    {
        // Index 4 of listFields is cena, in the order checked by listsFieldsAndSystemValues.
        std::unique_ptr<QMimeData> mime(DataPanelField::listFields().at(4).toMimeData()); // cena
        const auto field = DataPanelField::fromMimeData(mime.get());
        QVERIFY(field);
        Report report = TemplateReader::read(
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                              "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxMasterData "
                              "Name=\"MasterData1\" Height=\"40\"><TfrxMemoView Name=\"Memo1\" "
                              "Width=\"100\" Height=\"20\"/></TfrxMasterData></TfrxReportPage>"
                              "</TfrxReport>\r\n"),
            QString());
        // The memo gets the dropped text and the dropped format preset, and the model is rebuilt
        // so report.pages reflects the edited document before expansion.
        const ElementPath path = *report.document.root.findPath(u"Memo1");
        QVERIFY(report.document.setAttribute(path, u"Text", field->text));
        QVERIFY(PropertyModel::applyFormatPreset(report.document, path, field->format));
        TemplateReader::rebuildModel(report);

        MemoryTable table({ "cena" });
        table.appendRow({ 24.9 });
        ExpressionContext context;
        context.data = &table;
        context.row = 0;
        const ReportObject &memo = report.pages.front().bands.front().objects.front();
        // With the single row holding 24.9, the expected text has two decimals after a comma, then
        // a no-break space and the currency.
        QCOMPARE(TextExpander::expand(memo, context), QStringLiteral("24,90\u00A0Kč"));
    }

    // A field dropped on a band gets a text object tall enough for a line of its font, inside
    // the band even when dropped near its bottom.
    void aDroppedFieldShowsItsWholeLine_data()
    {
        QTest::addColumn<double>("dropY"); // template pixels from the band's top
        QTest::addColumn<double>("expectedTop");
        QTest::newRow("at the top") << 0.0 << 0.0;
        // The band is 80 template pixels tall; a box placed at 70 would overhang, so the expected
        // top is 80 minus the box's height.
        QTest::newRow("near the bottom: moved up") << 70.0 << -1.0; // -1: its bottom on the band's
    }
    void aDroppedFieldShowsItsWholeLine()
    {
        QFETCH(double, dropY);
        QFETCH(double, expectedTop);
        Fr3Document document = Fr3Document::parse(
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport>"
                              "<TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"MasterData1\" "
                              "Height=\"80\" Width=\"300\"/></TfrxReportPage></TfrxReport>\r\n"),
            QString());
        CanvasCreation drop;
        drop.kind = CanvasCreation::droppedField;
        drop.container = QStringLiteral("MasterData1");
        drop.containerPath = *document.root.findPath(u"MasterData1");
        // A zero-size rectangle gives only the drop point; the factory chooses the width and
        // height.
        drop.rect = QRectF(10, dropY, 0, 0);
        drop.text = QStringLiteral("[frxDBDataset1.\"nazev\"]");
        drop.dataSet = QStringLiteral("frxDBDataset1");
        drop.field = QStringLiteral("nazev");
        QString name;
        // The factory writes into the document, and the result is read back through TemplateReader
        // so the checks see the object as the engine does.
        QVERIFY(DesignerObjects::factory({})(document, drop, &name));
        Report report = TemplateReader::read(document.serialize(), QString());
        const ReportObject &text = report.pages.front().bands.front().objects.front();
        QCOMPARE(text.top, expectedTop < 0 ? 80 - text.height : expectedTop);

        // The line as the engine lays it out fits the box.
        QImage device(1, 1, QImage::Format_RGB32);
        // A fixed resolution on the one-pixel device makes the measured line height independent of
        // the image's default resolution.
        device.setDotsPerMeterX(3780);
        device.setDotsPerMeterY(3780);
        QPainter painter(&device);
        // The sample text with its accents must fit within the height the factory chose, using the
        // object's own font.
        QVERIFY(
            TextPainter::neededHeight(painter, text.width, QStringLiteral("Chléb kmínový"), text, 1)
            <= text.height);
    }

    // Something that is not ours, or broken, is not a field.
    void foreignDrops()
    {
        // Text alone, even in the field's bracket form, is not a field; only the designer's MIME
        // type counts.
        QMimeData plain;
        plain.setText(QStringLiteral("[frxDBDataset1.\"kod\"]"));
        QVERIFY(!DataPanelField::fromMimeData(&plain));
        QMimeData broken;
        // Truncated JSON under the right type is rejected, and so is a null pointer.
        broken.setData(QStringLiteral("application/x-lemmik-designer-field"), "{\"text\":");
        QVERIFY(!DataPanelField::fromMimeData(&broken));
        QVERIFY(!DataPanelField::fromMimeData(nullptr));
    }
};

QTEST_MAIN(TestDataPanel)
#include "tst_datapanel.moc"
