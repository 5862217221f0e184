/*
 * Checks ReportTexts, a table of the report engine's texts used through static calls. The table
 * starts from built-in Czech or English, takes later files on top of earlier ones and is looked up
 * by text name. ReportTranslator answers the engine's translate calls from that table. loadFile
 * applies a whole file or nothing, and nastavreportlng loads a language's files from
 * lngs/report/<code>/ in a fixed order. Each test starts from built-in Czech through init().
 */
#include "programfolder.h"
#include "reporttexts.h"
#include "reporttranslator.h"

#include <QCoreApplication>
#include <QTest>

namespace {

// Wraps text elements in the <resources> root that loadFile expects.
QByteArray resources(const QByteArray &texts)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n" + texts + "</resources>\n";
}

QByteArray text(const QByteArray &name, const QByteArray &value)
{
    // The value goes in as given, without XML escaping, so tests can put in raw blanks and line
    // breaks.
    return "  <text name=\"" + name + "\">" + value + "</text>\n";
}

} // namespace

class TestReportTexts : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReportTexts::useBuiltIn("cs"); }

    void builtInCzechAndEnglish()
    {
        QCOMPARE(ReportTexts::text("preview.print"), QStringLiteral("Tisk"));
        QVERIFY(ReportTexts::useBuiltIn("en"));
        QCOMPARE(ReportTexts::text("preview.print"), QStringLiteral("Print"));
        QVERIFY(!ReportTexts::useBuiltIn("de"));
        // A failed useBuiltIn keeps the table as it was, here English.
        QCOMPARE(ReportTexts::text("preview.print"), QStringLiteral("Print"));
        // An unknown name gives a null string.
        QCOMPARE(ReportTexts::text("no.such.text"), QString());
    }

    void loadsAreCumulative()
    {
        ProgramFolder folder;
        QVERIFY(ReportTexts::loadFile(folder.write("a.xml",
            resources(text("preview.print", "Tlač") + text("preview.open", "Otvoriť")
                + text("designer.newPage", " Nová strana \n")))));
        // A second file replaces only the names it has, so preview.print from a.xml stays.
        QVERIFY(ReportTexts::loadFile(folder.write("b.xml",
            resources(text("preview.open", "Otvoriť súbor") + text("preview.save", "")
                + text("preview.pageTotal", "z") // lost its %1
                + "  <other name=\"preview.close\">skipped</other>\n"))));
        QCOMPARE(ReportTexts::text("preview.print"), QStringLiteral("Tlač"));
        QCOMPARE(ReportTexts::text("preview.open"), QStringLiteral("Otvoriť súbor"));
        // Values are trimmed, so the blanks and line break around "Nová strana" are dropped.
        QCOMPARE(ReportTexts::text("designer.newPage"), QStringLiteral("Nová strana"));
        // An empty value is not taken, nor is a value that lost its place marker, so the built-in
        // Czech texts stay. An element other than <text> is ignored.
        QCOMPARE(ReportTexts::text("preview.save"), QStringLiteral("Uložit připravené štítky"));
        QCOMPARE(ReportTexts::text("preview.pageTotal"), QStringLiteral("z %1"));
        QCOMPARE(ReportTexts::text("preview.close"), QStringLiteral("Zavřít"));
    }

    void aDamagedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not XML") << QByteArray("Tisk=Print\n");
        QTest::newRow("another root")
            << QByteArray("<texts>" + text("preview.print", "x") + "</texts>");
        QTest::newRow("cut off") << resources(text("preview.print", "x")).left(60);
        // The good text before the error must not be applied: a file counts only as a whole.
        QTest::newRow("error after a good text")
            << QByteArray("<resources>" + text("preview.print", "x") + "<text name=\"a\"></b>");
        // A file that declares entities is refused, whether they are internal or external.
        QTest::newRow("internal entity")
            << QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
                          "<resources><text name=\"preview.print\">&b;</text></resources>");
        QTest::newRow("external entity")
            << QByteArray("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<resources><text name=\"preview.print\">&x;</text></resources>");
        QTest::newRow("empty") << QByteArray();
        QByteArray huge = resources(text("preview.print", "x"));
        // maxFileSize blanks after a non-empty document push it past the cap.
        huge.append(ReportTexts::maxFileSize, ' ');
        QTest::newRow("over the size cap") << huge;
    }
    void aDamagedFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        ProgramFolder folder;
        QVERIFY(!ReportTexts::loadFile(folder.write("bad.xml", bytes)));
        // A missing file fails the same way.
        QVERIFY(!ReportTexts::loadFile(folder.file("missing.xml")));
        QCOMPARE(ReportTexts::text("preview.print"), QStringLiteral("Tisk"));
    }

    void nastavreportlng_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("files"); // present in lngs/report/sk/
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("open");
        // The files load in the order Desgn, Class, Exports, Insp, so the last one present sets
        // preview.print. Only the designer file sets preview.open.
        QTest::newRow("all four, later files replace")
            << "sk"
            << QStringList { "frxrcDesgn.xml", "frxrcClass.xml", "frxrcExports.xml",
                   "frxrcInsp.xml" }
            << "frxrcInsp.xml"
            << "frxrcDesgn.xml";
        QTest::newRow("designer file alone")
            << "sk" << QStringList { "frxrcDesgn.xml" } << "frxrcDesgn.xml"
            << "frxrcDesgn.xml";
        QTest::newRow("a middle file missing")
            << "sk" << QStringList { "frxrcDesgn.xml", "frxrcExports.xml" } << "frxrcExports.xml"
            << "frxrcDesgn.xml";
        // Without frxrcDesgn.xml none of the other files is read, and both texts stay built-in
        // Czech.
        QTest::newRow("no designer file: nothing")
            << "sk" << QStringList { "frxrcClass.xml", "frxrcExports.xml", "frxrcInsp.xml" }
            << "Tisk"
            << "Otevřít připravené štítky";
        QTest::newRow("empty code") << "" << QStringList { "frxrcDesgn.xml" } << "Tisk"
                                    << "Otevřít připravené štítky";
        QTest::newRow("no folder for the code")
            << "de" << QStringList { "frxrcDesgn.xml" } << "Tisk"
            << "Otevřít připravené štítky";
        // A code that climbs out of lngs/report/ is not followed, even though
        // lngs/report/../report/sk would reach the sk folder.
        QTest::newRow("a code that leaves the folder")
            << "../report/sk" << QStringList { "frxrcDesgn.xml" } << "Tisk"
            << "Otevřít připravené štítky";
    }
    void nastavreportlng()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, files);
        QFETCH(QString, print);
        QFETCH(QString, open);
        ProgramFolder folder;
        // Each file names itself as preview.print; only the designer file sets preview.open.
        for (const QString &file : files) {
            QByteArray texts = text("preview.print", file.toUtf8());
            if (file == u"frxrcDesgn.xml")
                texts += text("preview.open", file.toUtf8());
            folder.write("lngs/report/sk/" + file, resources(texts));
        }
        ReportTexts::nastavreportlng(folder.path(), code);
        QCOMPARE(ReportTexts::text("preview.print"), print);
        QCOMPARE(ReportTexts::text("preview.open"), open);
    }

    void switchingToALanguageWithoutReportFilesKeepsTheEarlierTexts()
    {
        ProgramFolder folder;
        folder.write("lngs/report/sk/frxrcDesgn.xml", resources(text("preview.print", "Tlač")));
        ReportTexts::nastavreportlng(folder.path(), "sk");
        // de has no folder, so the Slovak text loaded before remains.
        ReportTexts::nastavreportlng(folder.path(), "de");
        QCOMPARE(ReportTexts::text("preview.print"), QStringLiteral("Tlač"));
    }

    void translatorAnswersTheEngineTranslationCalls()
    {
        ReportTranslator translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        ReportTexts::useBuiltIn("en");
        // With English loaded, the engine's Czech source text comes back in English, and the place
        // marker survives for arg().
        QCOMPARE(QCoreApplication::translate("PreviewWindow", "Tisk"), QStringLiteral("Print"));
        QCOMPARE(QCoreApplication::translate("Expression", "chybí „%1“").arg("x"),
            QStringLiteral("“x” is missing"));
        // Only the engine's own contexts: the same words elsewhere stay as they are.
        QCOMPARE(QCoreApplication::translate("CsvImportDialog", "Tisk"), QStringLiteral("Tisk"));
        QCOMPARE(QCoreApplication::translate("PreviewWindow", "neznámý text"),
            QStringLiteral("neznámý text"));
        ReportTexts::useBuiltIn("cs");
        // The answer follows whatever the table holds at the moment of the call.
        QCOMPARE(QCoreApplication::translate("PreviewWindow", "Tisk"), QStringLiteral("Tisk"));
        // The translator is a local object, so it must be removed before it is destroyed at the
        // end of the slot.
        QCoreApplication::removeTranslator(&translator);
    }
};

QTEST_GUILESS_MAIN(TestReportTexts)
#include "tst_reporttexts.moc"
