// The command line's import: an export file goes into the list, and on into a PDF, without a
// window.
#include "clirun.h"
#include "liststore.h"
#include "programfolder.h"
#include "storednames.h"
#include "windows1250codec.h"

#if LEMMIK_READBACK
#include <poppler-qt6.h>
#endif

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

namespace {

// Opens the folder's database under the connection name "check" and returns what storedNames reads
// from it, so each test can see what a run left in the list.
QStringList names(const ProgramFolder &folder)
{
    ListStore store(QStringLiteral("check"));
    store.openProgramDatabase(folder.path());
    return storedNames(store);
}

#if LEMMIK_READBACK
// Joins the text of every page. The empty QRectF asks poppler for each page's whole text. A file
// that cannot be loaded gives an empty string, which then fails the contains check instead of
// crashing.
QString pdfText(const QString &path)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        return {};
    QString text;
    for (int i = 0; i < document->numPages(); ++i)
        text += document->page(i)->text(QRectF());
    return text;
}
#endif

// Two records in the import format: code, an empty field, name, a price with a decimal comma, six
// empty fields, CRLF endings. The tests expect exactly these two names, in this order.
const QByteArray listFile = "8594001234561;;Mléko polotučné;24,9;;;;;;\r\n"
                            "8594000000013;;Chléb kmínový;39,5;;;;;;\r\n";

} // namespace

class TestCommandLineImport : public QObject
{
    Q_OBJECT
private slots:
    // One run both imports and exports. Stderr must be empty apart from font notes. The index
    // check shows that the PDF keeps the file's order, with Mléko before Chléb. Without poppler,
    // only a non-empty file is checked.
    void importsAndPrints()
    {
        ProgramFolder folder;
        const QString file = folder.write("seznam.txt", listFile);
        const QString pdf = folder.file("labels.pdf");
        const QString shipped = QDir(qEnvironmentVariable("LEMMIK_TEST_DATA"))
                                    .filePath("../../data/reports/cenovky-A4-2x5.fr3");
        const Run run = runLemmik({ "--program-folder", folder.path(), "--import", file, "--export",
            pdf, "--template", shipped });
        QCOMPARE(withoutFontNotes(run.err).trimmed(), QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(names(folder), (QStringList { "Mléko polotučné", "Chléb kmínový" }));
#if LEMMIK_READBACK
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Chléb kmínový")), qPrintable(text));
        QVERIFY(text.indexOf(QStringLiteral("Mléko")) < text.indexOf(QStringLiteral("Chléb")));
#else
        QVERIFY(QFileInfo(pdf).size() > 0);
#endif
    }

    // The first import reports 2 at the end of its output. A second import appends, so the list
    // holds 4. With --replace, the old rows go and 2 remain.
    void appendsUnlessReplace()
    {
        ProgramFolder folder;
        const QString file = folder.write("seznam.txt", listFile);
        Run run = runLemmik({ "--program-folder", folder.path(), "--import", file });
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.trimmed().endsWith("2"), qPrintable(run.out));
        QCOMPARE(runLemmik({ "--program-folder", folder.path(), "--import", file }).exitCode, 0);
        QCOMPARE(names(folder).size(), 4);
        QCOMPARE(runLemmik({ "--program-folder", folder.path(), "--import", file, "--replace" })
                     .exitCode,
            0);
        QCOMPARE(names(folder).size(), 2);
    }

    // A shop's scheduled job: each day's export is imported and only what changed is printed.
    // A second run of the same export writes nothing; a failed export records nothing.
    void printsOnlyWhatChanged()
    {
        ProgramFolder folder;
        const QString shipped = QDir(qEnvironmentVariable("LEMMIK_TEST_DATA"))
                                    .filePath("../../data/reports/cenovky-A4-2x5.fr3");
        const QString csv = folder.file("labels.csv");
        // Each call rewrites seznam.txt with the given list and always passes --replace and
        // --changed, so only the list and the output path differ between runs.
        const auto run = [&](const QByteArray &list, const QString &output) {
            const QString file = folder.write("seznam.txt", list);
            return runLemmik({ "--program-folder", folder.path(), "--import", file, "--replace",
                "--export", output, "--template", shipped, "--changed" });
        };
        // Decodes the CSV as Windows-1250 and then deletes it. The next check then sees only what
        // the next run wrote; a run that wrote nothing gives an empty string.
        const auto written = [&] {
            QFile file(csv);
            if (!file.open(QIODevice::ReadOnly))
                return QString();
            const QString text = windows1250Decoder().decode(file.readAll());
            file.remove();
            return text;
        };

        // An export that fails keeps no history: the next run still prints everything.
        Run result = run(listFile, folder.file("missing/labels.csv"));
        // The test never creates the "missing" subfolder, so the export cannot be written. The
        // test expects exit code 4, and the runs that follow show that nothing was recorded as
        // printed.
        QCOMPARE(result.exitCode, 4);
        result = run(listFile, csv);
        QCOMPARE(result.exitCode, 0);
        QString text = written();
        QVERIFY2(text.contains("Mléko polotučné") && text.contains("Chléb kmínový"), qPrintable(text));

        // The same list a second time: nothing changed. The run ends with exit code 6 and this one
        // message, and it writes no file.
        result = run(listFile, csv);
        QCOMPARE(result.exitCode, 6);
        QCOMPARE(result.err.trimmed(),
            QStringLiteral("lemmik: Od posledního tisku se nic nezměnilo, není co exportovat. "
                           "Žádný soubor nebyl zapsán."));
        QVERIFY(!QFile::exists(csv));

        // Only Mléko's price changes, from 24,9 to 26,9. The CSV must hold Mléko and not Chléb,
        // and the price may be written as 26,90 or 26,9.
        result = run("8594001234561;;Mléko polotučné;26,9;;;;;;\r\n"
                     "8594000000013;;Chléb kmínový;39,5;;;;;;\r\n",
            csv);
        QCOMPARE(result.exitCode, 0);
        text = written();
        QVERIFY2(text.contains("Mléko polotučné") && !text.contains("Chléb"), qPrintable(text));
        QVERIFY2(text.contains("26,90") || text.contains("26,9"), qPrintable(text));
    }

    // Each row gives extra arguments, the expected exit code and a fragment of the message. Exit 1
    // marks wrong arguments; exit 5 marks an import file that does not exist.
    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file")
            << QStringList { "--import", "missing.txt" } << 5 << "Soubor neexistuje";
        QTest::newRow("replace alone") << QStringList { "--replace" } << 1 << "--import";
        QTest::newRow("changed without export") << QStringList { "--changed" } << 1 << "--export";
        QTest::newRow("import without a value") << QStringList { "--import" } << 1 << "--import";
    }
    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        ProgramFolder folder;
        const Run run = runLemmik(QStringList { "--program-folder", folder.path() } + arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Every error must be a single line that starts with "lemmik: ".
        QVERIFY2(run.err.trimmed().startsWith("lemmik: ") && run.err.contains(message),
            qPrintable(run.err));
        QVERIFY(!run.err.trimmed().contains('\n'));
    }
};

QTEST_GUILESS_MAIN(TestCommandLineImport)
#include "tst_commandlineimport.moc"
