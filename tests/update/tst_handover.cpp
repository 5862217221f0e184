// The update across three runs of real processes: the old program installs and starts
// "lemmika", which puts itself in place of "lemmik" and starts it, and the new "lemmik" removes
// "lemmika". The runs are copies of a small program that does what lemmik does at start.
#include "fileversion.h"
#include "handover.h"
#include "lexicon.h"
#include "ondemandupdate.h"
#include "programfiles.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "testrelease.h"
#include "testserver.h"
#include "versionmark.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

// Reads the probe executable built at UPDATE_PROBE_PATH, or gives an empty array if it cannot be
// opened; initTestCase checks for that.
QByteArray probeProgram()
{
    QFile probe(QStringLiteral(UPDATE_PROBE_PATH));
    return probe.open(QIODevice::ReadOnly) ? probe.readAll() : QByteArray();
}

// The probe with another version in its mark; the new version text has the old one's length.
QByteArray withVersion(QByteArray program, const QByteArray &version)
{
    // If the prefix is absent, indexOf gives -1, so at becomes one less than the prefix size and
    // the check below returns an empty array.
    const qsizetype at = program.indexOf(versionmark::prefix()) + versionmark::prefix().size();
    const qsizetype end = program.indexOf(';', at);
    if (at < versionmark::prefix().size() || end - at != version.size())
        return {};
    return program.replace(at, version.size(), version);
}

QString writeProgram(const ProgramFolder &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.write(name, bytes);
    // Adding ExeOwner lets QProcess and the update start the written file.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

QStringList runsLog(const ProgramFolder &folder)
{
    // runs.log is appended to by the probe processes.
    QStringList lines = QString::fromUtf8(folder.read(QStringLiteral("runs.log")))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorting makes the comparison independent of the order in which the runs appended their
    // lines.
    lines.sort();
    return lines;
}

} // namespace

class TestHandOver : public QObject
{
    Q_OBJECT

    const Lexicon lexicon {};
    const QByteArray oldProgram = probeProgram();
    const QByteArray newProgram = withVersion(probeProgram(), "3.0.0.2");

private slots:
    void initTestCase()
    {
        QVERIFY(!oldProgram.isEmpty());
        QVERIFY(!newProgram.isEmpty());
        QCOMPARE(fileversiontext(QStringLiteral(UPDATE_PROBE_PATH)), QStringLiteral("3.00.00.01"));
    }

    void updateSpansThreeRuns()
    {
        ProgramFolder folder;
        const QString running = writeProgram(folder, programfiles::executable(), oldProgram);
        TestServer server;
        TestRelease release;
        release.publish(server, QStringLiteral("3.00.00.02"), QStringLiteral("Nová verze"),
            { QStringLiteral("lemmik-linux"), newProgram },
            { { QStringLiteral("navod.txt"), "Návod\n" } });
        ScriptedDialogs dialogs;
        // One Yes, for the offer question.
        dialogs.questionAnswers.enqueue(true);

        // Installed comes back while the hand-over and the new program still run as separate
        // processes, so the log is awaited below for up to 10 s.
        QCOMPARE(checkForUpdateOnDemand(dialogs, lexicon,
                     testServerSettings(server, release.publicKey()), folder.path(), running),
            OnDemandOutcome::Installed);

        QTRY_COMPARE_WITH_TIMEOUT(runsLog(folder).size(), 2, 10000);
        QCOMPARE(runsLog(folder),
            (QStringList { programfiles::executable() + QStringLiteral(" 3.00.00.02 start"),
                programfiles::handOver() + QStringLiteral(" 3.00.00.02 predano") }));
        QCOMPARE(folder.read(programfiles::executable()), newProgram);
        QVERIFY(QFileInfo(folder.file(programfiles::executable())).isExecutable());
        QCOMPARE(folder.read(QStringLiteral("lemmik.bak")), oldProgram);
        QCOMPARE(folder.read(QStringLiteral("navod.txt")), QByteArray("Návod\n"));
        // The new run removes the hand-over executable once it has started.
        QVERIFY(!QFile::exists(folder.file(programfiles::handOver())));
    }

    // The hand-over run, started on its own, ends with success once "lemmik" is the new one.
    void handOverRunExitsWithSuccess()
    {
        ProgramFolder folder;
        writeProgram(folder, programfiles::executable(), oldProgram);
        const QString started = writeProgram(folder, programfiles::handOver(), newProgram);

        // execute() blocks until the hand-over run exits and returns its exit code.
        QCOMPARE(QProcess::execute(started, {}), 0);

        QCOMPARE(folder.read(programfiles::executable()), newProgram);
        // The new "lemmik" it started may still be running, so the log is polled.
        QTRY_COMPARE_WITH_TIMEOUT(runsLog(folder),
            (QStringList { programfiles::executable() + QStringLiteral(" 3.00.00.02 start"),
                programfiles::handOver() + QStringLiteral(" 3.00.00.02 predano") }),
            10000);
    }

    // A later start clears what an update left: the hand-over executable and downloads that a
    // run ending mid-way left unfinished; every other file stays.
    void leftoversAreRemovedAtStart()
    {
        ProgramFolder folder;
        folder.write(programfiles::executable(), oldProgram);
        folder.write(programfiles::handOver(), newProgram);
        folder.write(QStringLiteral("lemmik-download-a1B2c3.part"), "půl souboru");
        folder.write(QStringLiteral("cenik.fr3"), "<report/>");
        folder.write(QStringLiteral("lemmik.mdb"), "seznam");

        // Only the hand-over executable and the ".part" download go; the report and the list
        // database stay.
        removeLeftoverUpdate(folder.path());

        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
            (QStringList { QStringLiteral("cenik.fr3"), programfiles::executable(),
                QStringLiteral("lemmik.mdb") }));
    }

    void nameDifferingInCaseStartsNormally()
    {
        ProgramFolder folder;
        writeProgram(folder, programfiles::executable(), oldProgram);
        writeProgram(folder, programfiles::handOver(), newProgram);
        // The capital is put on a copy of the name. If the file is still found under it, "Lemmika"
        // would be the same file as the hand-over executable.
        if (QFile::exists(folder.file(programfiles::handOver().replace(0, 1, u'L'))))
            QSKIP("The file system ignores letter case (Windows): one file has both names.");
        const QString started = writeProgram(folder, QStringLiteral("Lemmika"), newProgram);

        // The run named "Lemmika" does not hand over: it logs a normal start, leaves "lemmik" old,
        // and clears "lemmika" as a leftover.
        QCOMPARE(QProcess::execute(started, {}), 0);

        QCOMPARE(runsLog(folder), QStringList { QStringLiteral("Lemmika 3.00.00.02 start") });
        QCOMPARE(folder.read(programfiles::executable()), oldProgram);
        QVERIFY(!QFile::exists(folder.file(programfiles::handOver())));
        QCOMPARE(folder.read(QStringLiteral("Lemmika")), newProgram);
    }

    void failedCopyKeepsTheOldProgramRunning()
    {
        ProgramFolder folder;
        writeProgram(folder, programfiles::executable(), oldProgram);
        ScriptedDialogs dialogs;

        // "lemmika" is gone by the time it copies itself: the copy fails, and so does the run.
        QCOMPARE(handOverUpdate(
                     folder.file(programfiles::handOver()), folder.path(), dialogs, lexicon, 0),
            std::optional<int>(1));

        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().caption, QStringLiteral("chyba"));
        QCOMPARE(dialogs.shown.first().icon, Dialogs::Icon::Error);
        QVERIFY2(dialogs.shown.first().text.startsWith(QStringLiteral("Nelze otevřít soubor ")),
            qPrintable(dialogs.shown.first().text));
        // After the failure the old program is still started, and it logs its own version
        // 3.00.00.01.
        QTRY_COMPARE_WITH_TIMEOUT(runsLog(folder),
            QStringList { programfiles::executable() + QStringLiteral(" 3.00.00.01 start") },
            10000);
        QCOMPARE(folder.read(programfiles::executable()), oldProgram);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
            (QStringList { programfiles::executable(), QStringLiteral("runs.log") }));
    }

    void otherNamesHandNothingOver()
    {
        ProgramFolder folder;
        const QString program = writeProgram(folder, programfiles::executable(), oldProgram);
        ScriptedDialogs dialogs;
        // A run under the program's own name is not a hand-over: nullopt, no dialog and no new
        // file.
        QCOMPARE(handOverUpdate(program, folder.path(), dialogs, lexicon, 0), std::nullopt);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::Files), QStringList { programfiles::executable() });
    }
};

QTEST_MAIN(TestHandOver)
#include "tst_handover.moc"
