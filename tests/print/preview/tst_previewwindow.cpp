// The preview window as the user drives it, offscreen: page buttons, lazy painting, zoom, find
// with highlights, saving and opening prepared labels, exports.
#include "exportoptionsdialog.h"
#include "labelfixtures.h"
#include "lexicon.h"
#include "pageview.h"
#include "pdfexport.h"
#include "preparedfile.h"
#include "previewwindow.h"
#include "printercalibrations.h"
#include "reportsettingsstore.h"
#include "scripteddialogs.h"
#include "templatesettings.h"

#include <poppler-qt6.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The notes above the pages, without those about fonts this machine lacks (they depend on the
// machine, not on the template).
QStringList notesShown(const PreviewWindow &window)
{
    // Lists the texts of the warnings list, leaving out those that contain the phrase about fonts
    // not installed here.
    auto *list = window.findChild<QListWidget *>("warningsList");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->text().contains(QStringLiteral("zde není nainstalované")))
            shown << list->item(i)->text();
    return shown;
}

// Bundles a shown preview with what it needs. The members are declared before the window, so they
// are built first and destroyed after it, because the window is built from references to them.
struct Preview
{
    std::unique_ptr<PreparedLabels> labels;
    ScriptedDialogs dialogs;
    Lexicon lexicon;
    std::unique_ptr<PreviewWindow> window;

    Preview(const QString &templateName, int rows)
        : labels(shippedLabels(templateName, rows))
        , window(std::make_unique<PreviewWindow>(*labels, dialogs, lexicon))
    {
        window->resize(1000, 700);
        // Export options dialogs take their defaults unless a test answers them otherwise.
        window->optionsDialog = [](ExportOptionsDialog &) { return true; };
        window->show();
        // Lets the shown window lay itself out and paint before the checks run.
        QCoreApplication::processEvents();
    }
    void trigger(const char *action) { window->findChild<QAction *>(action)->trigger(); }
    int pageShown() const { return window->findChild<QSpinBox *>("pageNumber")->value(); }
    // Processes events first so pending paints reach the viewport, then grabs it as an image.
    QImage screen() const
    {
        QCoreApplication::processEvents();
        return window->pageView()->viewport()->grab().toImage();
    }
};

// Pixels of the highlight colour over white paper: strong yellow.
int highlightedPixels(const QImage &image)
{
    // Counts pixels that are strongly yellow: red above 230, green above 200 and blue below 180.
    // White paper fails the blue test, and black text fails the red and green tests.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 230 && c.green() > 200 && c.blue() < 180;
        }
    return count;
}

int darkPixels(const QImage &image)
{
    // Counts nearly black pixels, with grey below 60, which is the ink of text and bar codes.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 60;
    return count;
}

QStringList pdfTexts(const QString &path)
{
    // Gives one simplified text per page, or an empty list when the file cannot be loaded.
    QStringList texts;
    const auto document = Poppler::Document::load(path);
    if (!document)
        return texts;
    for (int page = 0; page < document->numPages(); ++page)
        texts << document->page(page)->text(QRectF()).simplified();
    return texts;
}

}

class TestPreviewWindow : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheFirstPageAt100Percent()
    {
        // 30 labels at 24 per sheet make two pages, so the total reads "z 2".
        Preview preview("regalove-stitky-A4-3x8.fr3", 30);
        QCOMPARE(preview.window->pageView()->zoom(), 1.0);
        QCOMPARE(
            preview.window->findChild<QComboBox *>("zoom")->currentText(), QStringLiteral("100 %"));
        QCOMPARE(preview.pageShown(), 1);
        QCOMPARE(preview.window->findChild<QLabel *>("pageTotal")->text(), QStringLiteral("z 2"));
        QVERIFY(preview.window->windowTitle().contains("regalove-stitky-A4-3x8.fr3"));
        QVERIFY(darkPixels(preview.screen()) > 2000); // labels are drawn, not a blank sheet
    }

    void zoomFromTheTemplate_data()
    {
        QTest::addColumn<QByteArray>("zoomAttribute");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("shown");
        // A missing or negative zoom in the template falls back to 100 %.
        QTest::newRow("as shipped") << QByteArray(R"(PreviewOptions.Zoom="1")") << 1.0 << "100 %";
        QTest::newRow("template's own zoom")
            << QByteArray(R"(PreviewOptions.Zoom="1.5")") << 1.5 << "150 %";
        QTest::newRow("none") << QByteArray() << 1.0 << "100 %";
        QTest::newRow("nonsense") << QByteArray(R"(PreviewOptions.Zoom="-3")") << 1.0 << "100 %";
    }
    void zoomFromTheTemplate()
    {
        QFETCH(QByteArray, zoomAttribute);
        QFETCH(double, zoom);
        QFETCH(QString, shown);
        const QString path = shippedTemplate("termo-50x30-code128.fr3");
        QByteArray bytes = fileBytes(path);
        // Confirms the shipped template still holds the attribute, so the replace below changes
        // something.
        QVERIFY(bytes.contains(R"(PreviewOptions.Zoom="1")"));
        bytes.replace(R"(PreviewOptions.Zoom="1")", zoomAttribute);
        auto labels
            = PreparedLabels::prepareOwned(bytes, path, labelRows(2), QDateTime::currentDateTime());
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        PreviewWindow window(*labels, dialogs, lexicon);
        QCOMPARE(window.pageView()->zoom(), zoom);
        QCOMPARE(window.findChild<QComboBox *>("zoom")->currentText(), shown);
    }

    void pageButtonsMoveThroughThePages()
    {
        Preview preview("termo-50x30-code128.fr3", 40);
        // Next on the last page and previous on the first page leave the page where it is.
        const QList<QPair<const char *, int>> steps { { "nextPageAction", 2 },
            { "nextPageAction", 3 }, { "lastPageAction", 40 }, { "nextPageAction", 40 },
            { "previousPageAction", 39 }, { "firstPageAction", 1 }, { "previousPageAction", 1 } };
        for (const auto &[action, page] : steps) {
            preview.trigger(action);
            QCOMPARE(preview.pageShown(), page);
            // The spin box counts from 1, while the view counts from 0.
            QCOMPARE(preview.window->pageView()->currentPage(), page - 1);
        }
        auto *number = preview.window->findChild<QSpinBox *>("pageNumber");
        // Typing a page number moves the view, and page index 16 is label 17 because this stock
        // puts one label on each page.
        number->setValue(17);
        QCOMPARE(preview.window->pageView()->currentPage(), 16);
        // The page now at the top of the view shows label 17.
        QVERIFY(textsOnPage(preview.labels->prepared, 16).contains("Položka 017"));
    }

    void outlineNamesThePagesAndGoesToThem()
    {
        // 50 labels at 24 per page give pages 1–24, 25–48 and 49–50.
        Preview preview("regalove-stitky-A4-3x8.fr3", 50); // 24 labels a page
        preview.trigger("outlineAction");
        auto *outline = preview.window->findChild<QListView *>("outline");
        QVERIFY(outline->isVisible());
        const QAbstractItemModel *entries = outline->model();
        QCOMPARE(entries->rowCount(), 3);
        QCOMPARE(entries->index(0, 0).data().toString(), QStringLiteral("Strana 1: štítky 1–24"));
        QCOMPARE(entries->index(2, 0).data().toString(), QStringLiteral("Strana 3: štítky 49–50"));
        // Emitting clicked has the same effect as a click on the second entry.
        emit outline->clicked(entries->index(1, 0));
        QCOMPARE(preview.pageShown(), 2);
    }

    void onlyPagesInViewArePainted()
    {
        // 3000 one-label pages. Painting all of them would take far longer than a screenful.
        Preview preview("termo-50x30-code128.fr3", 3000);
        QCoreApplication::processEvents();
        const int first = preview.window->pageView()->paintedPages();
        QVERIFY(first > 0);
        QVERIFY2(first < 12, qPrintable(QString::number(first))); // a screenful, not 3,000 pages
        preview.trigger("lastPageAction");
        preview.screen();
        // After the jump to the end, the total painted stays under two screenfuls, so the pages in
        // between were never painted.
        QVERIFY(preview.window->pageView()->paintedPages() < 2 * 12);
        QCOMPARE(preview.pageShown(), 3000);
    }

    void zoomModes()
    {
        Preview preview("regalove-stitky-A4-3x8.fr3", 10);
        PageView *view = preview.window->pageView();
        // A4 at 96 pixels per inch is about 793.7 × 1122.5 pixels at 100 %.
        const double paperWidthPx = 210 * 96 / 25.4, paperHeightPx = 297 * 96 / 25.4;

        auto *zoomBox = preview.window->findChild<QComboBox *>("zoom");
        preview.window->setZoomChoice("Šířka stránky");
        // Fitting the width leaves the page 24 pixels narrower than the viewport, within 2 pixels,
        // and this still holds after a resize.
        QVERIFY(std::abs(view->zoom() * paperWidthPx - (view->viewport()->width() - 24)) < 2);
        QCOMPARE(zoomBox->currentText(), QStringLiteral("Šířka stránky"));
        preview.window->resize(1200, 800); // the page keeps filling the width
        QCoreApplication::processEvents();
        QVERIFY(std::abs(view->zoom() * paperWidthPx - (view->viewport()->width() - 24)) < 2);
        preview.window->setZoomChoice("Celá stránka");
        QCOMPARE(zoomBox->currentText(), QStringLiteral("Celá stránka"));
        // Fitting the whole page keeps the page height within the viewport, with less than 30
        // pixels spare.
        QVERIFY(view->zoom() * paperHeightPx <= view->viewport()->height());
        QVERIFY(view->zoom() * paperHeightPx > view->viewport()->height() - 30);
        preview.window->setZoomChoice("150");
        QCOMPARE(view->zoom(), 1.5);
        QCOMPARE(
            preview.window->findChild<QComboBox *>("zoom")->currentText(), QStringLiteral("150 %"));
        // Typing into the editable zoom box and pressing Return applies 120 %.
        zoomBox->lineEdit()->selectAll();
        QTest::keyClicks(zoomBox->lineEdit(), "120");
        QTest::keyClick(zoomBox->lineEdit(), Qt::Key_Return);
        QCOMPARE(view->zoom(), 1.2);
        preview.window->setZoomChoice("150");
        // A value that is not a number is ignored, and the box shows the zoom still in use.
        preview.window->setZoomChoice("sto"); // not a number: the zoom stays
        QCOMPARE(view->zoom(), 1.5);
        QCOMPARE(
            preview.window->findChild<QComboBox *>("zoom")->currentText(), QStringLiteral("150 %"));
    }

    void findMarksHitsAndGoesToTheirPage()
    {
        // 60 labels at 24 per page make three pages, with label 050 on page 3.
        Preview preview("regalove-stitky-A4-3x8.fr3", 60); // 24 labels a page: 3 pages
        auto *findText = preview.window->findChild<QLineEdit *>("findText");
        QCOMPARE(highlightedPixels(preview.screen()), 0);

        // The text differs from the label only in letter case, and it still matches.
        findText->setText("položka 050"); // any case
        preview.window->findNext();
        QCOMPARE(preview.pageShown(), 3);
        QVERIFY(highlightedPixels(preview.screen()) > 200);

        // The matches are 020 to 029. With 24 labels a page, 020 to 024 are on page 1 and 025 to
        // 029 on page 2.
        findText->setText("Položka 02"); // 020 … 029: page 1 has 020–024, page 2 the rest
        preview.window->findPrevious(); // from page 3 backwards: the last hit, 029 on page 2
        QCOMPARE(preview.pageShown(), 2);
        preview.window->findNext(); // wraps round to the first hit on page 1
        QCOMPARE(preview.pageShown(), 1);

        QVERIFY(preview.dialogs.shown.isEmpty());
        findText->setText("Banán");
        preview.window->findNext();
        // No match raises one information message and clears the highlights.
        QCOMPARE(preview.dialogs.shown.size(), 1);
        QCOMPARE(preview.dialogs.shown[0].caption, QStringLiteral("informace"));
        QCOMPARE(preview.dialogs.shown[0].text, QStringLiteral("Text „Banán“ nebyl nalezen."));
        QCOMPARE(highlightedPixels(preview.screen()), 0);
    }

    void findBarFromTheKeyboard()
    {
        Preview preview("regalove-stitky-A4-3x8.fr3", 60);
        // Ctrl+F opens the find bar.
        QTest::keyClick(preview.window.get(), Qt::Key_F, Qt::ControlModifier);
        auto *findText = preview.window->findChild<QLineEdit *>("findText");
        QVERIFY(findText->isVisible());
        findText->setText("Položka 0"); // hits 020 … 024 on page 1, 025 … 029 on page 2
        // The typed "2" completes the text to "Položka 02". Six Returns then step through the
        // matches and end on page 2.
        QTest::keyClicks(findText, "2");
        for (int hit = 0; hit < 6; ++hit)
            QTest::keyClick(findText, Qt::Key_Return); // one hit further each time
        QCOMPARE(preview.pageShown(), 2);
        // Escape hides the find bar, clears its highlights and leaves the preview open.
        QTest::keyClick(findText, Qt::Key_Escape);
        QVERIFY(!findText->isVisible());
        QVERIFY(preview.window->isVisible()); // Escape closed the find bar, not the preview
        QCOMPARE(highlightedPixels(preview.screen()), 0);
    }

    void savedLabelsOpenAsThePagesTheyWere()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tisk.lpr");
        QStringList namesBefore;
        {
            Preview preview("cenovky-A4-2x5.fr3", 23);
            namesBefore = namesPrinted(preview.labels->prepared);
            // The queued answer takes the place of the save dialog's chosen path.
            preview.dialogs.fileAnswers.enqueue(path);
            preview.window->savePrepared();
            QVERIFY(preview.dialogs.messageTexts().isEmpty());
        }
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // A saved file starts with its header line, which is how openPrepared tells these files
        // from others.
        QVERIFY(saved.readAll().startsWith("LEMMIK-PRIPRAVENE-STITKY 1\n"));

        // A preview of different labels opens the file and takes over its pages. 23 labels at ten
        // per sheet make three pages, shown with the original template's name.
        Preview other("termo-50x30-code128.fr3", 2);
        other.dialogs.fileAnswers.enqueue(path);
        other.window->openPrepared();
        QVERIFY(other.dialogs.messageTexts().isEmpty());
        QCOMPARE(other.window->labels().prepared.pageCount(), 3);
        QCOMPARE(namesPrinted(other.window->labels().prepared), namesBefore);
        QCOMPARE(other.window->findChild<QLabel *>("pageTotal")->text(), QStringLiteral("z 3"));
        QVERIFY(other.window->windowTitle().contains("cenovky-A4-2x5.fr3"));
        QVERIFY(darkPixels(other.screen()) > 2000);
    }

    void openingAFileThatIsNotPreparedLabels_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A template, a file with the right header but data that cannot be read, and an empty file
        // must each be rejected.
        QTest::newRow("a template") << fileBytes(shippedTemplate("cenovky-A4-2x5.fr3"));
        QTest::newRow("our header, broken data")
            << QByteArray("LEMMIK-PRIPRAVENE-STITKY 1\n\xa5\x01garbage");
        QTest::newRow("empty") << QByteArray();
    }
    void openingAFileThatIsNotPreparedLabels()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("jiny.lpr");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        Preview preview("termo-50x30-code128.fr3", 4);

        preview.dialogs.fileAnswers.enqueue(path);
        preview.window->openPrepared();

        // The last dialog is an error saying the file is not one of prepared labels.
        QCOMPARE(preview.dialogs.shown.last().caption, QStringLiteral("chyba"));
        QVERIFY(preview.dialogs.shown.last().text.contains("není soubor připravených štítků"));
        // The four pages shown before are left in place.
        QCOMPARE(preview.window->labels().prepared.pageCount(), 4); // the labels shown stay
    }

    void exports()
    {
        QTemporaryDir dir;
        Preview preview("regalove-stitky-A4-3x8.fr3", 30);

        preview.dialogs.fileAnswers.enqueue(dir.filePath("stitky.pdf"));
        preview.window->exportPdf();
        const QStringList texts = pdfTexts(dir.filePath("stitky.pdf"));
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].contains("Položka 001") && texts[0].contains("Položka 024"));
        QVERIFY(texts[1].contains("Položka 030"));

        // Each export shows its options first: the PNG pictures at 96 dpi.
        preview.window->optionsDialog = [](ExportOptionsDialog &dialog) {
            dialog.findChild<QSpinBox *>("dpi")->setValue(96);
            return true;
        };
        preview.dialogs.fileAnswers.enqueue(dir.filePath("stitky.png"));
        preview.window->exportPng();
        // 210 mm at 96 dpi is 793.7 pixels, written as 794. Each page gets its own numbered file.
        QCOMPARE(QImage(dir.filePath("stitky-1.png")).width(), 794); // A4 at 96 dpi
        QVERIFY(QFile::exists(dir.filePath("stitky-2.png")));

        // The quick export repeats the last export and asks for the file only.
        const qsizetype shownBefore = preview.dialogs.shown.size();
        preview.dialogs.fileAnswers.enqueue(dir.filePath("znovu.png"));
        preview.window->quickExport();
        QCOMPARE(preview.dialogs.shown.size(), shownBefore + 1);
        QCOMPARE(preview.dialogs.shown.last().kind, ScriptedDialogs::Kind::SaveFile);
        QCOMPARE(QImage(dir.filePath("znovu-1.png")).width(), 794);
    }

    void pageButtonsFitASmallScreen()
    {
        Preview preview("regalove-stitky-A4-3x8.fr3", 30);
        // Checks the buttons still fit in a small window.
        preview.window->resize(1024, 738); // 1024 × 768 less a title bar
        QCoreApplication::processEvents();
        // When LEMMIK_SHOT is set, a picture of the window is saved there for inspection.
        if (!qEnvironmentVariableIsEmpty("LEMMIK_SHOT"))
            preview.window->grab().save(qEnvironmentVariable("LEMMIK_SHOT"));
        // Shown on a tool bar, not moved into its overflow menu, and inside the window.
        const auto onScreen = [&](QWidget *widget) {
            return widget && widget->isVisible()
                && preview.window->rect().contains(
                    QRect(widget->mapTo(preview.window.get(), QPoint()), widget->size()));
        };
        for (const char *name : { "printAction", "pageSetupAction", "nextPageAction",
                 "lastPageAction", "closeAction" }) {
            QWidget *button = nullptr;
            // A button counts only when some tool bar has a widget for the action.
            for (QToolBar *bar : preview.window->findChildren<QToolBar *>())
                if (QWidget *w = bar->widgetForAction(preview.window->findChild<QAction *>(name)))
                    button = w;
            QVERIFY2(onScreen(button), name);
        }
        QVERIFY(onScreen(preview.window->findChild<QSpinBox *>("pageNumber")));
        QVERIFY(onScreen(preview.window->findChild<QLabel *>("pageTotal")));
    }

    void anEmptyReportShowsNoPagesAndWritesNothing()
    {
        // Empty template bytes give a report with no pages.
        auto labels
            = PreparedLabels::prepareOwned({}, {}, labelRows(3), QDateTime::currentDateTime());
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        PreviewWindow window(*labels, dialogs, lexicon);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(window.findChild<QLabel *>("pageTotal")->text(), QStringLiteral("z 0"));
        // Next page and find on an empty report change nothing except the not-found message.
        window.findChild<QAction *>("nextPageAction")->trigger();
        window.findChild<QLineEdit *>("findText")->setText("x");
        window.findNext();
        QCOMPARE(dialogs.messageTexts(), QStringList { "Text „x“ nebyl nalezen." });

        // Exporting or printing says there is nothing to write and asks for no file.
        bool printDialogShown = false;
        // Records whether the print dialog was ever reached.
        window.printDialog = [&](QPrinter &, int, int) { return printDialogShown = true; };
        window.exportPdf();
        window.exportPng();
        window.print();
        QVERIFY(!printDialogShown);
        // Four messages: the find message first, then a warning each for the PDF export, the PNG
        // export and printing.
        QCOMPARE(dialogs.shown.size(), 4);
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(dialogs.shown[i].kind, ScriptedDialogs::Kind::Message);
            QCOMPARE(dialogs.shown[i].caption, QStringLiteral("varování"));
            QVERIFY(dialogs.shown[i].text.startsWith("Sestava nemá žádnou stránku"));
        }
    }

    void warningsShowAboveThePages()
    {
        const QString path = shippedTemplate("termo-50x30-code128.fr3");
        QByteArray bytes = fileBytes(path);
        // Turning on the dot-matrix flag and adding a script call of ShowMessage each produce one
        // note.
        bytes.replace(R"(DotMatrixReport="False")", R"(DotMatrixReport="True")");
        bytes.replace(R"(ScriptText.Text="begin&#13;&#10;&#13;&#10;end.")",
            "ScriptText.Text=\"begin ShowMessage(1); end.\"");
        auto labels
            = PreparedLabels::prepareOwned(bytes, path, labelRows(2), QDateTime::currentDateTime());
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        PreviewWindow window(*labels, dialogs, lexicon);
        window.resize(900, 600);
        window.show();
        QCoreApplication::processEvents();

        auto *bar = window.findChild<QWidget *>("warningsBar");
        QVERIFY(bar->isVisible());
        // The bottom of the bar lies at or above the top of the page view, so the notes sit above
        // the pages.
        QVERIFY(bar->mapTo(&window, QPoint(0, bar->height())).y()
            <= window.pageView()->mapTo(&window, QPoint()).y());
        const QStringList shown = notesShown(window);
        QCOMPARE(shown,
            (QStringList { "Jehličkové sestavy se tisknou jako běžné.",
                "Skript šablony termo-50x30-code128.fr3, řádek 1: „ShowMessage(1)“ program "
                "neprovádí." }));
        const int notes = window.findChild<QListWidget *>("warningsList")->count();
        // The bar's title gives the number of notes in the list.
        QVERIFY(window.findChild<QLabel *>("warningsTitle")->text().contains(QString::number(notes)));
        window.findChild<QPushButton *>("hideWarnings")->click();
        QVERIFY(!bar->isVisible());
        // The notes are shown in the bar only, so no message box appears.
        QVERIFY(dialogs.shown.isEmpty()); // a bar, not a box to click away

        Preview plain("termo-50x30-code128.fr3", 2);
        QCOMPARE(notesShown(*plain.window), QStringList());
    }

    // Labels whose bar code cannot be made: how many, and which items, above the pages.
    void barCodeErrorsAreCountedAboveThePages()
    {
        // Five rows. The first, third and fifth share a code whose check digit is wrong, which
        // makes three labels for one item. The fourth holds a letter, one label for a second item.
        // The twelve-digit code of the second row is accepted. In total that is four labels from
        // two items.
        auto rows = std::make_unique<MemoryTable>(QStringList { "id", "kod", "nazev", "cena" });
        rows->appendRow({ 1, "8590001000013", "Jogurt", 12.9 }); // 4 would be right
        rows->appendRow({ 2, "859000100001", "Mléko", 19.9 });
        rows->appendRow({ 3, "8590001000013", "Jogurt", 12.9 });
        rows->appendRow({ 4, "85900A100002", "Sýr", 34.5 });
        rows->appendRow({ 5, "8590001000013", "Jogurt", 12.9 });
        const QString path = shippedTemplate("regalove-stitky-A4-3x8.fr3");
        auto labels = PreparedLabels::prepareOwned(
            fileBytes(path), path, std::move(rows), QDateTime::currentDateTime());
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        PreviewWindow window(*labels, dialogs, lexicon);
        window.resize(1000, 700);
        window.show();
        QCoreApplication::processEvents();

        QVERIFY(window.findChild<QWidget *>("warningsBar")->isVisible());
        QCOMPARE(notesShown(window),
            (QStringList { "Čárový kód nelze vytvořit na štítcích: 4 (položek: 2):",
                "Položka „Jogurt“ (kód 8590001000013), štítků: 3 – Čárový kód: kontrolní "
                "číslice je 3, správně má být 4",
                "Položka „Sýr“ (kód 85900A100002), štítků: 1 – Čárový kód: znak „A“ sem "
                "nepatří, kód má jen číslice" }));
        // When LEMMIK_SCREENSHOTS is set, a picture of the window is saved into that folder.
        if (!qEnvironmentVariableIsEmpty("LEMMIK_SCREENSHOTS"))
            window.grab().save(qEnvironmentVariable("LEMMIK_SCREENSHOTS") + "/barcodes.png");
    }

    void cancelledWorkLeavesNoFile_data()
    {
        QTest::addColumn<QString>("work");
        QTest::newRow("PDF") << "pdf";
        QTest::newRow("PNG") << "png";
        QTest::newRow("XLSX") << "xlsx";
        QTest::newRow("DOCX") << "docx";
        QTest::newRow("printing to a file") << "print";
    }
    void cancelledWorkLeavesNoFile()
    {
        QFETCH(QString, work);
        QTemporaryDir dir;
        // 20000 labels, one per page, so the work lasts long enough for the progress window to
        // appear.
        Preview preview("termo-50x30-code128.fr3", 20000); // a page a label: long work
        const QString path = dir.filePath("stitky." + (work == "print" ? "pdf" : work));
        // An earlier file of the name stays as it was.
        const QString earlier = work == "png" ? dir.filePath("stitky-00001.png") : path;
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier work");
        }
        // Cancel is pressed as soon as the progress window shows.
        bool progressShown = false;
        QTimer cancelling;
        // Every 20 ms, the timer presses Cancel on the progress window once it is visible.
        QObject::connect(&cancelling, &QTimer::timeout, [&] {
            auto *progress = preview.window->findChild<QProgressDialog *>("workProgress");
            if (progress && progress->isVisible()) {
                progressShown = true;
                progress->cancel();
            }
        });
        cancelling.start(20);
        if (work == "print") {
            preview.window->printDialog = [&](QPrinter &printer, int, int) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                return true;
            };
            preview.window->print();
        } else {
            preview.dialogs.fileAnswers.enqueue(path);
            if (work == "pdf") {
                preview.window->exportPdf();
            } else if (work != "png") {
                // XLSX and DOCX go through exportAs with false as its second argument.
                preview.window->exportAs(*ExportFormats::byExtension(work), false);
            } else {
                preview.window->optionsDialog = [](ExportOptionsDialog &dialog) {
                    dialog.findChild<QSpinBox *>("dpi")->setValue(72);
                    return true;
                };
                preview.window->exportPng();
            }
        }
        cancelling.stop();
        QVERIFY(progressShown);
        // Only the earlier file remains, and no partial or hidden file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QFileInfo(earlier).fileName() });
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("earlier work"));
        // The user is told that the work stopped, not left to guess.
        QCOMPARE(preview.dialogs.messageTexts(),
            QStringList { work == "print" ? "Tisk byl přerušen." : "Export byl přerušen." });
        // The message about the stop uses the information icon.
        QCOMPARE(preview.dialogs.shown.last().icon, Dialogs::Icon::Information);
    }

    void everyFormatIsOfferedWithItsOptions()
    {
        Preview preview("regalove-stitky-A4-3x8.fr3", 30);
        QStringList menu, quick;
        for (QAction *action : preview.window->findChild<QMenu *>("exportMenu")->actions())
            menu << action->text();
        for (QAction *action : preview.window->findChild<QMenu *>("quickExportMenu")->actions())
            quick << action->text();
        // The eight formats in the order the quick-export menu lists them. The export menu must
        // have the same count.
        const QStringList formats { "Dokument PDF", "Obrázky PNG", "Obrázky JPEG", "Stránka HTML",
            "Soubor CSV", "Sešit Excel 2007 (XLSX)", "Tabulka Excel XML",
            "Dokument Word 2007 (DOCX)" };
        QCOMPARE(quick, formats);
        QCOMPARE(menu.size(), formats.size());

        // The options dialog opens on the program's settings of the format.
        QStringList seen;
        // Records what each options dialog opens with, keyed by which fields it has.
        preview.window->optionsDialog = [&](ExportOptionsDialog &dialog) {
            if (auto *separator = dialog.findChild<QLineEdit *>("separator"))
                seen << "separator " + separator->text() + " encoding "
                        + dialog.findChild<QComboBox *>("encoding")->currentText();
            if (auto *quality = dialog.findChild<QSpinBox *>("quality"))
                seen << QString("quality %1").arg(quality->value());
            if (auto *author = dialog.findChild<QLineEdit *>("author"))
                seen << "author " + author->text() + ", subject "
                        + dialog.findChild<QLineEdit *>("subject")->text();
            if (auto *fixed = dialog.findChild<QCheckBox *>("fixedWidth"))
                seen << QString("fixed %1 background %2")
                            .arg(fixed->isChecked())
                            .arg(dialog.findChild<QCheckBox *>("background")->isChecked());
            // Returning false cancels the export, so no file dialog follows.
            return false; // cancelled: no file is asked for
        };
        for (const char *name : { "export.csv", "export.jpg", "export.pdf", "export.html" })
            preview.trigger(name);
        // The defaults of the PDF options, which the PDF dialog must show.
        const PdfExport::Options pdf;
        QCOMPARE(seen,
            (QStringList { "separator ; encoding Windows (windows-1250)", "quality 100",
                "author " + pdf.author + ", subject " + pdf.subject, "fixed 1 background 0" }));
        QVERIFY(pdf.author.startsWith("lemmik "));
        QVERIFY(preview.dialogs.shown.isEmpty());
    }

    void documentNamesStoredByEarlierVersionsGiveWayToThisProgram_data()
    {
        QTest::addColumn<QString>("stored"); // Author, Subject, Creator as the store has them
        QTest::addColumn<QString>("shown"); // as the options dialog shows them
        const PdfExport::Options pdf;
        // The values this program writes by default, joined in the same order as stored.
        const QString own = pdf.author + "|" + pdf.subject + "|" + pdf.creator;
        // Values stored by the report engine or by an earlier version of the program count as
        // defaults and are replaced by the program's own. The user's own entries are kept, and so
        // are empty ones.
        QTest::newRow("the report engine's defaults")
            << "FastReport|FastReport PDF export|FastReport" << own;
        QTest::newRow("an earlier version's defaults")
            << "lemmik 2.10.00.07|lemmik 2.10.00.07 PDF export|lemmik 2.10.00.07" << own;
        QTest::newRow("the user's own entries")
            << "Jana Nováková|Ceník jaro|FastReport Ltd."
            << "Jana Nováková|Ceník jaro|FastReport Ltd.";
        QTest::newRow("entries emptied by the user") << "||"
                                                     << "||";
    }
    void documentNamesStoredByEarlierVersionsGiveWayToThisProgram()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        ReportSettingsStore store(dir.path());
        const QStringList values = stored.split('|');
        const QString group = ReportSettingsStore::exportGroup("pdf");
        store.setValue(group, "Author", values[0]);
        store.setValue(group, "Subject", values[1]);
        store.setValue(group, "Creator", values[2]);
        // The XML group's Creator gets the stored Author value, so the XML dialog must show the
        // first part of shown.
        store.setValue(ReportSettingsStore::exportGroup("xml"), "Creator", values[0]);
        Preview preview("regalove-stitky-A4-3x8.fr3", 3);
        preview.window->setSettingsStore(&store);
        QStringList seen, cutOff;
        preview.window->optionsDialog = [&](ExportOptionsDialog &dialog) {
            // Every value shows whole in its field.
            dialog.show();
            // A field counts as cut off when it is narrower than its text plus 8 pixels.
            for (const QLineEdit *edit : dialog.findChildren<QLineEdit *>())
                if (edit->width() < edit->fontMetrics().horizontalAdvance(edit->text()) + 8)
                    cutOff << edit->objectName();
            if (auto *author = dialog.findChild<QLineEdit *>("author"))
                seen << author->text() + "|" + dialog.findChild<QLineEdit *>("subject")->text()
                        + "|" + dialog.findChild<QLineEdit *>("creator")->text();
            else
                seen << dialog.findChild<QLineEdit *>("creator")->text();
            return false;
        };
        preview.trigger("export.pdf");
        preview.trigger("export.xml");
        QCOMPARE(seen, (QStringList { shown, shown.section('|', 0, 0) }));
        QCOMPARE(cutOff, QStringList());
    }

    void optionsAreRememberedAcrossPreviewsAndRuns()
    {
        QTemporaryDir dir;
        {
            // First run: UTF-8 and a "|" separator are chosen and a CSV is written, with the store
            // left behind when the block ends.
            ReportSettingsStore store(dir.path());
            Preview preview("regalove-stitky-A4-3x8.fr3", 3);
            preview.window->setSettingsStore(&store);
            preview.window->optionsDialog = [](ExportOptionsDialog &dialog) {
                auto *encoding = dialog.findChild<QComboBox *>("encoding");
                encoding->setCurrentIndex(encoding->findText("UTF-8"));
                dialog.findChild<QLineEdit *>("separator")->setText("|");
                return true;
            };
            preview.dialogs.fileAnswers.enqueue(dir.filePath("a.csv"));
            preview.trigger("export.csv");
        }
        // The bytes show the UTF-8 encoding and the "|" separator that were chosen.
        QVERIFY(fileBytes(dir.filePath("a.csv")).startsWith("\xEF\xBB\xBFPolo\xC5\xBEka 001|"));

        // The next run: the store is read from its file again.
        ReportSettingsStore store(dir.path());
        // A calibration is written so the check below can show that resetting the settings keeps
        // it.
        PrinterCalibrations::write(store, { { "Zebra ZD420", { QPointF(1, 2), 100 } } });
        Preview preview("regalove-stitky-A4-3x8.fr3", 3);
        preview.window->setSettingsStore(&store);
        QString shownEncoding;
        preview.window->optionsDialog = [&](ExportOptionsDialog &dialog) {
            shownEncoding = dialog.findChild<QComboBox *>("encoding")->currentText();
            return false;
        };
        preview.trigger("export.csv");
        QCOMPARE(shownEncoding, "UTF-8");
        // The quick-export list uses the remembered options without asking.
        preview.dialogs.fileAnswers.enqueue(dir.filePath("b.csv"));
        // Quick export uses the remembered options without a dialog and writes the same bytes.
        preview.trigger("quickExport.csv");
        QCOMPARE(fileBytes(dir.filePath("b.csv")), fileBytes(dir.filePath("a.csv")));
        // The finished export says so in the preview's status bar.
        QCOMPARE(preview.window->findChild<QStatusBar *>("previewStatus")->currentMessage(),
            "Export dokončen: " + QDir::toNativeSeparators(dir.filePath("b.csv")));

        // The tools menu forgets it all, after asking.
        preview.dialogs.questionAnswers.enqueue(true);
        preview.window->findChild<QAction *>("resetSettingsAction")->trigger();
        // The CSV export group is empty after the reset.
        QCOMPARE(ReportSettingsStore(dir.path()).group("Export.csv"), QVariantMap());
        // A printer's correction, measured on paper, stays.
        QCOMPARE(PrinterCalibrations::read(ReportSettingsStore(dir.path()))
                     .value("Zebra ZD420")
                     .offsetMm,
            QPointF(1, 2));
        preview.trigger("export.csv");
        // After the reset, the CSV dialog opens with the default encoding again.
        QCOMPARE(shownEncoding, "Windows (windows-1250)");
    }

    void zoomAndOffsetAreRemembered()
    {
        QTemporaryDir dir;
        {
            ReportSettingsStore store(dir.path());
            // A stored calibration that setSettingsStore must bring into printOptions.
            PrinterCalibrations::write(store, { { "Zebra ZD420", { QPointF(1.5, -2), 99.5 } } });
            QVERIFY(store.save());
        }
        // A template without a zoom of its own opens as the user left the last preview.
        const QString path = shippedTemplate("termo-50x30-code128.fr3");
        QByteArray bytes = fileBytes(path);
        // Removing the template's own zoom lets the zoom remembered from the last preview apply.
        bytes.replace(R"(PreviewOptions.Zoom="1")", "");
        // The lambda reassigns labels, so the first window is destroyed at the end of its block
        // before the second call replaces the labels it pointed to.
        const auto open = [&](ReportSettingsStore &store, std::unique_ptr<PreparedLabels> &labels,
                              ScriptedDialogs &dialogs, Lexicon &lexicon) {
            labels = PreparedLabels::prepareOwned(
                bytes, path, labelRows(1), QDateTime::currentDateTime());
            auto window = std::make_unique<PreviewWindow>(*labels, dialogs, lexicon);
            window->setSettingsStore(&store);
            return window;
        };
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        std::unique_ptr<PreparedLabels> labels;
        {
            ReportSettingsStore store(dir.path());
            auto window = open(store, labels, dialogs, lexicon);
            QCOMPARE(
                window->printOptions.calibrations.value("Zebra ZD420").offsetMm, QPointF(1.5, -2));
            QCOMPARE(window->printOptions.calibrations.value("Zebra ZD420").scalePercent, 99.5);
            window->setZoomChoice("Celá stránka");
            // accept closes the preview, and the zoom choice is kept in the store.
            window->accept();
        }
        ReportSettingsStore store(dir.path());
        auto window = open(store, labels, dialogs, lexicon);
        QCOMPARE(window->findChild<QComboBox *>("zoom")->currentText(), "Celá stránka");
        QCOMPARE(window->pageView()->zoomMode(), PageView::ZoomMode::WholePage);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void aFailedExportSaysWhyAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("extension");
        for (const char *extension : { "pdf", "png", "html", "csv", "xlsx", "xml", "docx" })
            QTest::newRow(extension) << extension;
    }
    void aFailedExportSaysWhyAndLeavesNothing()
    {
        QFETCH(QString, extension);
        QTemporaryDir dir;
        Preview preview("regalove-stitky-A4-3x8.fr3", 30);
        // The folder chosen in the file dialog is gone by the time the export writes.
        const QString path = dir.filePath("gone/stitky." + extension);
        preview.dialogs.fileAnswers.enqueue(path);
        preview.window->exportAs(*ExportFormats::byExtension(extension), false);
        QCOMPARE(preview.dialogs.messageTexts().size(), 1);
        QVERIFY(preview.dialogs.messageTexts().first().contains(" nelze zapsat: "));
        QVERIFY2(preview.dialogs.messageTexts().first().startsWith(
                     "Soubor " + QDir::toNativeSeparators(dir.filePath("gone/stitky"))),
            qPrintable(preview.dialogs.messageTexts().first()));
        // Nothing is left in the folder, not even a created subfolder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList {});
        QVERIFY(preview.window->isVisible());
    }

    void templateButtonsAndTheToolsMenu_data()
    {
        // The value replaces the template's PreviewOptions.Buttons attribute.
        QTest::addColumn<QString>("buttons"); // PreviewOptions.Buttons
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("as shipped") << "167935"
                                    << QStringList { "exportButton", "quickExportButton",
                                           "toolsButton", "emailAction", "closeAction" }
                                    << QStringList {};
        QTest::newRow("no quick export") << "2047" << QStringList { "exportButton", "toolsButton" }
                                         << QStringList { "quickExportButton" };
        QTest::newRow("print and pages only, no e-mail, no close")
            << QString::number(1 | 1 << 10 | 1 << 12 | 1 << 14)
            << QStringList { "printAction", "nextPageAction", "fullScreenAction" }
            << QStringList { "exportButton", "toolsButton", "emailAction", "closeAction", "zoom",
                   "openAction" };
    }
    void templateButtonsAndTheToolsMenu()
    {
        QFETCH(QString, buttons);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        const QString path = shippedTemplate("termo-50x30-code128.fr3");
        QByteArray bytes = fileBytes(path);
        bytes.replace(R"(PreviewOptions.Buttons="167935")",
            "PreviewOptions.Buttons=\"" + buttons.toUtf8() + "\"");
        auto labels
            = PreparedLabels::prepareOwned(bytes, path, labelRows(2), QDateTime::currentDateTime());
        ScriptedDialogs dialogs;
        Lexicon lexicon;
        PreviewWindow window(*labels, dialogs, lexicon);
        window.resize(1200, 700);
        window.show();
        QCoreApplication::processEvents();
        // For a name that belongs to an action, the tool-bar button showing it is checked.
        // Otherwise the widget of that name is checked.
        const auto visible = [&](const QString &name) {
            QWidget *widget = window.findChild<QWidget *>(name);
            if (auto *action = window.findChild<QAction *>(name))
                for (QToolBar *bar : window.findChildren<QToolBar *>())
                    if (QWidget *w = bar->widgetForAction(action))
                        widget = w;
            return widget && widget->isVisible();
        };
        for (const QString &name : shown)
            QVERIFY2(visible(name), qPrintable(name));
        for (const QString &name : hidden)
            QVERIFY2(!visible(name), qPrintable(name));

        // The e-mail button hands the preview to the mail dialog once one is connected.
        QAction *mail = window.findChild<QAction *>("emailAction");
        // The e-mail action stays disabled until setSendMail connects a handler, and it then
        // passes the window itself as parent.
        QVERIFY(!mail->isEnabled());
        QWidget *parentGiven = nullptr;
        window.setSendMail([&](QWidget *parent) { parentGiven = parent; });
        mail->trigger();
        QCOMPARE(parentGiven, &window);

        QStringList tools;
        for (QAction *action : window.findChild<QMenu *>("toolsMenu")->actions())
            if (!action->isSeparator())
                tools << action->text();
        QCOMPARE(tools,
            (QStringList { "Vzhled stránky…", "Nastavení exportu", "Obnovit výchozí nastavení…" }));
    }

    void printerOfTheTemplate_data()
    {
        // "-" removes the attribute from the template.
        QTest::addColumn<QString>("templatePrinter"); // PrintOptions.Printer, "-" for none
        QTest::addColumn<QString>("programPrinter");
        QTest::addColumn<QString>("used"); // empty: the system's default printer
        const QStringList installed { "Zebra GK420t", "HP LaserJet" };
        QTest::newRow("as shipped") << "Default"
                                    << "Default"
                                    << "";
        QTest::newRow("the template's own") << "Zebra GK420t"
                                            << "Default"
                                            << "Zebra GK420t";
        // The template's name matches an installed printer regardless of letter case, and the
        // installed spelling is returned.
        QTest::newRow("named in other letter case") << "zebra gk420t"
                                                    << "HP LaserJet"
                                                    << "Zebra GK420t";
        QTest::newRow("not installed here") << "Brother QL-800"
                                            << "Default"
                                            << "";
        QTest::newRow("none: the program's") << "-"
                                             << "HP LaserJet"
                                             << "HP LaserJet";
        // Each of these names, even with spaces around it or in capitals, gives the empty result
        // whatever the program's printer.
        for (const char *name : { "Výchozí", "Padrão", "По умолчанию", " Default ", "STANDARD" })
            QTest::newRow(name) << QString::fromUtf8(name) << "HP LaserJet"
                                << "";
    }
    void printerOfTheTemplate()
    {
        QFETCH(QString, templatePrinter);
        QFETCH(QString, programPrinter);
        QFETCH(QString, used);
        const QString path = shippedTemplate("termo-50x30-code128.fr3");
        QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.contains(R"(PrintOptions.Printer="Default")"));
        bytes.replace(R"(PrintOptions.Printer="Default")",
            templatePrinter == "-" ? QByteArray()
                                   : "PrintOptions.Printer=\"" + templatePrinter.toUtf8() + "\"");
        auto labels
            = PreparedLabels::prepareOwned(bytes, path, labelRows(1), QDateTime::currentDateTime());
        // Decides from the template's printer, the program's printer and the installed printers. A
        // template printer that is not installed gives the empty result.
        QCOMPARE(TemplateSettings::printerToUse(
                     labels->report.get(), programPrinter, { "Zebra GK420t", "HP LaserJet" }),
            used);
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
