#include "canvascreation.h"
#include "datapanel.h"
#include "datapanelfield.h"
#include "designercanvas.h"
#include "designerscene.h"
#include "designerselection.h"
#include "designerview.h"
#include "designerwindow.h"
#include "lexicon.h"
#include "memorytable.h"
#include "objectfactory.h"
#include "pageitem.h"
#include "pdfexport.h"
#include "preparer.h"
#include "previewwindow.h"
#include "programfolder.h"
#include "propertymodel.h"
#include "propertypanel.h"
#include "reportsettingsstore.h"
#include "scripteddialogs.h"
#include "templatedocument.h"
#include "templatereader.h"
#include "units.h"
#include "zbarscan.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTreeView>
#include <QtTest>
#include <poppler-qt6.h>

namespace {

// A valid EAN-13 for row i.
QString ean13(int i)
{
    const QString digits = QStringLiteral("859%1").arg(i * 7919 + 13, 9, 10, QLatin1Char('0'));
    int sum = 0;
    for (int k = 0; k < 12; ++k)
        sum += digits[k].digitValue() * (k % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

MemoryTable shelfRows(int count)
{
    MemoryTable table(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    for (int i = 0; i < count; ++i)
        table.appendRow({ i + 1, ean13(i), QString(), QStringLiteral("Jogurt %1").arg(i + 1), 24.9,
            QString(), QString(), QString(), QString(), QString() });
    return table;
}

DataPanelField listField(const QString &name)
{
    for (const DataPanelField &field : DataPanelField::listFields())
        if (field.field == name)
            return field;
    return {};
}

// The designer as a user drives it: the window over a new template, its property panel and its
// data panel.
struct Designer
{
    ProgramFolder folder;
    bool hasReports = QDir(folder.path()).mkpath(QStringLiteral("reports"));
    MemoryTable rows = shelfRows(24);
    ScriptedDialogs dialogs;
    Lexicon lexicon;
    DesignerWindow window { std::make_unique<TemplateDocument>(), dialogs, lexicon,
        QDir(folder.path()).filePath(QStringLiteral("reports")), &rows };
    PropertyModel &properties = *window.findChild<PropertyPanel *>()->model();
    DataPanel &data = *window.findChild<DataPanel *>();

    // Types a value into the property panel's row, as the panel's editor hands it over.
    bool set(const QString &key, const QVariant &value)
    {
        const QModelIndex index = properties.valueIndex(key);
        return index.isValid() && properties.setData(index, value);
    }
    QString selected()
    {
        const QStringList names = window.selection().names();
        return names.size() == 1 ? names.first() : QString();
    }
    const ReportObject *object(const QString &name)
    {
        for (const Band &band : window.document().report().pages.at(0).bands)
            for (const ReportObject &o : band.objects)
                if (o.name == name)
                    return &o;
        return nullptr;
    }
    QAction *action(const char *name) const
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }
};

} // namespace

class TestDesignerJourney : public QObject
{
    Q_OBJECT
private slots:
    // The data panel opens wide enough to show every field's description whole.
    void dataPanelShowsDescriptionsWhole()
    {
        Designer designer;
        designer.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer.window));
        QTreeView *tree = designer.data.view();
        const QAbstractItemModel &model = *tree->model();
        for (int group = 0; group < model.rowCount(); ++group)
            for (int row = 0; row < model.rowCount(model.index(group, 0)); ++row) {
                const QModelIndex description = model.index(row, 1, model.index(group, 0));
                const QRect shown = tree->visualRect(description);
                QVERIFY2(shown.width() >= tree->sizeHintForIndex(description).width()
                        && shown.right() <= tree->viewport()->width(),
                    qPrintable(description.data().toString()));
            }
    }

    // A new user's first template, from an empty report to a printed sheet: A4, 3 × 8 shelf
    // labels of 70 × 37 mm with the name, the price as "24,90 Kč" and an EAN-13 of kod, saved
    // under a new name in reports/, printed to PDF from the file on disk; every label of the PDF
    // shows its name and price and every bar code scans as its row's code.
    void shelfLabelSheetFromAnEmptyReport()
    {
        Designer d;
        d.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.window));
        const Report &report = d.window.document().report();
        QCOMPARE(report.pages.size(), 1);
        const QString band = report.pages.at(0).bands.at(0).name;

        // The page: nothing selected, the panel shows the paper; the sheet has no margins but a
        // half millimetre at the top.
        d.window.selection().clear();
        QVERIFY(d.set(QStringLiteral("leftMargin"), 0.0));
        QVERIFY(d.set(QStringLiteral("rightMargin"), 0.0));
        QVERIFY(d.set(QStringLiteral("topMargin"), 0.5));
        QVERIFY(d.set(QStringLiteral("bottomMargin"), 0.0));

        // The data band: one label, three across.
        d.window.selection().set({ band });
        QVERIFY(d.set(QStringLiteral("height"), 37.0));
        QVERIFY(d.set(QStringLiteral("columns"), 3));
        QVERIFY(d.set(QStringLiteral("columnWidth"), 70.0));

        // Name and price by a double-click in the data panel: each lands in the band below the
        // one before, not on top of it.
        emit d.data.fieldActivated(listField(QStringLiteral("nazev")));
        const QString name = d.selected();
        QVERIFY(!name.isEmpty());
        QVERIFY(d.set(QStringLiteral("left"), 3.0));
        QVERIFY(d.set(QStringLiteral("top"), 2.0));
        QVERIFY(d.set(QStringLiteral("width"), 64.0));
        emit d.data.fieldActivated(listField(QStringLiteral("cena")));
        const QString price = d.selected();
        QVERIFY(!price.isEmpty() && price != name);
        QVERIFY2(d.object(price)->top >= d.object(name)->top + d.object(name)->height,
            "the second field covers the first");
        QVERIFY(d.set(QStringLiteral("left"), 3.0));
        QVERIFY(d.set(QStringLiteral("width"), 64.0));
        QVERIFY(d.set(QStringLiteral("fontSize"), 14));

        // The bar code from the object bar, drawn on the band; a double-click on kod in the data
        // panel makes it the code's data.
        d.action("tool_bcCodeEAN13")->trigger();
        CanvasCreation creation;
        creation.kind = d.window.canvas()->createKind();
        creation.container = band;
        creation.containerPath = report.pages.at(0).bands.at(0).path;
        creation.rect = QRectF(Units::mmToPixels(8), Units::mmToPixels(14), Units::mmToPixels(54),
            Units::mmToPixels(21));
        QVERIFY(d.window.canvas()->view()->create(creation));
        const QString code = d.selected();
        QCOMPARE(d.object(code)->kind, ObjectKind::Barcode);
        emit d.data.fieldActivated(listField(QStringLiteral("kod")));
        QCOMPARE(d.selected(), code);
        QCOMPARE(d.object(code)->dataField, QStringLiteral("kod"));

        // "Uložit jako": the name the user types gets ".fr3"; the title names the file.
        const QString path = QDir(d.folder.path()).filePath(QStringLiteral("reports/regal.fr3"));
        d.dialogs.fileAnswers.enqueue(path.chopped(4));
        d.action("save")->trigger(); // a new template has no file yet: Uložit asks for one
        QVERIFY2(
            d.dialogs.messageTexts().isEmpty(), qPrintable(d.dialogs.messageTexts().join('\n')));
        QVERIFY(QFile::exists(path));
        QVERIFY(!d.window.document().isModified());
        QVERIFY(d.window.windowTitle().contains(QStringLiteral("regal.fr3")));

        // What lands on disk prints one sheet of 24 labels.
        const Report saved = TemplateReader::load(path);
        const PreparedReport prepared = Preparer::prepare(saved, d.rows);
        QCOMPARE(prepared.pageCount(), 1);
        const QString pdf = QDir(d.folder.path()).filePath(QStringLiteral("regal.pdf"));
        PdfExport::write(prepared, pdf);
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
        QVERIFY(document);
        QCOMPARE(document->numPages(), 1);
        const std::unique_ptr<Poppler::Page> page(document->page(0));
        QCOMPARE(page->pageSizeF().toSize(), QSize(595, 842)); // A4 in points
        // The price has a no-break space before "Kč"; the PDF's text may give it as a space.
        const QString text = page->text(QRectF()).replace(QChar(0xA0), u' ');
        QCOMPARE(text.count(QStringLiteral("24,90 Kč")), 24);
        // The property panel names the format the data panel gave the price.
        d.window.selection().set({ price });
        QCOMPARE(d.properties.valueIndex(QStringLiteral("displayFormat")).data().toString(),
            QStringLiteral("Cena 1 234,50 Kč"));
        for (int i = 1; i <= 24; ++i)
            QVERIFY2(!page->search(QStringLiteral("Jogurt %1").arg(i)).isEmpty(), qPrintable(text));

        // Every label's code, row by row, as a scanner reads the printed page.
        document->setRenderHint(Poppler::Document::Antialiasing, false);
        const QImage image = page->renderToImage(300, 300);
        QStringList scanned = scanBarcodes(image);
        QStringList expected;
        for (int i = 0; i < 24; ++i)
            expected << QStringLiteral("EAN-13:") + ean13(i);
        scanned.sort();
        expected.sort();
        QCOMPARE(scanned, expected);
    }

    // A template opens so that a label is seen whole and enlarged, and a sheet larger than the
    // window across its full width from the top, not cut at the side at true size.
    void opensWithTheLabelWholeOrTheSheetAcross_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("wholeInView");
        QTest::addColumn<bool>("enlarged");
        QTest::newRow("50 x 30 mm thermal label") << "termo-50x30-code128.fr3" << true << true;
        QTest::newRow("A4 sheet of shelf labels") << "regalove-stitky-A4-3x8.fr3" << false << false;
    }
    void opensWithTheLabelWholeOrTheSheetAcross()
    {
        QFETCH(QString, file);
        QFETCH(bool, wholeInView);
        QFETCH(bool, enlarged);
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        const QString path = QStringLiteral(LEMMIK_DATA_DIR "/reports/") + file;
        DesignerWindow window(std::make_unique<TemplateDocument>(path), dialogs, lexicon,
            QFileInfo(path).path(), nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DesignerView *view = window.canvas()->view();
        const QRectF paper = view->designerScene()->pageItem()->paper();
        const QRect onScreen = view->mapFromScene(paper).boundingRect();
        const QRect viewport = view->viewport()->rect();
        // Across: both side edges of the paper are in the window.
        QVERIFY2(viewport.left() <= onScreen.left() && onScreen.right() <= viewport.right(),
            qPrintable(QStringLiteral("paper %1..%2, window %3..%4")
                           .arg(onScreen.left())
                           .arg(onScreen.right())
                           .arg(viewport.left())
                           .arg(viewport.right())));
        QCOMPARE(viewport.contains(onScreen), wholeInView);
        QCOMPARE(view->zoom() > 1.5, enlarged);
        // The top of the paper is in view.
        QVERIFY(onScreen.top() >= viewport.top());
    }

    // "Náhled" in the designer remembers its state where the main window's preview does: in the
    // program folder's report settings, written when the preview closes.
    void previewKeepsItsSettingsInTheProgramFolder()
    {
        Designer d;
        ReportSettingsStore store(d.folder.path());
        d.window.setSettingsStore(&store);
        emit d.data.fieldActivated(listField(QStringLiteral("nazev")));
        bool closed = false;
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *preview = qobject_cast<PreviewWindow *>(w);
                    preview && preview->isVisible()) {
                    preview->reject();
                    closed = true;
                }
        });
        d.action("preview")->trigger();
        QVERIFY(closed);
        QFile file(QDir(d.folder.path()).filePath(ReportSettingsStore::fileName()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(
            text.contains(QStringLiteral("[Preview]")) && text.contains(QStringLiteral("Zoom=")),
            qPrintable(text));
    }

    // A right click offers what can be done to what it is on.
    void contextMenuForObjectsAndBands()
    {
        Designer d;
        const QString band = d.window.document().report().pages.at(0).bands.at(0).name;
        emit d.data.fieldActivated(listField(QStringLiteral("nazev")));
        const auto texts = [](const QMenu &menu) {
            QStringList names;
            for (const QAction *a : menu.actions())
                if (!a->isSeparator())
                    names << a->objectName();
            return names;
        };
        QCOMPARE(texts(*d.window.contextMenu(false)),
            QStringList(
                { "cut", "copy", "paste", "delete", "bringToFront", "sendToBack", "properties" }));
        d.window.selection().set({ band });
        QCOMPARE(
            texts(*d.window.contextMenu(true)), QStringList({ "paste", "delete", "properties" }));
        // Odstranit from the band's menu removes the band.
        d.window.contextMenu(true)->actions().at(1)->trigger();
        QVERIFY(d.window.document().report().pages.at(0).bands.empty());
    }
};

QTEST_MAIN(TestDesignerJourney)
#include "tst_designerjourney.moc"
