/*
 * Runs the command-line program against small fixture templates and checks both its error output
 * and the PDF it writes. Each row's template is copied into a temporary program folder under
 * reports/. The names reach the run either through the program list or as an imported list file,
 * and the run gets --export, --template and --program-folder. The test then checks the exit code
 * and that each expected note appears exactly once. A failed run must leave no PDF and give its
 * reason on the last line; a successful one is checked for its page count, the texts it must and
 * must not show and, for one row, where texts near the top end.
 */
#include "clilist.h"
#include "clirun.h"
#include "liststore.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtTest>

// Templates as shops bring them print what they were designed to print, or say why: each row is
// a small template (derived from a shipped one), the list it prints, the notes the run must give
// once each, and what the written PDF must show.
class TestTemplateFidelity : public QObject
{
    Q_OBJECT
private slots:
    void printsOrSaysWhy_data();
    void printsOrSaysWhy();
};

namespace {

// Resolves a fixture name against the fixtures folder inside the folder given by the
// LEMMIK_TEST_DATA environment variable.
QString fixture(const QString &name)
{
    return QDir(qEnvironmentVariable("LEMMIK_TEST_DATA")).filePath("fixtures/" + name);
}

// A plain list file of the names, as another program would export them.
QByteArray listFile(const QStringList &names)
{
    // Three fixed bytes lead the file before any line, and every line is encoded as UTF-8 and ends
    // in CR LF.
    QByteArray bytes = "\xEF\xBB\xBF";
    int n = 0;
    for (const QString &name : names)
        bytes += QStringLiteral("85900010%1;;%2;12,5;;;;;;\r\n").arg(++n).arg(name).toUtf8();
    return bytes;
}

// The lines of the error output that hold text, as notes ("lemmik: upozornění: …").
int notesWith(const QString &err, const QString &text)
{
    // Only lines carrying the warning prefix count, so the same text in the final error line is
    // not counted. The test requires a count of exactly 1, so a note repeated once per record
    // fails.
    int count = 0;
    for (const QString &line : err.split(u'\n'))
        if (line.startsWith(QStringLiteral("lemmik: upozornění: ")) && line.contains(text))
            ++count;
    return count;
}

} // namespace

// An empty absent text skips that check, and a right limit of 0 skips the position check; pages is
// ignored for rows that must fail.
void TestTemplateFidelity::printsOrSaysWhy_data()
{
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("imported"); // the names come in through --import, not the database
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("absent");
    QTest::addColumn<int>("pages");
    QTest::addColumn<double>("nameRightMm"); // texts at the label's top end left of this

    // Shared by both rows whose band reads a data set missing from the template's list. When other
    // parts still print, the run succeeds with this note; when nothing from the list would print,
    // it fails with exit code 6 and this note ends the last line.
    const QString unlisted = QStringLiteral("Pás „MasterData1“ čte datovou sadu „frxDBDataset1“, "
                                            "kterou šablona nemá ve svém seznamu datových sad");
    QTest::newRow("data set list and variables in short strings")
        << "datasets-short-strings.fr3" << QStringList { "Cibule", "Ananas" } << false << 0
        << QStringList {} << "Ananas U Lipy" << "" << 2 << 0.0;
    QTest::newRow("list imported from the program folder")
        << "datasets-short-strings.fr3" << QStringList { "Mléko" } << true << 0 << QStringList {}
        << "Mléko U Lipy" << "" << 1 << 0.0;
    QTest::newRow("band reads a data set the template does not list")
        << "band-unlisted-data-set.fr3" << QStringList { "Cibule" } << false << 0
        << QStringList { unlisted } << "Termoetiketa bez seznamu" << "Cibule" << 1 << 0.0;
    QTest::newRow("nothing at all printed from the list")
        << "band-unlisted-only.fr3" << QStringList { "Cibule" } << false << 6
        << QStringList { unlisted } << "" << "" << 0 << 0.0;
    QTest::newRow("data band without a data set")
        << "band-without-data-set.fr3" << QStringList { "Cibule", "Ananas" } << false << 0
        << QStringList { "Datový pás „MasterData1“ nečte žádnou datovou sadu" } << "Cibule"
        << "Ananas" << 1 << 0.0;
    QTest::newRow("unknown field and variable, one note per object")
        << "unknown-field-and-variable.fr3" << QStringList { "Cibule", "Ananas" } << false << 0
        << QStringList { "Objekt „Cena“: pole „cenaa“ v datové sadě „frxDBDataset1“ neexistuje",
               "Objekt „Nazev“: neznámý název „Prodejna“" }
        << "pole „cenaa“" << "" << 2 << 0.0;
    QTest::newRow("script hides the band for a record after its main block ran")
        << "script-hides-band.fr3" << QStringList { "Cibule", "Skrytá", "Ananas" } << false << 0
        << QStringList {} << "Hlavní blok" << "Skrytá" << 2 << 0.0;
    QTest::newRow("template in windows-1250")
        << "windows-1250.fr3" << QStringList { "Cibule" } << false << 0
        << QStringList { "čte se jako windows-1250" } << "Příliš žluťoučký kůň Cibule" << "" << 1
        << 0.0;
    QTest::newRow("template in windows-1251")
        << "windows-1251.fr3" << QStringList { "Cibule" } << false << 0
        << QStringList { "čte se jako windows-1251" } << "Товар Cibule" << "" << 1 << 0.0;
    // Added only where the font family is missing, since only then is a substitute used and noted.
    // The 22.1 mm limit applies to texts near the label's top.
    if (!QFontDatabase::hasFamily(QStringLiteral("Verdana")))
        QTest::newRow("substitute of other widths stays in its box beside a bar code")
            << "font-verdana-beside-bar-code.fr3" << QStringList { "Velmi dlouhý název zboží" }
            << false << 0
            << QStringList { "Písmo „Verdana“ zde není nainstalované; tiskne se písmem" }
            << "Velmi dlouhý název zboží" << "" << 1 << 22.1;
}

void TestTemplateFidelity::printsOrSaysWhy()
{
    QFETCH(QString, templateFile);
    QFETCH(QStringList, names);
    QFETCH(bool, imported);
    QFETCH(int, exitCode);
    QFETCH(QStringList, notes);
    QFETCH(QString, shown);
    QFETCH(QString, absent);
    QFETCH(int, pages);
    QFETCH(double, nameRightMm);

    // The temporary folder acts as the program folder: the template goes into its reports
    // subfolder and the PDF is written beside it; the folder is removed when the test returns.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("reports"));
    QVERIFY(QFile::copy(fixture(templateFile), folder.filePath("reports/" + templateFile)));
    QStringList arguments;
    // In the import case the program list is given no names, so every printed name must come
    // through seznam.txt via --import; otherwise the names go straight into the program list.
    if (imported) {
        fillProgramList(folder.path() + '/', {});
        QFile list(folder.filePath("seznam.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(listFile(names));
        list.close();
        arguments << "--import" << "seznam.txt";
    } else {
        fillProgramList(folder.path() + '/', names);
    }
    // Paths relative to the program folder, which is not the working folder.
    const QString pdf = folder.filePath("stitky.pdf");
    arguments << "--export" << pdf << "--template" << "reports/" + templateFile
              << "--program-folder" << folder.path();
    const Run run = runLemmik(arguments);
    // A wrong exit code prints the whole error output to show why.
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    for (const QString &note : notes)
        QVERIFY2(notesWith(run.err, note) == 1, qPrintable(note + "\n---\n" + run.err));
    // A failed run must leave no PDF behind. Its final line must give the row count, which is 1
    // for the only failing row, and repeat the first expected note, so a row with a nonzero exit
    // code needs at least one note.
    if (exitCode != 0) {
        QVERIFY(!QFile::exists(pdf));
        // The last line gives the reason.
        const QString last = run.err.trimmed().split(u'\n').last();
        QVERIFY2(last.startsWith("lemmik: Ze seznamu (řádků: 1) se nevytiskne nic:")
                && last.contains(notes.first()),
            qPrintable(last));
        return;
    }
    auto document = Poppler::Document::load(pdf);
    QVERIFY(document);
    QCOMPARE(document->numPages(), pages);
    QString text;
    for (int i = 0; i < document->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page(document->page(i));
        // An empty rectangle asks Poppler for the whole page's text. simplified() collapses line
        // breaks and runs of spaces, so a phrase such as Ananas U Lipy still matches when it is
        // laid out over two lines.
        text += page->text(QRectF()).simplified() + u'\n';
        // Rows with a limit of 0 skip the word-box check.
        if (nameRightMm <= 0)
            continue;
        for (const auto &box : page->textList()) {
            const QRectF r = box->boundingBox(); // points
            // Boxes are in points, and 25.4 / 72 converts them to millimetres. A box whose top
            // lies under 12 mm must end within nameRightMm: a right edge at 62.6 pt is 22.08 mm
            // and passes a 22.1 mm limit.
            if (r.top() * 25.4 / 72 < 12)
                QVERIFY2(r.right() * 25.4 / 72 <= nameRightMm,
                    qPrintable(QString("%1 ends at %2 mm").arg(box->text()).arg(r.right() * 25.4 / 72)));
        }
    }
    QVERIFY2(text.contains(shown), qPrintable(text));
    // An empty absent text is skipped because every text contains the empty string.
    if (!absent.isEmpty())
        QVERIFY2(!text.contains(absent), qPrintable(text));
}

QTEST_MAIN(TestTemplateFidelity)
#include "tst_templatefidelity.moc"
