// The version check: reading the server's answer, the three outcomes of the on-demand check,
// the window title of the background check, and the time limit on a silent server.
#include "fileversion.h"
#include "lexicon.h"
#include "ondemandupdate.h"
#include "programfiles.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "testclock.h"
#include "testrelease.h"
#include "testserver.h"
#include "updatecheck.h"
#include "versionrequest.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// depth elements nested in one another around text.
QByteArray nested(int depth, const QByteArray &text = QByteArray())
{
    // Each level adds the three bytes of "<a>" and the four of "</a>", so nested(2, "t") is
    // "<a><a>t</a></a>" and nested(100000) comes to 700,000 bytes.
    return QByteArray("<a>").repeated(depth) + text + QByteArray("</a>").repeated(depth);
}

} // namespace

// Every slot builds its own TestServer, RunningProgram and ScriptedDialogs, so rows share only the
// const lexicon, whose items form the expected captions and message prefixes.
class TestVersionCheck : public QObject
{
    Q_OBJECT

    const Lexicon lexicon {};

    // A program folder whose "lemmik" carries the version "3.00.00.01".
    struct RunningProgram
    {
        ProgramFolder folder;
        QString executable = folder.write(programfiles::executable(), fakeExecutable("3.0.0.1"));
    };

private slots:
    // Columns are named after the answer elements and compared, through QTEST in readsAnswer, with
    // the matching VersionAnswer fields; an absent element is expected to read as an empty string.
    void readsAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("popis");
        QTest::addColumn<QString>("soubory");

        // The root is odpoved here and x in other rows: only the names of the root's children are
        // looked at.
        QTest::newRow("full answer, any root name") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><odpoved><verze>3.00.00.02</verze>"
            "<popis>Nový tisk čárových kódů</popis><soubory>a.txt;b.txt</soubory></odpoved>")
                                                    << "3.00.00.02"
                                                    << "Nový tisk čárových kódů"
                                                    << "a.txt;b.txt";
        // The expected popis is the text decoded with the declared windows-1250 encoding, not read
        // as UTF-8; the row has no soubory, so that column is empty.
        QTest::newRow("declared encoding is honoured") << QByteArray(
            "<?xml version=\"1.0\" "
            "encoding=\"windows-1250\"?><x><verze>3.00.00.02</"
            "verze><popis>\xe8\xf8\x9e</popis></x>") << "3.00.00.02"
                                                       << "čřž"
                                                       << "";
        QTest::newRow("without verze")
            << answerXml(QString(), QStringLiteral("jen popis"), QString()) << ""
            << "jen popis"
            << "";
        // A verze one level below the root is not taken, while the popis beside it is, so the
        // answer has text but no version.
        QTest::newRow("only direct children count")
            << QByteArray("<x><obal><verze>9.99.99.99</verze></obal><popis>p</popis></x>") << ""
            << "p"
            << "";
        // Verze with a capital letter does not match verze, leaving every field empty.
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

    // Each row must give an empty verzelemmik, so nothing is offered, and a popis that begins with
    // the reason; only the start is compared, so text after the reason does not fail the row.
    void brokenAnswerOffersNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        const QString notXml = QStringLiteral("Odpověď serveru není platné XML");
        const QString tooDeep
            = QStringLiteral("Odpověď serveru má prvky vnořené do více než 32 úrovní.");
        // The popis element is never closed, so the document ends mid-element and is rejected as a
        // whole even though verze was already complete.
        QTest::newRow("cut off") << QByteArray("<x><verze>3.00.00.02</verze><popis>nedokonč")
                                 << notXml;
        // An empty body and a plain-text error page both get the same not-XML reason.
        QTest::newRow("empty body") << QByteArray() << notXml;
        QTest::newRow("plain text") << QByteArray("Service Unavailable") << notXml;
        // Deep nesting is refused wherever it lies, even after a good verze and unclosed.
        QTest::newRow("deep inside popis")
            << "<x><verze>3.00.00.02</verze><popis>" + nested(100000) + "</popis></x>" << tooDeep;
        // An element the reader otherwise ignores still counts toward the depth.
        QTest::newRow("deep inside an unknown element")
            << "<x><verze>3.00.00.02</verze><jine>" + nested(100000) + "</jine></x>" << tooDeep;
        // The body ends with 100,000 elements still open, yet the expected reason is the depth,
        // not the unfinished document.
        QTest::newRow("deep and never closed")
            << "<x><verze>3.00.00.02</verze>" + QByteArray("<a>").repeated(100000) << tooDeep;
        // Depth is counted from the root: x is level 1, popis level 2, and nested(31) adds 31 more
        // for 33, one over the 32 that textOfNestedElementsCounts reaches with nested(30).
        QTest::newRow("one level too deep")
            << "<x><popis>" + nested(31) + "</popis></x>" << tooDeep;
    }
    void brokenAnswerOffersNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        const VersionAnswer answer = readAnswer(body);
        // An empty verzelemmik is what marks the answer as offering nothing.
        QCOMPARE(answer.verzelemmik, QString());
        QVERIFY2(answer.popis.startsWith(reason), qPrintable(answer.popis));
    }

    // Markup inside popis up to the depth limit still reads as its text.
    void textOfNestedElementsCounts()
    {
        // Levels here: x is 1, popis 2, and the 30 nested a elements reach 32, exactly the limit,
        // so the answer is still read.
        const VersionAnswer answer
            = readAnswer("<x><verze>3.00.00.02</verze><popis>Nový <b>tisk</b>" + nested(30, "!")
                + "</popis><soubory> a.txt <i>;b.txt</i></soubory></x>");
        QCOMPARE(answer.verzelemmik, QStringLiteral("3.00.00.02"));
        // The text of all descendants is joined in document order with the tags dropped.
        QCOMPARE(answer.popis, QStringLiteral("Nový tisk!"));
        // Only the ends are trimmed: the leading blank goes, while the blank before the i element
        // stays.
        QCOMPARE(answer.soubory, QStringLiteral("a.txt ;b.txt"));
    }

    // 100,000 nested elements (700 KB, under the size limit) from the server: the check ends
    // with the warning and the reason.
    void deeplyNestedAnswerFromServer()
    {
        TestServer server;
        // The body is "<x>", 700,000 bytes of nesting and "</x>", 700,007 bytes in all.
        server.serve(QStringLiteral("lemmik3a.php"), "<x>" + nested(100000) + "</x>");
        RunningProgram program;
        ScriptedDialogs dialogs;
        QCOMPARE(checkForUpdateOnDemand(dialogs, lexicon, testServerSettings(server, {}),
                     program.folder.path(), program.executable),
            OnDemandOutcome::CheckFailed);
        // The failure text is the lexicon's UpdateCheckFailed item, " - " and the reason from
        // popis; onDemandFailureTexts and slowServerEndsAtTheTimeLimit expect the same shape.
        QCOMPARE(dialogs.messageTexts(),
            QStringList { lexicon.getItem(Lexicon::UpdateCheckFailed)
                + QStringLiteral(" - Odpověď serveru má prvky vnořené do více než 32 úrovní.") });
    }

    void readsProgramOfRunningSystem()
    {
        // Of the two program elements, only the one whose system attribute equals
        // currentSystemName() is taken into answer.program; each soubor element becomes one entry
        // of kontroly, which is why the size is 1.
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

    // Each row describes the single dialog the check shows: its caption, its text and whether Yes
    // is preselected, plus the outcome the call returns. key chooses between the test release's
    // public key and an empty QByteArray.
    void onDemandOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("key"); // whether the build has the key to check updates
        QTest::addColumn<bool>("defaultYes");

        // The failure prefix ends in " - ", so a row with neither verze nor popis expects the
        // message to stop right after the dash.
        const QString failed = lexicon.getItem(Lexicon::UpdateCheckFailed) + QStringLiteral(" - ");
        QTest::newRow("answer without verze shows its popis")
            << 200 << answerXml(QString(), QStringLiteral("Server se udržuje."), QString())
            << lexicon.getItem(Lexicon::Warning) << failed + QStringLiteral("Server se udržuje.")
            << int(OnDemandOutcome::CheckFailed) << true << false;
        QTest::newRow("answer without verze and popis")
            << 200 << answerXml(QString(), QString(), QString())
            << lexicon.getItem(Lexicon::Warning) << failed << int(OnDemandOutcome::CheckFailed)
            << true << false;
        // The same text as the running version gives an Information dialog and UpToDate, so no
        // question is asked and the queued No goes unused.
        QTest::newRow("up to date")
            << 200 << answerXml(QStringLiteral("3.00.00.01"), QStringLiteral("x"), QString())
            << lexicon.getItem(Lexicon::Information) << lexicon.getItem(Lexicon::UpToDate)
            << int(OnDemandOutcome::UpToDate) << true << false;
        QTest::newRow("offer declined")
            << 200
            << answerXml(QStringLiteral("3.00.00.02"), QStringLiteral("Opravy tisku"),
                   QStringLiteral("a.txt"))
            << lexicon.getItem(Lexicon::Question)
            << QStringLiteral("Byla nalezena aktualizace 3.00.00.02: \"Opravy tisku\" Přejete si "
                              "aktualizaci nainstalovat ?")
            << int(OnDemandOutcome::Declined) << true << true;
        QTest::newRow("another notation of the same version is offered")
            << 200 << answerXml(QStringLiteral("3.0.0.1"), QStringLiteral("p"), QString())
            << lexicon.getItem(Lexicon::Question)
            << QStringLiteral(
                   "Byla nalezena aktualizace 3.0.0.1: \"p\" Přejete si aktualizaci nainstalovat ?")
            << int(OnDemandOutcome::Declined) << true << true;
        // An older version gets its own question naming both versions, with No preselected, unlike
        // the Yes default of a newer offer.
        QTest::newRow("older version is asked as such, No by default")
            << 200 << answerXml(QStringLiteral("3.00.00.00"), QStringLiteral("Návrat"), QString())
            << lexicon.getItem(Lexicon::Question)
            << QStringLiteral("Server nabízí starší verzi 3.00.00.00, než je používaná verze "
                              "3.00.00.01: \"Návrat\" Přejete si opravdu nahradit verzi "
                              "3.00.00.01 starší verzí 3.00.00.00 ?")
            << int(OnDemandOutcome::Declined) << true << false;
        // Without the key, the offer is only reported as Information and the outcome is
        // CannotInstall; no question is shown.
        QTest::newRow("build without key tells, but offers no install")
            << 200
            << answerXml(QStringLiteral("3.00.00.02"), QStringLiteral("Opravy tisku"), QString())
            << lexicon.getItem(Lexicon::Information)
            << QStringLiteral("Byla nalezena aktualizace 3.00.00.02: \"Opravy tisku\" Tato verze "
                              "programu nemá klíč k ověření aktualizací, a proto je neumí "
                              "nainstalovat. Novou verzi nainstalujte ručně.")
            << int(OnDemandOutcome::CannotInstall) << false << false;
    }
    void onDemandOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, key);
        TestServer server;
        server.serve(QStringLiteral("lemmik3a.php"), body, status);
        RunningProgram program;
        ScriptedDialogs dialogs;
        // Every question is answered No; rows whose dialog is not a question leave this answer in
        // the queue.
        dialogs.questionAnswers.enqueue(false);

        const OnDemandOutcome outcome = checkForUpdateOnDemand(dialogs, lexicon,
            testServerSettings(server, key ? TestRelease().publicKey() : QByteArray()),
            program.folder.path(), program.executable);

        QTEST(int(outcome), "outcome");
        // Exactly one dialog per row: after the first, the check shows no further message.
        QCOMPARE(dialogs.shown.size(), 1);
        QTEST(dialogs.shown.first().caption, "caption");
        QTEST(dialogs.shown.first().text, "text");
        QTEST(dialogs.shown.first().defaultYes, "defaultYes");
        // Declining leaves the program folder as it was.
        QCOMPARE(QDir(program.folder.path()).entryList(QDir::Files),
            QStringList { programfiles::executable() });
    }

    void requestGoesToTheAnswerWithItsHeaders()
    {
        TestServer server;
        // The served answer carries the running version; only the request itself is inspected
        // here.
        server.serve(
            QStringLiteral("lemmik3a.php"), answerXml(QStringLiteral("3.00.00.01"), {}, {}));
        // The updateurl setting as a user may type it: without the closing "/".
        UpdateServer settings
            = updateServer(QStringLiteral(" %1 ").arg(server.baseUrl().toString().chopped(1)));
        // connected is forced to true so that a request is sent; in onDemandFailureTexts a false
        // result leaves the server without any request.
        settings.connected = [] { return true; };
        fetchVersionAnswer(settings);
        // The URL with blanks around it and no final "/" still leads to a single request for
        // lemmik3a.php.
        QCOMPARE(server.requestedNames(), QStringList { QStringLiteral("lemmik3a.php") });
        QCOMPARE(server.requests.first().headers.value("accept"), QByteArray("*/*"));
        QCOMPARE(server.requests.first().headers.value("content-type"), QByteArray("text/xml"));
    }

    // Both rows fail before anything is sent, with no server name or with connected reporting no
    // connection; the second expects nothing after the dash.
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
        // Clearing baseUrl is how a missing update server is expressed.
        if (!serverSet)
            settings.baseUrl.clear();
        // connected is captured by value, so the lambda does not depend on this slot's local.
        settings.connected = [connected] { return connected; };
        ScriptedDialogs dialogs;

        checkForUpdateOnDemand(
            dialogs, lexicon, settings, program.folder.path(), program.executable);

        QFETCH(QString, afterDash);
        QCOMPARE(dialogs.messageTexts(),
            QStringList {
                lexicon.getItem(Lexicon::UpdateCheckFailed) + QStringLiteral(" - ") + afterDash });
        // The failure is shown with the warning icon, and the empty request list below confirms
        // the server was never asked.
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
        // startsWith leaves room for more text after the status code.
        QVERIFY2(text.startsWith(lexicon.getItem(Lexicon::UpdateCheckFailed)
                     + QStringLiteral(" - Server vrátil chybu 404")),
            qPrintable(text));
    }

    // The expected reasons give the limit in seconds with a decimal comma: the 300 ms answer limit
    // and the 600 ms checkMs deadline set in slowServerEndsAtTheTimeLimit.
    void slowServerEndsAtTheTimeLimit_data()
    {
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<QString>("afterDash");
        QTest::newRow("silent") << int(TestServer::Behaviour::Silent)
                                << QStringLiteral("Server neodpověděl do 0,3 s.");
        // A byte now and then never stalls, but the whole answer has a deadline.
        QTest::newRow("trickling") << int(TestServer::Behaviour::Trickle)
                                   << QStringLiteral("Přenos ze serveru nebyl dokončen do 0,6 s.");
    }
    void slowServerEndsAtTheTimeLimit()
    {
        QFETCH(int, behaviour);
        TestServer server;
        server.serve(QStringLiteral("lemmik3a.php"), TestServer::Behaviour(behaviour),
            answerXml(QStringLiteral("3.00.00.02"), QStringLiteral("Opravy"), QString()));
        RunningProgram program;
        ScriptedDialogs dialogs;
        // ManualClock replaces real time in the limits, so time moves only when the slots below
        // call advance, and the result does not depend on how fast the machine is.
        ManualClock clock;
        UpdateServer settings = testServerSettings(server, {}, 300, 300);
        // checkMs bounds the whole transfer: 600 ms is twelve 50 ms trickle steps, which is where
        // the expected 12 bytes come from.
        settings.limits.checkMs = 600;
        settings.limits.clock = &clock;
        // The silent server's clock jumps to the answer limit once the request is in; each byte
        // of the trickle comes 50 ms after the one before, well within the 300 ms pause allowed.
        if (TestServer::Behaviour(behaviour) == TestServer::Behaviour::Silent)
            connect(&server, &TestServer::requested, &clock, [&clock] { clock.advance(300); });
        else
            connect(&server, &TestServer::trickled, &clock, [&clock] { clock.advance(50); });
        // Records the byte count the trickled signal passes; for the silent server it is expected
        // to stay 0.
        int trickled = 0;
        connect(&server, &TestServer::trickled, &clock, [&trickled](int sent) { trickled = sent; });
        checkForUpdateOnDemand(
            dialogs, lexicon, settings, program.folder.path(), program.executable);
        // The wait ended at the limit: the answer had not begun, or was cut off at 600 ms.
        QCOMPARE(trickled, behaviour == int(TestServer::Behaviour::Trickle) ? 12 : 0);
        QFETCH(QString, afterDash);
        QCOMPARE(dialogs.messageTexts(),
            QStringList {
                lexicon.getItem(Lexicon::UpdateCheckFailed) + QStringLiteral(" - ") + afterDash });
        // A single request: the check does not retry after hitting a limit.
        QCOMPARE(server.requests.size(), 1);
    }

    void windowKeepsHandlingEventsWhileWaiting()
    {
        TestServer server;
        server.serve(QStringLiteral("lemmik3a.php"), TestServer::Behaviour::Silent);
        RunningProgram program;
        ScriptedDialogs dialogs;
        // The ticker fires every 20 ms; at least 5 ticks means about 100 ms of event handling
        // happened inside the first check's wait.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(20);
        // A click on the button while the first check waits does not start a second one.
        OnDemandOutcome second = OnDemandOutcome::Installed;
        // The single shot fires at 50 ms, while the call below is still waiting on the silent
        // server, so this is a second check started from inside the first; the captured references
        // stay valid because the first call has not yet returned.
        QTimer::singleShot(50, [&] {
            second = checkForUpdateOnDemand(dialogs, lexicon, testServerSettings(server, {}),
                program.folder.path(), program.executable);
        });
        // With real time and a silent server, this call ends only when its 400 ms limits run out,
        // which leaves room for the ticks and the single shot.
        checkForUpdateOnDemand(dialogs, lexicon, testServerSettings(server, {}, 400, 400),
            program.folder.path(), program.executable);
        QVERIFY2(ticks >= 5, "the event loop did not run while the check waited");
        QCOMPARE(second, OnDemandOutcome::Busy);
        // The one dialog is the first check's failure message; the Busy call shows none.
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // Titles take the form "lemmik [running version]", with the offered version appended only for
    // an offer; a failed check still gives a title, just without an offer.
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
        // The first argument true turns the setting on; the returned pointer is null when no check
        // starts, as backgroundCheckSendsNothing shows.
        UpdateCheck *check = UpdateCheck::startIfEnabled(
            true, testServerSettings(server, {}), QStringLiteral("3.00.00.01"), lexicon, &window);
        QVERIFY(check);
        QSignalSpy titles(check, &UpdateCheck::titleReady);
        // The check runs while the spy waits up to 5 s for titleReady; exactly one emission is
        // expected.
        QVERIFY(titles.wait(5000));
        QCOMPARE(titles.size(), 1);
        QTEST(titles.first().first().toString(), "title");
    }

    // Either switch alone keeps the check from starting: the setting off with a server set, or the
    // setting on with no server.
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
        // qWait runs the event loop for 200 ms, so a request that had been sent would reach the
        // server before the list is checked.
        QTest::qWait(200);
        QVERIFY(server.requests.isEmpty());
    }
};

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
