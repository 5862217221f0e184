// Faults of the machine met by the command line: a full disk, a read-only program folder, the
// program killed while it writes a PDF. What was stored before stays whole, and the user reads
// why in the program's words.
#include "clirun.h"
#include "faultyfolder.h"
#include "liststore.h"
#include "programfolder.h"

#if LEMMIK_READBACK
#include <poppler-qt6.h>
#else
#include <QRegularExpression>
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

namespace {

QString shippedTemplate()
{
    return QDir(qEnvironmentVariable("LEMMIK_TEST_DATA"))
        .filePath(QStringLiteral("../../data/reports/regalove-stitky-A4-3x8.fr3"));
}

void fillList(const QString &folder, int count, const QString &prefix = QStringLiteral("S"))
{
    ListStore store(QStringLiteral("fill-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    store.openProgramDatabase(folder);
    store.batch([&] {
        for (int i = 0; i < count; ++i) {
            Item item;
            item.kod = prefix + QString::number(i);
            item.nazev = QStringLiteral("Zboží s dlouhým názvem číslo %1").arg(i);
            item.cena = i % 500 + 0.9;
            store.insertItem(item);
        }
    });
}

struct Stored
{
    QString integrity;
    QStringList codes;
};

Stored readList(const QString &folder)
{
    ListStore store(QStringLiteral("read-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    store.openProgramDatabase(folder);
    Stored stored;
    QSqlQuery query(store.database());
    if (query.exec(QStringLiteral("pragma integrity_check")) && query.next())
        stored.integrity = query.value(0).toString();
    query.exec(QStringLiteral("select kod from seznam order by id"));
    while (query.next())
        stored.codes << query.value(0).toString();
    return stored;
}

QString writeImportFile(const QString &path, int lines)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "N" + QByteArray::number(i) + ";;Nové zboží s dlouhým názvem číslo "
            + QByteArray::number(i) + ";" + QByteArray::number(i % 900) + ",50;;;;;;\r\n";
    file.write(bytes);
    return path;
}

#if LEMMIK_READBACK
int pdfPages(const QString &path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    return document && !document->isLocked() ? document->numPages() : -1;
}
#else
// Without poppler (Windows): the page objects of a file that ends as a whole PDF does.
int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int pages = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next())
        ++pages;
    return pages;
}
#endif

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCommandLineFaults : public QObject
{
    Q_OBJECT

private slots:
    // The import fills the disk: the message says so and the list is the one before.
    void importOnAFullDiskKeepsTheList()
    {
        FaultyFolder disk = FaultyFolder::smallDisk(256);
        if (!disk.available())
            QSKIP(qPrintable(disk.whyNot()));
        fillList(disk.path(), 300);
        const Stored before = readList(disk.path());
        ProgramFolder elsewhere;
        const QString list = writeImportFile(elsewhere.file("seznam.txt"), 20000);

        for (const bool replace : { true, false }) {
            QStringList arguments { "--program-folder", disk.path(), "--import", list };
            if (replace)
                arguments << "--replace";
            const Run run = runLemmik(arguments);
            QCOMPARE(run.exitCode, 5);
            QVERIFY2(run.err.contains(QStringLiteral("je na disku místo")), qPrintable(run.err));
            const Stored after = readList(disk.path());
            QCOMPARE(after.integrity, QStringLiteral("ok"));
            QCOMPARE(after.codes, before.codes);
        }
    }

    // An export that fills the disk names the cause, leaves the earlier file as it was and
    // nothing of itself beside it.
    void exportOnAFullDisk_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("PDF") << "stitky.pdf";
        QTest::newRow("PNG pages") << "stitky.png";
    }
    void exportOnAFullDisk()
    {
        QFETCH(QString, output);
        ProgramFolder program;
        fillList(program.path(), 2000);
        FaultyFolder disk = FaultyFolder::smallDisk(160);
        if (!disk.available())
            QSKIP(qPrintable(disk.whyNot()));
        const QString earlier = disk.file(output);
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the earlier export");
        }
        const Run run = runLemmik({ "--program-folder", program.path(), "--export", earlier,
            "--template", shippedTemplate() });
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.err.contains(QStringLiteral("na disku není místo")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Unknown error")), qPrintable(run.err));
        QCOMPARE(readAll(earlier), QByteArray("the earlier export"));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList { output });
    }

    // Installed where the user may not write: the list can be read and printed, changing it is
    // refused with the reason, and nothing stored changes.
    void readOnlyProgramFolder()
    {
        ProgramFolder program;
        fillList(program.path(), 50);
        const QByteArray database = program.read(QStringLiteral("lemmik.mdb"));
        FaultyFolder readOnly = FaultyFolder::readOnly(program.path());
        if (!readOnly.available())
            QSKIP(qPrintable(readOnly.whyNot()));
        ProgramFolder elsewhere;
        const QString list = writeImportFile(elsewhere.file("seznam.txt"), 100);

        for (const bool replace : { false, true }) {
            QStringList arguments { "--program-folder", program.path(), "--import", list };
            if (replace)
                arguments << "--replace";
            const Run refused = runLemmik(arguments);
            QCOMPARE(refused.exitCode, 5);
            QVERIFY2(
                refused.err.contains(QStringLiteral("jen pro čtení")), qPrintable(refused.err));
        }
        QCOMPARE(readList(program.path()).codes.size(), 50);

        const QString pdf = elsewhere.file("stitky.pdf");
        const Run printed = runLemmik({ "--program-folder", program.path(), "--export", pdf,
            "--template", shippedTemplate() });
        QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
        QCOMPARE(pdfPages(pdf), 3); // 50 labels, 24 on a sheet
        QCOMPARE(program.read(QStringLiteral("lemmik.mdb")), database);
    }

    // A read-only folder without a list yet: no database can be made there, and the user is told
    // why in the program's words.
    void readOnlyEmptyProgramFolder()
    {
        ProgramFolder program;
        FaultyFolder readOnly = FaultyFolder::readOnly(program.path());
        if (!readOnly.available())
            QSKIP(qPrintable(readOnly.whyNot()));
        ProgramFolder elsewhere;
        const Run run = runLemmik({ "--program-folder", program.path(), "--export",
            elsewhere.file("stitky.pdf"), "--template", shippedTemplate() });
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(QStringLiteral("jen pro čtení")), qPrintable(run.err));
        QVERIFY(!QFile::exists(program.file(QStringLiteral("lemmik.mdb"))));
    }

    // Killed while it writes a PDF over an earlier one: the file is the earlier one or the new
    // one whole, never a part.
    void killedPdfExport_data()
    {
        QTest::addColumn<int>("afterMs");
        for (const int ms : { 0, 150, 400, 900, 1800 })
            QTest::newRow(qPrintable(QStringLiteral("after %1 ms").arg(ms))) << ms;
    }
    void killedPdfExport()
    {
        QFETCH(int, afterMs);
        ProgramFolder program;
        constexpr int labels = 6000;
        fillList(program.path(), labels);
        const QString pdf = program.file(QStringLiteral("stitky.pdf"));
        const Run first = runLemmik({ "--program-folder", program.path(), "--export", pdf,
            "--template", shippedTemplate() });
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        const QByteArray earlier = readAll(pdf);
        const int pages = (labels + 23) / 24;
        QCOMPARE(pdfPages(pdf), pages);
        // Different content this time, so the test can tell the two files apart.
        fillList(program.path(), 24, QStringLiteral("X"));

        QProcess export_;
        export_.start(QStringLiteral(LEMMIK_CLI_DRIVER),
            { "--program-folder", program.path(), "--export", pdf, "--template",
                shippedTemplate() });
        QVERIFY(export_.waitForStarted());
        export_.waitForFinished(afterMs);
        export_.kill(); // SIGKILL
        export_.waitForFinished();

        const QByteArray found = readAll(pdf);
        if (found != earlier)
            QCOMPARE(pdfPages(pdf), pages + 1);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineFaults)
#include "tst_commandlinefaults.moc"
