// The command line's import: an export file goes into the list, and on into a PDF, without a
// window.
#include "clirun.h"
#include "liststore.h"
#include "programfolder.h"

#if LEMMIK_READBACK
#include <poppler-qt6.h>
#endif

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

namespace {

QStringList names(const ProgramFolder &folder)
{
    ListStore store(QStringLiteral("check"));
    store.openProgramDatabase(folder.path());
    QStringList result;
    QSqlQuery query(store.database());
    query.exec("select nazev from seznam order by id");
    while (query.next())
        result << query.value(0).toString();
    return result;
}

#if LEMMIK_READBACK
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

const QByteArray listFile = "8594001234561;;Mléko polotučné;24,9;;;;;;\r\n"
                            "8594000000013;;Chléb kmínový;39,5;;;;;;\r\n";

} // namespace

class TestCommandLineImport : public QObject
{
    Q_OBJECT
private slots:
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

    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file")
            << QStringList { "--import", "missing.txt" } << 5 << "Soubor neexistuje";
        QTest::newRow("replace alone") << QStringList { "--replace" } << 1 << "--import";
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
        QVERIFY2(run.err.trimmed().startsWith("lemmik: ") && run.err.contains(message),
            qPrintable(run.err));
        QVERIFY(!run.err.trimmed().contains('\n'));
    }
};

QTEST_GUILESS_MAIN(TestCommandLineImport)
#include "tst_commandlineimport.moc"
