// Installing an accepted update: what lands in the program folder, and what is refused before
// or after downloading, against a local HTTP server with a signing key of the test's own.
#include "lexicon.h"
#include "ondemandupdate.h"
#include "programfiles.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "testclock.h"
#include "testrelease.h"
#include "testserver.h"
#include "versionrequest.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace {

// The name under which the answer is served. It is the first name each run requests.
const QString answerName = QStringLiteral("lemmik3a.php");
const QByteArray oldProgram = fakeExecutable("3.0.0.1");
const QByteArray newProgram = fakeExecutable("3.0.0.2");

// A program folder with the running "lemmik" 3.00.00.01, a server, a key and a user who says Yes.
struct Installation
{
    TestServer server;
    TestRelease release;
    ProgramFolder folder;
    // Members are initialised in declaration order. That order lets running use folder, and
    // settings (below) use server and release.
    QString running = folder.write(programfiles::executable(), oldProgram);
    ScriptedDialogs dialogs;
    // What the progress callback was last told: the window's bar shows the same.
    qint64 lastReceived = -1, lastTotal = -1, reports = 0;
    // Whether a download was seen arriving in a file of the program folder.
    bool partialFileSeen = false;
    // The window's cancel button.
    bool cancelPressed = false;
    // Answers get 2000 ms and a stalled transfer 300 ms, which is the "0,3 s" in the stall
    // message.
    UpdateServer settings = testServerSettings(server, release.publicKey(), 2000, 300);
    const Lexicon lexicon {};

    OnDemandOutcome run()
    {
        // Queues one Yes for the offer question. Any further dialog is the error box that
        // errorText() reads.
        dialogs.questionAnswers.enqueue(true);
        return checkForUpdateOnDemand(
            dialogs, lexicon, settings, folder.path(), running,
            [this](qint64 received, qint64 total) {
                lastReceived = received;
                lastTotal = total;
                ++reports;
                // A download counts as seen in the folder only if a ".part" file exists while a
                // report with received bytes arrives.
                if (received > 0
                    && !QDir(folder.path())
                            .entryList({ QStringLiteral("lemmik-download-*.part") }, QDir::Files)
                            .isEmpty())
                    partialFileSeen = true;
            },
            [this] { return cancelPressed; });
    }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }
    // The text of the error box shown after Yes, or why there is none.
    QString errorText() const
    {
        // Expects exactly two dialogs: the offer, then the error.
        if (dialogs.shown.size() != 2)
            return QStringLiteral("%1 dialogs shown").arg(dialogs.shown.size());
        const ScriptedDialogs::Shown &box = dialogs.shown.at(1);
        if (box.caption != QStringLiteral("chyba") || box.icon != Dialogs::Icon::Error)
            return QStringLiteral("not an error box: ") + box.caption;
        return box.text;
    }
};

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void installsCheckedFiles_data()
    {
        QTest::addColumn<QList<TestRelease::File>>("further");
        QTest::newRow("with further files") << QList<TestRelease::File> {
            { QStringLiteral("návod k tisku.txt"), QByteArray("Návod\n") },
            { QStringLiteral("cenik.fr3"), QByteArray(70000, 'x') }
        };
        // The release lists no further files at all.
        QTest::newRow("empty soubory") << QList<TestRelease::File> {};
    }
    void installsCheckedFiles()
    {
        QFETCH(QList<TestRelease::File>, further);
        Installation install;
        install.release.publish(install.server, QStringLiteral("3.00.00.02"),
            QStringLiteral("Opravy"), { QStringLiteral("lemmik-3.00.00.02"), newProgram }, further);

        QCOMPARE(install.run(), OnDemandOutcome::Installed);

        // Only the offer was shown.
        QCOMPARE(install.dialogs.shown.size(), 1); // only the offer
        // After an install the folder holds the old "lemmik", its backup and the new program under
        // the hand-over name, plus the further files.
        QStringList expectedFiles = { programfiles::executable(), QStringLiteral("lemmik.bak"),
            programfiles::handOver() };
        // Requests come in order: the answer, the program, then the further files as listed.
        QStringList expectedRequests = { answerName, QStringLiteral("lemmik-3.00.00.02") };
        for (const TestRelease::File &file : further) {
            QCOMPARE(install.folder.read(file.name), file.bytes);
            expectedFiles.append(file.name);
            expectedRequests.append(file.name);
        }
        expectedFiles.sort();
        QCOMPARE(install.files(), expectedFiles);
        QCOMPARE(install.server.requestedNames(), expectedRequests);
        QCOMPARE(install.folder.read(programfiles::handOver()), newProgram);
        QVERIFY(QFileInfo(install.folder.file(programfiles::handOver())).isExecutable());
        QCOMPARE(install.folder.read(QStringLiteral("lemmik.bak")), oldProgram);
        // The install leaves the running "lemmik" untouched; only the hand-over run replaces it.
        QCOMPARE(install.folder.read(programfiles::executable()), oldProgram);
        // Downloads arrive in a file of the program folder, not in memory.
        QVERIFY(install.partialFileSeen);
        // The downloads were followed, and the end sets the bar back to nothing.
        QVERIFY(install.reports > 1);
        // The last report is 0 of 0, which empties the bar.
        QCOMPARE(install.lastReceived, 0);
        QCOMPARE(install.lastTotal, 0);
    }

    // Refused from the answer alone: nothing is downloaded and nothing is written.
    void refusedBeforeDownload_data()
    {
        QTest::addColumn<QString>("furtherName");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");

        // %1 is the offered name and %2 the reason it is refused.
        const QString refused
            = QStringLiteral("Název souboru „%1“ v odpovědi serveru není povolen: %2");
        QTest::newRow("folder in name") << "reports/a.fr3"
                                        << "" << refused.arg("reports/a.fr3", "obsahuje složku.");
        QTest::newRow("backslash in name")
            << "reports\\a.fr3"
            << "" << refused.arg("reports\\a.fr3", "obsahuje složku.");
        QTest::newRow("parent folder") << "..lemmik.ini"
                                       << "" << refused.arg("..lemmik.ini", "obsahuje „..“.");
        QTest::newRow("drive letter")
            << "C:autoexec.bat"
            << "" << refused.arg("C:autoexec.bat", "obsahuje označení disku.");
        QTest::newRow("leading dot") << ".profile"
                                     << "" << refused.arg(".profile", "začíná tečkou.");
        QTest::newRow("device name")
            << "nul.txt"
            << "" << refused.arg("nul.txt", "jde o vyhrazený název zařízení.");
        QTest::newRow("the user's list")
            << "lemmik.mdb"
            << "" << refused.arg("lemmik.mdb", "jde o databázi seznamu.");
        QTest::newRow("the list's journal")
            << "lemmik.mdb-journal"
            << "" << refused.arg("lemmik.mdb-journal", "jde o databázi seznamu.");
        // Database names are matched regardless of letter case.
        QTest::newRow("the list's write-ahead log in other case")
            << "LEMMIK.MDB-wal"
            << "" << refused.arg("LEMMIK.MDB-wal", "jde o databázi seznamu.");
        QTest::newRow("the list's shared memory")
            << "lemmik.mdb-shm"
            << "" << refused.arg("lemmik.mdb-shm", "jde o databázi seznamu.");
        QTest::newRow("the executable in other case")
            << "LEMMIK"
            << "" << refused.arg("LEMMIK", "jde o soubor samotného programu.");
        QTest::newRow("listed file without its check")
            << ""
            << "unchecked"
            << "Odpověď serveru neuvádí otisk a podpis souboru „navod.txt“.";
        QTest::newRow("no program for this system")
            << ""
            << "other system"
            << "Odpověď serveru nenabízí program pro tento systém (linux).";
        QTest::newRow("malformed signature")
            << ""
            << "bad signature"
            << "Odpověď serveru neuvádí platný podpis souboru „lemmik-new“.";
    }
    void refusedBeforeDownload()
    {
        QFETCH(QString, furtherName);
        QFETCH(QString, change);
        Installation install;
        QList<TestRelease::File> further;
        // Rows with an empty name offer no further file; their change edits the answer instead.
        if (!furtherName.isEmpty())
            further.append({ furtherName, QByteArray("obsah") });
        const TestRelease::File program { QStringLiteral("lemmik-new"), newProgram };
        // A null popis leaves that element out of the answer.
        QByteArray answer = install.release.publish(
            install.server, QStringLiteral("3.00.00.02"), QString(), program, further);
        if (change == QLatin1String("unchecked"))
            answer.replace("<lemmik>\n", "<lemmik>\n<soubory>navod.txt</soubory>\n");
        else if (change == QLatin1String("other system"))
            answer.replace("system=\"linux\"", "system=\"amiga\"");
        else if (change == QLatin1String("bad signature"))
            answer.replace("podpis=\"", "podpis=\"!");
        // Replaces the answer that publish() served with the edited one.
        install.server.serve(answerName, answer);

        QCOMPARE(install.run(), OnDemandOutcome::InstallFailed);

        QTEST(install.errorText(), "message");
        // Only the answer was requested, and nothing was written beside "lemmik".
        QCOMPARE(install.server.requestedNames(), QStringList { answerName });
        QCOMPARE(install.files(), QStringList { programfiles::executable() });
    }

    // Refused after downloading: the failing file never lands, no new executable is left behind
    // and the old program stays as it was.
    void refusedAfterDownload_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("executable altered on the server")
            << "altered program"
            << "Stažený soubor „lemmik-new“ neodpovídá otisku SHA-256 z odpovědi serveru.";
        QTest::newRow("executable signed with another key")
            << "foreign key"
            << "Stažený soubor „lemmik-new“ nemá platný podpis vydavatele.";
        QTest::newRow("further file altered on the server")
            << "altered file"
            << "Stažený soubor „navod.txt“ neodpovídá otisku SHA-256 z odpovědi serveru.";
        QTest::newRow("signed executable of another version")
            << "other version"
            << "Stažený program má verzi „3.00.00.03“, server ale nabízí verzi „3.00.00.02“.";
        QTest::newRow("listed file missing on the server") << "missing file"
                                                           << "Server vrátil chybu 404 Not Found";
        // Stops after half the program; the 300 ms stall limit from settings ends the transfer.
        QTest::newRow("download stops halfway")
            << "stall"
            << "Přenos ze serveru se zastavil na déle než 0,3 s.";
        // Paired with the 500 ms download limit set below, at one byte every trickleMs.
        QTest::newRow("download trickles past its limit")
            << "trickle"
            << "Přenos ze serveru nebyl dokončen do 0,5 s.";
        // The signature covers the name a file takes: a signed file cannot land under another.
        QTest::newRow("further file signed under another name")
            << "signed as other file"
            << "Stažený soubor „navod.txt“ nemá platný podpis vydavatele.";
        QTest::newRow("program signed under its name on the server")
            << "program signed as server name"
            << "Stažený soubor „lemmik-new“ nemá platný podpis vydavatele.";
    }
    void refusedAfterDownload()
    {
        QFETCH(QString, change);
        Installation install;
        // A second release with its own key pair. The settings trust only install.release's key,
        // so files signed with this one fail the signature check.
        const TestRelease foreign;
        const TestRelease &signer
            = change == QLatin1String("foreign key") ? foreign : install.release;
        const QByteArray program
            = change == QLatin1String("other version") ? fakeExecutable("3.0.0.3") : newProgram;
        const QByteArray navod("Návod\n");
        QByteArray answer = signer.publish(install.server, QStringLiteral("3.00.00.02"), QString(),
            { QStringLiteral("lemmik-new"), program }, { { QStringLiteral("navod.txt"), navod } });
        if (change == QLatin1String("altered program"))
            install.server.serve(QStringLiteral("lemmik-new"), fakeExecutable("6.6.6.6"));
        else if (change == QLatin1String("altered file"))
            install.server.serve(QStringLiteral("navod.txt"), QByteArray("Návod?\n"));
        else if (change == QLatin1String("missing file"))
            install.server.serve(QStringLiteral("navod.txt"), QByteArray(), 404);
        else if (change == QLatin1String("stall"))
            install.server.serve(
                QStringLiteral("lemmik-new"), TestServer::Behaviour::StallAfterHalf, newProgram);
        else if (change == QLatin1String("trickle")) {
            // A limit on the whole download, separate from the stall limit.
            install.settings.limits.downloadMs = 500;
            install.server.serve(
                QStringLiteral("lemmik-new"), TestServer::Behaviour::Trickle, newProgram);
        } else if (change == QLatin1String("signed as other file")) {
            // Signed by the publisher, but as "cenik.fr3".
            answer.replace(install.release.sign(QStringLiteral("navod.txt"), navod).toLatin1(),
                install.release.sign(QStringLiteral("cenik.fr3"), navod).toLatin1());
        } else if (change == QLatin1String("program signed as server name")) {
            // The program must be signed for the name it takes in the program folder.
            answer.replace(install.release.sign(programfiles::handOver(), program).toLatin1(),
                install.release.sign(QStringLiteral("lemmik-new"), program).toLatin1());
        }
        install.server.serve(answerName, answer);

        QCOMPARE(install.run(), OnDemandOutcome::InstallFailed);

        QFETCH(QString, message);
        // Compared by prefix, since the box can carry more text after the fixed message.
        QVERIFY2(install.errorText().startsWith(message), qPrintable(install.errorText()));
        // "lemmik.bak" is written before the downloads begin.
        QCOMPARE(install.files(),
            (QStringList { programfiles::executable(), QStringLiteral("lemmik.bak") }));
        QCOMPARE(install.folder.read(programfiles::executable()), oldProgram);
    }

    // Going back to an older version takes a question that says so; after Yes it installs.
    void olderVersionAfterConfirmation()
    {
        Installation install;
        const QByteArray olderProgram = fakeExecutable("3.0.0.0");
        install.release.publish(install.server, QStringLiteral("3.00.00.00"),
            QStringLiteral("Návrat"), { QStringLiteral("lemmik-old"), olderProgram }, {});

        QCOMPARE(install.run(), OnDemandOutcome::Installed);

        QCOMPARE(install.dialogs.shown.first().text,
            QStringLiteral(
                "Server nabízí starší verzi 3.00.00.00, než je používaná verze 3.00.00.01: "
                "\"Návrat\" Přejete si opravdu nahradit verzi 3.00.00.01 starší verzí 3.00.00.00 "
                "?"));
        // Going back a version makes No the default answer.
        QVERIFY(!install.dialogs.shown.first().defaultYes);
        QCOMPARE(install.folder.read(programfiles::handOver()), olderProgram);
    }

    // The installation refuses on its own what the question before it should have kept away.
    void installRefusesWithoutConsent_data()
    {
        QTest::addColumn<QString>("verze");
        QTest::addColumn<bool>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("older version not confirmed")
            << "3.00.00.00" << true
            << "Server nabízí starší verzi 3.00.00.00, než je používaná verze 3.00.00.01; bez "
               "potvrzení ji nelze nainstalovat.";
        QTest::newRow("no public key in the build")
            << "3.00.00.02" << false
            << "Program nemá nastaven veřejný klíč pro ověření aktualizací, aktualizaci nelze "
               "nainstalovat.";
    }
    void installRefusesWithoutConsent()
    {
        QFETCH(QString, verze);
        QFETCH(bool, key);
        Installation install;
        const QByteArray program = fakeExecutable(verze.toLatin1());
        install.release.publish(
            install.server, verze, QString(), { QStringLiteral("lemmik-x"), program }, {});
        if (!key)
            install.settings.publicKey.clear();
        // Fetches the answer directly, without the question, so installUpdate below runs with no
        // one having agreed to anything.
        const VersionAnswer answer = fetchVersionAnswer(install.settings);
        QCOMPARE(answer.verzelemmik, verze);

        // installUpdate is given no confirmation. An older version is refused, as is any install
        // when the settings carry no public key.
        const Outcome installed
            = installUpdate(answer, install.settings, install.folder.path(), install.running);

        QVERIFY(!installed.ok());
        QTEST(installed.reason(), "message");
        // The refusal comes before any download.
        QCOMPARE(install.server.requestedNames(), QStringList { answerName });
        QCOMPARE(install.files(), QStringList { programfiles::executable() });
    }

    // The window's cancel button ends a running download: nothing of it stays and the bar is
    // empty again.
    void cancelledDownloadLeavesNothing()
    {
        Installation install;
        install.release.publish(install.server, QStringLiteral("3.00.00.02"), QString(),
            { QStringLiteral("lemmik-new"), newProgram }, {});
        install.server.serve(
            QStringLiteral("lemmik-new"), TestServer::Behaviour::Trickle, newProgram);
        // Cancel is pressed after the fifth byte; from then on each byte comes 50 ms after the
        // one before, and the download looks at the button every 100 ms.
        ManualClock clock;
        // The download measures time on this clock, so time passes only when the handler below
        // advances it.
        install.settings.limits.clock = &clock;
        int trickled = 0;
        // After cancel each trickled byte moves the clock by 50 ms. With the button checked every
        // 100 ms, cancel is noticed within two more bytes.
        QObject::connect(&install.server, &TestServer::trickled, &clock, [&](int sent) {
            trickled = sent;
            if (sent == 5)
                install.cancelPressed = true;
            if (install.cancelPressed)
                clock.advance(50);
        });

        QCOMPARE(install.run(), OnDemandOutcome::Cancelled);

        // Two more bytes at most, and one on its way when the transfer is stopped.
        QVERIFY2(trickled <= 8, qPrintable(QStringLiteral("%1 bytes sent").arg(trickled)));
        // A longer program shows that the download was cut short and did not simply finish.
        QVERIFY(newProgram.size() > 8);
        QCOMPARE(install.dialogs.shown.size(), 1); // only the offer
        // As after a refused download, only the old program and its backup stay.
        QCOMPARE(install.files(),
            (QStringList { programfiles::executable(), QStringLiteral("lemmik.bak") }));
        QCOMPARE(install.lastReceived, 0);
        QCOMPARE(install.lastTotal, 0);
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
