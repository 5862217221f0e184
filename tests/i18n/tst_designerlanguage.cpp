// The template designer speaks the language whose report texts were loaded last: its menus,
// its property panel and its counted texts.
#include "designertexts.h"
#include "designerwindow.h"
#include "lexicon.h"
#include "programfolder.h"
#include "reporttexts.h"
#include "scripteddialogs.h"
#include "templatedocument.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QTreeView>

namespace {

// The data folder given at build time, with a trailing slash joined by string-literal
// concatenation; the window test loads its report languages from here.
const QString dataDir = QStringLiteral(LEMMIK_DATA_DIR "/");

// Texts of the menu bar's top-level actions, in order. The test reads the first through value(0),
// which yields an empty string instead of failing when the bar is empty.
QStringList menuTitles(const QMainWindow &window)
{
    QStringList titles;
    for (const QAction *menu : window.menuBar()->actions())
        titles << menu->text();
    return titles;
}

// The column titles of the property panel as the window shows them.
QStringList propertyColumns(const QMainWindow &window)
{
    // The first tree view whose model has exactly two columns is taken as the property panel. With
    // none, the empty list makes the comparison fail.
    for (const QTreeView *view : window.findChildren<QTreeView *>()) {
        const QAbstractItemModel *model = view->model();
        if (!model || model->columnCount() != 2)
            continue;
        return { model->headerData(0, Qt::Horizontal).toString(),
            model->headerData(1, Qt::Horizontal).toString() };
    }
    return {};
}

} // namespace

class TestDesignerLanguage : public QObject
{
    Q_OBJECT
private slots:
    // The loaded report texts outlive each test, so every test starts from, and the run ends on,
    // the built-in Czech ones.
    void init() { ReportTexts::useBuiltIn("cs"); }
    void cleanupTestCase() { ReportTexts::useBuiltIn("cs"); }

    void theWindowFollowsTheLoadedLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("fileMenu");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("fiveMoved");
        QTest::addColumn<QString>("qrCode"); // the tool bar's button for a new QR code
        // Each row gives what the window must show after its language is loaded. The counted text
        // uses five, so each language's form for that count is checked, such as Czech objektů.
        QTest::newRow("Slovak") << "sk"
                                << "&Súbor" << QStringList { "Vlastnosť", "Hodnota" }
                                << "Presunúť 5 objektov"
                                << "QR kód";
        QTest::newRow("English") << "en"
                                 << "&File" << QStringList { "Property", "Value" }
                                 << "Move 5 objects"
                                 << "QR code";
        QTest::newRow("German") << "de"
                                << "&Datei" << QStringList { "Eigenschaft", "Wert" }
                                << "5 Objekte verschieben"
                                << "QR-Code";
        QTest::newRow("Czech") << "cs"
                               << "&Soubor" << QStringList { "Vlastnost", "Hodnota" }
                               << "Přesunout 5 objektů"
                               << "QR kód";
    }
    void theWindowFollowsTheLoadedLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, fileMenu);
        QFETCH(QStringList, columns);
        QFETCH(QString, fiveMoved);
        QFETCH(QString, qrCode);
        // Another language first, so that Czech has something to replace.
        ReportTexts::nastavreportlng(dataDir, code == u"cs" ? "de" : "cs");
        ReportTexts::nastavreportlng(dataDir, code);

        ProgramFolder folder;
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        // The window is built after the texts are loaded, so its menus, panel and actions take
        // them from the start.
        DesignerWindow window(std::make_unique<TemplateDocument>(), dialogs, lexicon,
            folder.path() + "reports", nullptr);
        QCOMPARE(menuTitles(window).value(0), fileMenu);
        QCOMPARE(propertyColumns(window), columns);
        QCOMPARE(designerText("step.move", 5), fiveMoved);
        // The tool bar's button and the Insert menu's item, and no QR action left in Czech.
        QCOMPARE(window.findChild<QAction *>("tool_bcCodeQR")->text(), qrCode);
        QCOMPARE(window.findChild<QAction *>("insertBarcode_bcCodeQR")->text(), qrCode);
        QStringList qrActions;
        for (const QAction *action : window.findChildren<QAction *>()) {
            if (action->text().startsWith(u"QR"))
                qrActions << action->text();
        }
        // Exactly the two QR actions may start with QR, both with the row's text; a QR action
        // still carrying another language's text would add a third entry.
        QCOMPARE(qrActions, QStringList({ qrCode, qrCode }));
        // Only the Czech row may show the Czech word návrhář in the title.
        QVERIFY2(!window.windowTitle().contains(u"návrhář") || code == u"cs",
            qPrintable(window.windowTitle()));
    }

    void aFaultyTextFallsBackOnCzechAlone()
    {
        ProgramFolder folder;
        // Of the English file, menu.file is used because it matches. saveFailed lacks the %1
        // marker of its Czech text and status.zoom adds a %2 marker, so those two, and the missing
        // menu.edit, come from Czech.
        folder.write("lngs/report/en/frxrcDesgn.xml",
            "<resources>"
            "<text name=\"designer.menu.file\">&amp;File</text>"
            "<text name=\"designer.dialog.saveFailed\">Not saved.</text>"
            "<text name=\"designer.status.zoom\">Zoom %1 % of %2</text>"
            "</resources>");
        ReportTexts::nastavreportlng(folder.path(), "en");
        // Keys in the file carry a designer. prefix that designerText leaves off.
        QCOMPARE(designerText("menu.file"), QStringLiteral("&File"));
        QCOMPARE(
            designerText("dialog.saveFailed"), QStringLiteral("Šablonu se nepodařilo uložit. %1"));
        QCOMPARE(designerText("status.zoom"), QStringLiteral("Lupa %1 %"));
        QCOMPARE(designerText("menu.edit"), QStringLiteral("Úpr&avy"));
    }
};

QTEST_MAIN(TestDesignerLanguage)
#include "tst_designerlanguage.moc"
