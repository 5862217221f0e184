#include "copyfileblocks.h"
#include "fileversion.h"
#include "platform.h"
#include "programfolder.h"
#include "versionmark.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

class TestFileUtils : public QObject
{
    Q_OBJECT
private slots:
    void copiesWholeFiles_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        // Sizes cover an empty file, the size the row calls one block, one byte past it and a
        // multi-megabyte file, so both block boundaries and many loop passes are copied.
        QTest::newRow("one block") << 8194;
        QTest::newRow("one byte more than a block") << 8195;
        QTest::newRow("several megabytes") << 3 * 1024 * 1024 + 7;
    }
    void copiesWholeFiles()
    {
        QFETCH(int, size);
        ProgramFolder folder;
        QByteArray bytes(size, Qt::Uninitialized);
        // Random content fails the comparison if bytes are dropped, repeated or reordered.
        for (int i = 0; i < size; ++i)
            bytes[i] = char(QRandomGenerator::global()->bounded(256));
        const QString source = folder.write("source.bin", bytes);
        // The target starts 100 bytes longer than the source; equality afterwards shows it was
        // truncated, not just written over at its start.
        folder.write("target.bin", QByteArray(size + 100, 'x')); // an existing file is truncated
        copyfileblocks(source, folder.file("target.bin"));
        QCOMPARE(folder.read("target.bin"), bytes);
    }

    void copyFailuresReachTheCaller()
    {
        ProgramFolder folder;
        // A missing source and a target in a missing folder both reach the caller as
        // FileCopyError.
        QVERIFY_THROWS_EXCEPTION(
            FileCopyError, copyfileblocks(folder.file("missing"), folder.file("t")));
        const QString source = folder.write("s", "abc");
        QVERIFY_THROWS_EXCEPTION(
            FileCopyError, copyfileblocks(source, folder.file("no/such/folder/t")));
    }

    void versionOfTheProgramItself()
    {
        // Every program of the project carries the build's version mark; this test is one.
        QCOMPARE(
            fileversiontext(QCoreApplication::applicationFilePath()), QStringLiteral("3.00.00.01"));
    }

    void versionOfOtherFiles()
    {
        ProgramFolder folder;
        // A file without a mark, a missing file and an empty file all give an empty string rather
        // than an error.
        QCOMPARE(fileversiontext(folder.write("plain.txt", "no version here")), QString());
        QCOMPARE(fileversiontext(folder.file("missing.exe")), QString());
        QCOMPARE(fileversiontext(folder.write("empty", "")), QString());
        // A newer program's mark, as a downloaded update carries it; parts above 99 keep all
        // digits. The marks are assembled at run time so that this test's own file holds only its
        // real mark.
        const QByteArray mark = versionmark::prefix();
        // The mark follows some leading bytes and ends at ";"; the parts 3, 1, 0 and 105 come back
        // padded to two digits each, with 105 kept whole.
        QCOMPARE(fileversiontext(folder.write("new",
                     "\x7f"
                     "ELF..."
                         + mark + "3.1.0.105;...")),
            QStringLiteral("3.01.00.105"));
        // A part that is not a number makes the whole mark unreadable.
        QCOMPARE(fileversiontext(folder.write("broken", mark + "3.x;")), QString());
    }

    // On Windows the version comes from the program's version resource, which the build writes from
    // the project's version: lemmik.exe with its mark blotted out still tells it.
    void versionResourceOfTheProgram()
    {
#ifdef Q_OS_WIN
        QFile built(QStringLiteral(LEMMIK_PROGRAM_PATH));
        QVERIFY(built.open(QIODevice::ReadOnly));
        QByteArray program = built.readAll();
        const QByteArray mark = versionmark::prefix();
        QVERIFY(program.contains(mark));
        // Overwriting the mark with the same number of x bytes keeps the file's size and layout,
        // so only the version resource is left to give the version.
        program.replace(mark, QByteArray(mark.size(), 'x'));
        ProgramFolder folder;
        QCOMPARE(
            fileversiontext(folder.write("lemmik.exe", program)), QStringLiteral("3.00.00.01"));
#else
        QSKIP("Only Windows programs carry a version resource");
#endif
    }

    void formatsFourParts()
    {
        QCOMPARE(formatFileVersion(3, 0, 0, 1), QStringLiteral("3.00.00.01"));
        // Each part is padded to at least two digits: 10 and 12 stay as they are, and 100 keeps
        // all three.
        QCOMPARE(formatFileVersion(10, 12, 100, 0), QStringLiteral("10.12.100.00"));
    }

    void shellopenStartsAnExecutable()
    {
#ifdef Q_OS_UNIX
        ProgramFolder folder;
        // The script writes its first argument and its working directory to started.txt, so the
        // file shows both that the argument arrived and that the folder was used.
        const QString script
            = folder.write("run.sh", "#!/bin/sh\necho \"$1 $(pwd)\" > started.txt\n");
        // Without the owner-execute permission the script could not be started.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        shellopen(script, QStringLiteral("hello"), folder.path());
        // QTRY polls because the script runs on its own and may finish after shellopen returns.
        QTRY_VERIFY_WITH_TIMEOUT(!folder.read("started.txt").isEmpty(), 5000);
        QCOMPARE(folder.read("started.txt").trimmed(),
            ("hello " + QDir(folder.path()).canonicalPath()).toUtf8());
#else
        ProgramFolder folder;
        const QString script = folder.write("run.cmd", "@echo %1 %CD%> started.txt\r\n");
        shellopen(script, QStringLiteral("hello"), folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(folder.read("started.txt").endsWith('\n'), 10000);
        // Lowercasing removes case differences between the path the shell echoes and the one Qt
        // reports, and native separators match what the shell prints.
        QCOMPARE(QString::fromLocal8Bit(folder.read("started.txt")).trimmed().toLower(),
            (QStringLiteral("hello ") + QDir::toNativeSeparators(QDir(folder.path()).absolutePath()))
                .toLower());
#endif
    }

    void localeValues()
    {
        // The decimal separator is a single character, the ISO language code is at most three, and
        // an unknown key such as 12345 gives an empty string.
        const QString separator = localevalue(LocaleDecimalSeparator);
        QCOMPARE(separator.size(), 1);
        QVERIFY(localevalue(LocaleIsoLanguage).size() <= 3);
        QCOMPARE(localevalue(12345), QString());
    }
};

QTEST_GUILESS_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
