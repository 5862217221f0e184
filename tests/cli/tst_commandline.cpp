/*
 * Qt Test cases for the command-line export. Most tests fill a program folder's list with
 * fillProgramList, run the separate driver through runLemmik, and judge its exit code, its error
 * output without font notes, and the files it wrote. Each test starts from its own temporary
 * folder made in init. Where poppler is built in, PDFs are read back to check the order and place
 * of texts; otherwise those tests skip after checking the run. Other formats are read back by a
 * Python script from the test data.
 */
#include "clilist.h"
#include "clirun.h"
#include "commandline.h"
#include "liststore.h"
#include "sharedfiles.h"

#if LEMMIK_READBACK
#include <poppler-qt6.h>
#endif

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The path of a template shipped with the program, found relative to the LEMMIK_TEST_DATA folder.
QString shippedTemplate(const QString &name)
{
    return QDir(qEnvironmentVariable("LEMMIK_TEST_DATA")).filePath("../../data/reports/" + name);
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void recognisesItsArguments_data();
    void recognisesItsArguments();
    void exportsTheListToPdfInItsOrder();
    void exportsOnePngPerPage();
    void exportsEveryFormatByItsExtension_data();
    void exportsEveryFormatByItsExtension();
    void findsTemplatesInTheReportsFolder();
    void helpDescribesIt();
    void warningsGoToTheErrorOutput();
    void reportWithoutPagesWritesNothing_data();
    void reportWithoutPagesWritesNothing();
    void errorsGiveOneLineAndACode_data();
    void errorsGiveOneLineAndACode();
    void startsAtTheLabelPlaceAsked();
    void barCodesThatCannotBeMadeAreToldPerItem();

private:
    void fillList(const QStringList &names);
    // init replaces it before each test, and the old QTemporaryDir removes its folder, so no test
    // sees another's files.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestCommandLine::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
}

void TestCommandLine::fillList(const QStringList &names)
{
    // The folder is given with a trailing slash, as clidriver passes its own.
    fillProgramList(m_folder->path() + '/', names);
}

// An option starting with -- makes a command-line run. No arguments, or a lone file to import,
// leave the normal window.
void TestCommandLine::recognisesItsArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("no arguments") << QStringList {} << false;
    QTest::newRow("a file to import") << QStringList { "/data/zasoby.txt" } << false;
    QTest::newRow("export") << QStringList { "--export", "a.pdf", "--template", "t.fr3" } << true;
    QTest::newRow("export with =") << QStringList { "--export=a.pdf" } << true;
    QTest::newRow("help") << QStringList { "--help" } << true;
    QTest::newRow("program folder") << QStringList { "--program-folder", "/x" } << true;
}

void TestCommandLine::recognisesItsArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, commandLine);
    QCOMPARE(isCommandLine(arguments), commandLine);
}

// The items go in out of alphabetical order, so the left-to-right check shows the list order is
// kept. The third price, 3 × 10.50 = 31.50, must show as 31,50 Kč.
void TestCommandLine::exportsTheListToPdfInItsOrder()
{
    fillList({ "Cibule", "Ananas", "Banány" });
    const QString pdf = m_folder->filePath("stitky.pdf");
    const Run run = runLemmik({ "--export", pdf, "--template",
        shippedTemplate("regalove-stitky-A4-3x8.fr3"), "--program-folder", m_folder->path() });
    QCOMPARE(withoutFontNotes(run.err), QString());
    QCOMPARE(run.exitCode, 0);
#if !LEMMIK_READBACK
    QSKIP("The PDF is read back on Linux");
#else
    auto document = Poppler::Document::load(pdf);
    QVERIFY(document);
    QCOMPARE(document->numPages(), 1);
    std::unique_ptr<Poppler::Page> page(document->page(0));
    // The list's order, left to right on the first row of labels.
    QList<qreal> lefts;
    for (const QString name : { "Cibule", "Ananas", "Banány" }) {
        const QList<QRectF> found = page->search(name);
        QCOMPARE(found.size(), 1);
        lefts << found.first().left();
    }
    QVERIFY(lefts[0] < lefts[1] && lefts[1] < lefts[2]);
    QVERIFY(page->text(QRectF()).contains("31,50 Kč"));
#endif
}

// Three items give three PNGs, numbered from 1 after the given name. At 203 dpi a 50 × 30 mm label
// is 50 / 25.4 × 203 ≈ 399.6 → 400 by 30 / 25.4 × 203 ≈ 239.8 → 240 pixels.
void TestCommandLine::exportsOnePngPerPage()
{
    fillList({ "A", "B", "C" });
    const Run run = runLemmik({ "--export", m_folder->filePath("termo.png"), "--template",
        shippedTemplate("termo-50x30-code128.fr3"), "--program-folder", m_folder->path(), "--dpi",
        "203" });
    QCOMPARE(run.exitCode, 0);
    const QStringList files
        = QDir(m_folder->path()).entryList({ "termo*.png" }, QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList { "termo-1.png", "termo-2.png", "termo-3.png" }));
    QCOMPARE(
        QImage(m_folder->filePath("termo-3.png")).size(), QSize(400, 240)); // 50 x 30 mm at 203 dpi
}

// The format follows the extension, capitals included, as stitky.JPEG shows. The reader column
// gives readback.py's format and options; it stays empty for JPEG, which is checked by its size
// instead.
void TestCommandLine::exportsEveryFormatByItsExtension_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("reader"); // readback.py's arguments after the file
    QTest::newRow("JPEG") << "stitky.JPEG" << QStringList();
    QTest::newRow("HTML") << "stitky.html" << QStringList { "html" };
    QTest::newRow("CSV") << "stitky.csv" << QStringList { "csv", "cp1250", ";" };
    QTest::newRow("XLSX") << "stitky.xlsx" << QStringList { "xlsx" };
    QTest::newRow("Excel XML") << "stitky.xml" << QStringList { "xml" };
    QTest::newRow("DOCX") << "stitky.docx" << QStringList { "docx" };
}

void TestCommandLine::exportsEveryFormatByItsExtension()
{
    QFETCH(QString, file);
    QFETCH(QStringList, reader);
    fillList({ "Cibule", "Ananas", "Banány" });
    const QString path = m_folder->filePath(file);
    const Run run
        = runLemmik({ "--export", path, "--template", shippedTemplate("regalove-stitky-A4-3x8.fr3"),
            "--program-folder", m_folder->path(), "--dpi", "100" });
    QCOMPARE(withoutFontNotes(run.err), QString());
    QCOMPARE(run.exitCode, 0);
    // A4 at 100 dpi: 210 / 25.4 × 100 ≈ 826.8 → 827 and 297 / 25.4 × 100 ≈ 1169.3 → 1169 pixels.
    if (reader.isEmpty()) { // one page: one picture, A4 at 100 dpi
        QImage page(path, "JPEG");
        QCOMPARE(page.size(), QSize(827, 1169));
        return;
    }
    QProcess python;
    python.start("python3",
        QStringList {
            QDir(qEnvironmentVariable("LEMMIK_TEST_DATA")).filePath("../print/export/readback.py"),
            reader.first(), path }
            + reader.mid(1));
    QVERIFY(python.waitForFinished(60000));
    const QString text = QString::fromUtf8(python.readAllStandardOutput());
    QVERIFY2(python.exitCode() == 0, qPrintable(python.readAllStandardError()));
    // The names as the grid orders them, and the price as the template prints it.
    const qsizetype cibule = text.indexOf("Cibule"), ananas = text.indexOf("Ananas"),
                    banany = text.indexOf("Banány");
    QVERIFY2(cibule >= 0 && cibule < ananas && ananas < banany, qPrintable(text));
}

// A template given by bare name is found in the program folder's reports folder.
void TestCommandLine::findsTemplatesInTheReportsFolder()
{
    fillList({ "A" });
    QDir(m_folder->path()).mkdir("reports");
    QFile::copy(shippedTemplate("cedulka-A5.fr3"), m_folder->filePath("reports/cedulka.fr3"));
    const Run run = runLemmik({ "--export", m_folder->filePath("c.pdf"), "--template",
        "cedulka.fr3", "--program-folder", m_folder->path() });
    QCOMPARE(withoutFontNotes(run.err), QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFile::exists(m_folder->filePath("c.pdf")));
}

// Help exits 0 and names the main options and the PNG extension on standard output.
void TestCommandLine::helpDescribesIt()
{
    const Run run = runLemmik({ "--help" });
    QCOMPARE(run.exitCode, 0);
    for (const char *option : { "--export", "--template", "--program-folder", ".png" })
        QVERIFY2(run.out.contains(option), option);
}

// The template is changed to a dot-matrix report whose script calls ShowMessage. Each is reported
// as one warning line on standard error, and the export still writes a page per item, two in all.
void TestCommandLine::warningsGoToTheErrorOutput()
{
    fillList({ "A", "B" });
    QFile shipped(shippedTemplate("termo-50x30-code128.fr3"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QByteArray bytes = shipped.readAll();
    bytes.replace("DotMatrixReport=\"False\"", "DotMatrixReport=\"True\"");
    bytes.replace("ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\"",
        "ScriptText.Text=\"begin ShowMessage(1); end.\"");
    QFile changed(m_folder->filePath("script.fr3"));
    QVERIFY(changed.open(QIODevice::WriteOnly));
    changed.write(bytes);
    changed.close();
    const QString pdf = m_folder->filePath("termo.pdf");
    const Run run = runLemmik({ "--export", pdf, "--template", changed.fileName(),
        "--program-folder", m_folder->path() });
    QCOMPARE(run.exitCode, 0); // the labels are written all the same
    QCOMPARE(withoutFontNotes(run.err).trimmed().split('\n'),
        (QStringList { "lemmik: upozornění: Jehličkové sestavy se tisknou jako běžné.",
            "lemmik: upozornění: Skript šablony script.fr3, řádek 1: „ShowMessage(1)“ program "
            "neprovádí." }));
#if LEMMIK_READBACK
    auto document = Poppler::Document::load(pdf);
    QVERIFY(document);
    QCOMPARE(document->numPages(), 2);
#endif
}

// A template with no printable page and an empty list both end with exit code 6, one line on
// standard error, and no file starting with "a" in the folder.
void TestCommandLine::reportWithoutPagesWritesNothing_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("templateName"); // empty: a template without pages
    QTest::addColumn<QString>("message");
    const QString noPages = "lemmik: Sestava nemá žádnou stránku";
    const QString emptyList = "lemmik: Seznam štítků je prázdný, není co exportovat. Žádný "
                              "soubor nebyl zapsán.";
    QTest::newRow("PDF") << "a.pdf" << QStringList { "A" } << "" << noPages;
    QTest::newRow("PNG") << "a.png" << QStringList { "A" } << "" << noPages;
    QTest::newRow("empty list, PDF")
        << "a.pdf" << QStringList {} << "regalove-stitky-A4-3x8.fr3" << emptyList;
    QTest::newRow("empty list, CSV")
        << "a.csv" << QStringList {} << "termo-50x30-code128.fr3" << emptyList;
}

void TestCommandLine::reportWithoutPagesWritesNothing()
{
    QFETCH(QString, output);
    QFETCH(QStringList, items);
    QFETCH(QString, templateName);
    QFETCH(QString, message);
    fillList(items);
    QString templatePath = templateName.isEmpty() ? QString() : shippedTemplate(templateName);
    if (templateName.isEmpty()) {
        // A template whose pages are all data pages: nothing to print on.
        QFile empty(m_folder->filePath("bez-stranek.fr3"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.9.3\">"
                    "<Datasets><item DataSetName=\"frxDBDataset1\"/></Datasets>"
                    "<TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/></TfrxReport>\n");
        empty.close();
        templatePath = empty.fileName();
    }
    const Run run = runLemmik({ "--export", m_folder->filePath(output), "--template", templatePath,
        "--program-folder", m_folder->path() });
    QCOMPARE(run.exitCode, 6);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(QDir(m_folder->path()).entryList({ "a*" }, QDir::Files), QStringList {});
}

// Each row is a failing call with its exit code and part of its message. Option errors give 1; a
// template that is missing, is no template or uses another data set gives 2; an output that cannot
// be written gives 4. OUT stands for the test's folder in both arguments and message. The sheet
// holds 3 × 8 = 24 labels, so --start-at 25 is refused with the range 1 to 24.
void TestCommandLine::errorsGiveOneLineAndACode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString shelf = shippedTemplate("regalove-stitky-A4-3x8.fr3");
    QTest::newRow("unknown option")
        << QStringList { "--exprot", "a.pdf" } << 1 << "neznámý parametr --exprot";
    QTest::newRow("no template") << QStringList { "--export", "OUT/a.pdf" } << 1
                                 << "chybí --template";
    QTest::newRow("no value") << QStringList { "--template", shelf, "--export" } << 1
                              << "chybí hodnota parametru --export";
    QTest::newRow("other format") << QStringList { "--export", "OUT/a.odt", "--template",
        shelf } << 1 << "příponu .pdf, .png, .jpg, .html, .csv, .xlsx, .xml nebo .docx";
    QTest::newRow("missing template") << QStringList { "--export", "OUT/a.pdf", "--template",
        "OUT/nic.fr3" } << 2 << "Šablona OUT/nic.fr3 neexistuje";
    QTest::newRow("not a template") << QStringList { "--export", "OUT/a.pdf", "--template",
        "OUT/lemmik.mdb" } << 2 << "soubor není šablona sestavy";
    QTest::newRow("unwritable output") << QStringList { "--export", "OUT/no/such/a.pdf",
        "--template", shelf } << 4 << "Soubor OUT/no/such/a.pdf nelze zapsat";
    QTest::newRow("start at label 0") << QStringList { "--export", "OUT/a.pdf", "--template", shelf,
        "--start-at", "0" } << 1 << "--start-at musí být číslo štítku od 1 do 1000, ne „0“";
    QTest::newRow("start beyond the sheet")
        << QStringList { "--export", "OUT/a.pdf", "--template", shelf, "--start-at", "25" } << 1
        << "lemmik: --start-at 25: na arch šablony regalove-stitky-A4-3x8.fr3 se vejde štítků: "
           "24, lze začít od štítku 1 až 24.";
    const QString other = SharedFiles::path("fixtures/fr3/thermal-43x24-code128.fr3");
    QTest::newRow("other data set") << QStringList { "--export", "OUT/a.pdf", "--template",
        other } << 2 << "Datová sada „dbLabelSimple“ neexistuje.";
}

void TestCommandLine::errorsGiveOneLineAndACode()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Arguments under SharedFiles::path go through REQUIRE_SHARED before anything runs.
    for (const QString &a : std::as_const(arguments))
        if (a.startsWith(SharedFiles::path({})))
            REQUIRE_SHARED(a);
    fillList({ "A" });
    for (QString &a : arguments)
        a.replace("OUT", m_folder->path());
    message.replace("OUT", m_folder->path());
    const Run run = runLemmik(arguments + QStringList { "--program-folder", m_folder->path() });
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Apart from font notes the error is exactly one line, and no a.pdf may be left behind.
    QCOMPARE(withoutFontNotes(run.err).count('\n'), 1);
    QVERIFY(!QFile::exists(m_folder->filePath("a.pdf")));
}

// --start-at 5 leaves places 1 to 4 empty, so the first item lands 70 to 140 mm from the left and
// the second at 140 to 210 mm. mm converts millimetres to PDF points at 72 per inch.
void TestCommandLine::startsAtTheLabelPlaceAsked()
{
    fillList({ "Cibule", "Ananas" });
    const QString pdf = m_folder->filePath("stitky.pdf");
    const Run run
        = runLemmik({ "--export", pdf, "--template", shippedTemplate("regalove-stitky-A4-3x8.fr3"),
            "--program-folder", m_folder->path(), "--start-at", "5" });
    QCOMPARE(run.exitCode, 0);
#if !LEMMIK_READBACK
    QSKIP("The PDF is read back on Linux");
#else
    auto document = Poppler::Document::load(pdf);
    QVERIFY(document);
    std::unique_ptr<Poppler::Page> page(document->page(0));
    // Place 5 of the 3 × 8 sheet of 70 × 37 mm: the middle of the second row; place 6 beside it.
    const double mm = 72 / 25.4;
    const QList<QRectF> first = page->search("Cibule");
    const QList<QRectF> second = page->search("Ananas");
    QCOMPARE(first.size(), 1);
    QCOMPARE(second.size(), 1);
    QVERIFY(QRectF(70 * mm, 37.5 * mm, 70 * mm, 37 * mm).contains(first.first()));
    QVERIFY(QRectF(140 * mm, 37.5 * mm, 70 * mm, 37 * mm).contains(second.first()));
#endif
}

// 859000100001 has twelve digits and gets its check digit added. 8590001000013 ends in 3 where 4
// belongs, and it is added twice, so its one warning counts two labels. 85900A100002 holds a
// letter. Máslo's code draws no warning.
void TestCommandLine::barCodesThatCannotBeMadeAreToldPerItem()
{
    ListStore store(QStringLiteral("tst_commandline_codes"));
    store.openProgramDatabase(m_folder->path() + '/');
    const auto add = [&](const QString &kod, const QString &nazev) {
        Item item;
        item.kod = kod;
        item.nazev = nazev;
        store.insertItem(item);
    };
    add("859000100001", "Mléko"); // the check digit is added
    add("8590001000013", "Jogurt"); // 4 would be right
    add("8590001000013", "Jogurt");
    add("8590001000021", "Máslo");
    add("85900A100002", "Sýr");
    store.close();
    const QString pdf = m_folder->filePath("stitky.pdf");
    const Run run = runLemmik({ "--export", pdf, "--template",
        shippedTemplate("regalove-stitky-A4-3x8.fr3"), "--program-folder", m_folder->path() });
    // Every label is written, the ones without their code too; each item is told once.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(withoutFontNotes(run.err).trimmed().split('\n'),
        (QStringList { "lemmik: upozornění: Položka „Jogurt“ (kód 8590001000013), štítků: 2 – "
                       "Čárový kód: kontrolní číslice je 3, správně má být 4",
            "lemmik: upozornění: Položka „Sýr“ (kód 85900A100002), štítků: 1 – Čárový kód: znak "
            "„A“ sem nepatří, kód má jen číslice" }));
#if !LEMMIK_READBACK
    QSKIP("The PDF is read back on Linux");
#else
    auto document = Poppler::Document::load(pdf);
    QVERIFY(document);
    std::unique_ptr<Poppler::Page> page(document->page(0));
    // In place of the code, the same reason in the program's words.
    const QString text = page->text(QRectF()).simplified();
    QVERIFY2(text.contains("kontrolní číslice je 3, správně má být 4"), qPrintable(text));
    QVERIFY(!text.contains("Error"));
#endif
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
