// The version check: reading the server's answer, the three outcomes of the on-demand check,
// the window title of the background check, and the time limit on a silent server.
#include "fileversion.h"
#include "lexicon.h"
#include "versionrequest.h"
#include "ondemandupdate.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "testrelease.h"
#include "testserver.h"
#include "updatecheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestVersionCheck : public QObject
{
    Q_OBJECT

    const Lexicon lexicon {};

    // A program folder whose "lemmik" carries the version "3.00.00.01".
    struct RunningProgram
    {
        ProgramFolder folder;
        QString executable = folder.write(QStringLiteral("lemmik"), fakeExecutable("3.0.0.1"));
    };

private slots:
    void readsAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("popis");
        QTest::addColumn<QString>("soubory");

        QTest::newRow("full answer, any root name") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><odpoved><verze>3.00.00.02</verze>"
            "<popis>Nový tisk čárových kódů</popis><soubory>a.txt;b.txt</soubory></odpoved>")
                                                    << "3.00.00.02"
                                                    << "Nový tisk čárových kódů"
                                                    << "a.txt;b.txt";
        QTest::newRow("declared encoding is honoured")
            << QByteArray("<?xml version=\"1.0\" "
                          "encoding=\"windows-1250\"?><x><verze>3.00.00.02</"
                          "verze><popis>\xe8\xf8\x9e</popis></x>")
            << "3.00.00.02"
            << "čřž"
            << "";
        QTest::newRow("without verze")
            << answerXml(QString(), QStringLiteral("jen popis"), QString()) << ""
            << "jen popis"
            << "";
        QTest::newRow("only direct children count")
            << QByteArray("<x><obal><verze>9.99.99.99</verze></obal><popis>p</popis></x>") << ""
            << "p"
            << "";
        QTest::newRow("element names are case-sensitive")
            << QByteArray("<x><Verze>3.00.00.02</Verze></x>") << ""
            << ""
            << "";
    }
    void readsAnswer()
    {
        QFETCH(QByteArray, body);
        const VersionAnswer answer = readAnswer(body);
        QTEST(answer.verzelemmik, "verze");
        QTEST(answer.popis, "popis");
        QTEST(answer.soubory, "soubory");
    }

    void brokenAnswerOffersNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cut off") << QByteArray("<x><verze>3.00.00.02</verze><popis>nedokonč");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("plain text") << QByteArray("Service Unavailable");
    }
    void brokenAnswerOffersNothing()
    {
        QFETCH(QByteArray, body);
        const VersionAnswer answer = readAnswer(body);
        QCOMPARE(answer.verzelemmik, QString());
        QVERIFY2(answer.popis.startsWith(QStringLiteral("Odpověď serveru není platné XML")),
            qPrintable(answer.popis));
    }

    void readsProgramOfRunningSystem()
    {
        const VersionAnswer answer
            = readAnswer("<x><program system=\"jiny\" nazev=\"cizi\" sha256=\"aa\" podpis=\"bb\"/>"
                         "<program system=\""
                + currentSystemName().toUtf8()
                + "\" nazev=\"nas\" sha256=\"cc\" podpis=\"dd\"/>"
                  "<soubor nazev=\"a.txt\" sha256=\"ee\" podpis=\"ff\"/></x>");
        QCOMPARE(answer.program.nazev, QStringLiteral("nas"));
        QCOMPARE(answer.program.sha256, QStringLiteral("cc"));
        QCOMPARE(answer.kontroly.size(), 1);
        QCOMPARE(answer.kontroly.first().podpis, QStringLiteral("ff"));
    }

    void onDemandOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("outcome");

        const QString failed = lexicon.getItem(Lexicon::UpdateCheckFailed) + QStringLiteral(" - ");
        QTest::newRow("answer without verze shows its popis")
            << 200 << answerXml(QString(), QStringLiteral("Server se udržuje."), QString())
            << lexicon.getItem(Lexicon::Warning) << failed + QStringLiteral("Server se udržuje.")
            << int(OnDemandOutcome::CheckFailed);
        QTest::newRow("answer without verze and popis")
            << 200 << answerXml(QString(), QString(), QString())
            << lexicon.getItem(Lexicon::Warning) << failed << int(OnDemandOutcome::CheckFailed);
        QTest::newRow("up to date")
            << 200 << answerXml(QStringLiteral("3.00.00.01"), QStringLiteral("x"), QString())
            << lexicon.getItem(Lexicon::Information) << lexicon.getItem(Lexicon::UpToDate)
            << int(OnDemandOutcome::UpToDate);
        QTest::newRow("offer declined")
            << 200
            << answerXml(QStringLiteral("3.00.00.02"), QStringLiteral("Opravy tisku"),
                   QStringLiteral("a.txt"))
            << lexicon.getItem(Lexicon::Question)
            << QStringLiteral("Byla nalezena aktualizace 3.00.00.02: \"Opravy tisku\" Přejete si "
                              "aktualizaci nainstalovat ?")
            << int(OnDemandOutcome::Declined);
        QTest::newRow("another notation of the same version is offered")
            << 200 << answerXml(QStringLiteral("3.0.0.1"), QStringLiteral("p"), QString())
            << lexicon.getItem(Lexicon::Question)
            << QStringLiteral(
                   "Byla nalezena aktualizace 3.0.0.1: \"p\" Přejete si aktualizaci nainstalovat ?")
            << int(OnDemandOutcome::Declined);
    }
    void onDemandOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestServer server;
        server.serve(QStringLiteral("lemmik3a.php"), body, status);
        RunningProgram program;
        ScriptedDialogs dialogs;
        dialogs.questionAnswers.enqueue(false);

        const OnDemandOutcome outcome = checkForUpdateOnDemand(dialogs, lexicon,
            testServerSettings(server, {}), program.folder.path(), program.executable);

        QTEST(int(outcome), "outcome");
        QCOMPARE(dialogs.shown.size(), 1);
        QTEST(dialogs.shown.first().caption, "caption");
        QTEST(dialogs.shown.first().text, "text");
        // Declining leaves the program folder as it was.
        QCOMPARE(QDir(program.folder.path()).entryList(QDir::Files),
            QStringList { QStringLiteral("lemmik") });
    }

    void requestGoesToTheAnswerWithItsHeaders()
    {
        TestServer server;
        server.serve(
            QStringLiteral("lemmik3a.php"), answerXml(QStringLiteral("3.00.00.01"), {}, {}));
        // The updateurl setting as a user may type it: without the closing "/".
        UpdateServer settings
            = updateServer(QStringLiteral(" %1 ").arg(server.baseUrl().toString().chopped(1)));
        settings.connected = [] { return true; };
        fetchVersionAnswer(settings);
        QCOMPARE(server.requestedNames(), QStringList { QStringLiteral("lemmik3a.php") });
        QCOMPARE(server.requests.first().headers.value("accept"), QByteArray("*/*"));
        QCOMPARE(server.requests.first().headers.value("content-type"), QByteArray("text/xml"));
    }

    void onDemandFailureTexts_data()
    {
        QTest::addColumn<bool>("serverSet");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("afterDash");
        QTest::newRow("no update server set") << false << true << noServerText();
        QTest::newRow("no connection") << true << false << QString();
    }
    void onDemandFailureTexts()
    {
        QFETCH(bool, serverSet);
        QFETCH(bool, connected);
        TestServer server;
        RunningProgram program;
        UpdateServer settings = testServerSettings(server, {});
        if (!serverSet)
            settings.baseUrl.clear();
        settings.connected = [connected] { return connected; };
        ScriptedDialogs dialogs;

        checkForUpdateOnDemand(
            dialogs, lexicon, settings, program.folder.path(), program.executable);

        QFETCH(QString, afterDash);
        QCOMPARE(dialogs.messageTexts(),
            QStringList {
                lexicon.getItem(Lexicon::UpdateCheckFailed) + QStringLiteral(" - ") + afterDash });
        QCOMPARE(dialogs.shown.first().icon, Dialogs::Icon::Warning);
        QVERIFY(server.requests.isEmpty());
    }

    void httpErrorIsNamedAfterTheDash()
    {
        TestServer server; // serves nothing: 404
        RunningProgram program;
        ScriptedDialogs dialogs;
        checkForUpdateOnDemand(dialogs, lexicon, testServerSettings(server, {}),
            program.folder.path(), program.executable);
        const QString text = dialogs.messageTexts().value(0);
        QVERIFY2(text.startsWith(lexicon.getItem(Lexicon::UpdateCheckFailed)
                     + QStringLiteral(" - Server vrátil chybu 404")),
            qPrintable(text));
    }

    void silentServerEndsAtTheTimeLimit()
    {
        TestServer server;
        server.serve(QStringLiteral("lemmik3a.php"), TestServer::Behaviour::Silent);
        RunningProgram program;
        ScriptedDialogs dialogs;
        QElapsedTimer clock;
        clock.start();
        checkForUpdateOnDemand(dialogs, lexicon, testServerSettings(server, {}, 300, 300),
            program.folder.path(), program.executable);
        QVERIFY2(clock.elapsed() < 3000, "the answer limit did not end the wait");
        QCOMPARE(dialogs.messageTexts(),
            QStringList { lexicon.getItem(Lexicon::UpdateCheckFailed)
                + QStringLiteral(" - Server neodpověděl do 0,3 s.") });
        QCOMPARE(server.requests.size(), 1);
    }

    void windowKeepsHandlingEventsWhileWaiting()
    {
        TestServer server;
        server.serve(QStringLiteral("lemmik3a.php"), TestServer::Behaviour::Silent);
        RunningProgram program;
        ScriptedDialogs dialogs;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(20);
        // A click on the button while the first check waits does not start a second one.
        OnDemandOutcome second = OnDemandOutcome::Installed;
        QTimer::singleShot(50, [&] {
            second = checkForUpdateOnDemand(dialogs, lexicon, testServerSettings(server, {}),
                program.folder.path(), program.executable);
        });
        checkForUpdateOnDemand(dialogs, lexicon, testServerSettings(server, {}, 400, 400),
            program.folder.path(), program.executable);
        QVERIFY2(ticks >= 5, "the event loop did not run while the check waited");
        QCOMPARE(second, OnDemandOutcome::Busy);
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void backgroundTitle_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::newRow("offer") << 200
                               << answerXml(
                                      QStringLiteral("3.00.00.02"), QStringLiteral("p"), QString())
                               << QStringLiteral(
                                      "lemmik [3.00.00.01], existuje aktualizace: 3.00.00.02");
        QTest::newRow("same version")
            << 200 << answerXml(QStringLiteral("3.00.00.01"), QString(), QString())
            << QStringLiteral("lemmik [3.00.00.01]");
        QTest::newRow("failed check shows no offer")
            << 500 << QByteArray("chyba") << QStringLiteral("lemmik [3.00.00.01]");
    }
    void backgroundTitle()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestServer server;
        server.serve(QStringLiteral("lemmik3a.php"), body, status);
        QObject window;
        UpdateCheck *check = UpdateCheck::startIfEnabled(
            true, testServerSettings(server, {}), QStringLiteral("3.00.00.01"), lexicon, &window);
        QVERIFY(check);
        QSignalSpy titles(check, &UpdateCheck::titleReady);
        QVERIFY(titles.wait(5000));
        QCOMPARE(titles.size(), 1);
        QTEST(titles.first().first().toString(), "title");
    }

    void backgroundCheckSendsNothing_data()
    {
        QTest::addColumn<bool>("noveverzechb");
        QTest::addColumn<bool>("serverSet");
        QTest::newRow("noveverzechb off") << false << true;
        QTest::newRow("no update server set") << true << false;
    }
    void backgroundCheckSendsNothing()
    {
        QFETCH(bool, noveverzechb);
        QFETCH(bool, serverSet);
        TestServer server;
        server.serve(
            QStringLiteral("lemmik3a.php"), answerXml(QStringLiteral("3.00.00.02"), {}, {}));
        UpdateServer settings = testServerSettings(server, {});
        if (!serverSet)
            settings.baseUrl.clear();
        QObject window;
        QVERIFY(!UpdateCheck::startIfEnabled(
            noveverzechb, settings, QStringLiteral("3.00.00.01"), lexicon, &window));
        QTest::qWait(200);
        QVERIFY(server.requests.isEmpty());
    }
};

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
