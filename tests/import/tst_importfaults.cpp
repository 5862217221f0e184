// Faults of the machine during an import: the program killed part-way (SIGKILL) and two imports
// into the same list at once. The import runs in a program of its own (importdriver) and the
// list database is examined afterwards, as the next start of the program would find it.
#include "liststore.h"
#include "programfolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

constexpr int oldRows = 50;
constexpr int newRows = 100000;

QStringList oldCodes()
{
    QStringList codes;
    for (int i = 0; i < oldRows; ++i)
        codes << QStringLiteral("O%1").arg(i);
    return codes;
}

QStringList newCodes()
{
    QStringList codes;
    codes.reserve(newRows);
    for (int i = 0; i < newRows; ++i)
        codes << QStringLiteral("N%1").arg(i);
    return codes;
}

void writeOldList(const ProgramFolder &folder)
{
    ListStore store(QStringLiteral("old-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    store.openProgramDatabase(folder.path());
    store.batch([&] {
        for (const QString &code : oldCodes()) {
            Item item;
            item.kod = code;
            item.nazev = QStringLiteral("starý");
            store.insertItem(item);
        }
    });
}

// What the next start finds: the result of the integrity check and the codes in stored order.
struct Found
{
    QString integrity;
    QStringList codes;
};

Found examine(const ProgramFolder &folder)
{
    ListStore store(
        QStringLiteral("examine-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    store.openProgramDatabase(folder.path());
    Found found;
    QSqlQuery query(store.database());
    if (query.exec(QStringLiteral("pragma integrity_check")) && query.next())
        found.integrity = query.value(0).toString();
    query.exec(QStringLiteral("select kod from seznam order by id"));
    while (query.next())
        found.codes << query.value(0).toString();
    return found;
}

// Reads the driver's output until a line starts with what, or the driver ends.
bool waitForLine(QProcess &driver, const QByteArray &what)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 120000) {
        while (driver.canReadLine()) {
            if (driver.readLine().startsWith(what))
                return true;
        }
        if (driver.state() == QProcess::NotRunning)
            return false;
        driver.waitForReadyRead(100);
    }
    return false;
}

} // namespace

class TestImportFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    QString m_listFile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        m_listFile = m_files.filePath(QStringLiteral("seznam.txt"));
        QFile file(m_listFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray bytes = "\xEF\xBB\xBF";
        for (int i = 0; i < newRows; ++i)
            bytes += "N" + QByteArray::number(i) + ";;Zboží číslo " + QByteArray::number(i) + ";"
                + QByteArray::number(i % 1000) + ",50;;;;;;\r\n";
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Killed while importing 100,000 items: replacing leaves the old list or the complete new
    // one; appending leaves the old rows, or the old rows followed by the first new ones.
    void killedImport_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("pauseAt"); // kill once this many rows are written; -1: by time
        QTest::addColumn<int>("afterMs");
        QTest::newRow("replace, killed at the first rows") << true << 1 << 0;
        QTest::newRow("replace, killed at row 90,000") << true << 90000 << 0;
        QTest::newRow("replace, killed after 300 ms") << true << -1 << 300;
        QTest::newRow("replace, killed after 900 ms") << true << -1 << 900;
        QTest::newRow("replace, killed after 2 s") << true << -1 << 2000;
        QTest::newRow("append, killed at row 50,000") << false << 50000 << 0;
        QTest::newRow("append, killed after 600 ms") << false << -1 << 600;
        QTest::newRow("append, killed after 1.5 s") << false << -1 << 1500;
    }

    void killedImport()
    {
        QFETCH(bool, replace);
        QFETCH(int, pauseAt);
        QFETCH(int, afterMs);
        ProgramFolder folder;
        writeOldList(folder);

        QStringList arguments { folder.path(), m_listFile };
        if (replace)
            arguments << QStringLiteral("--replace");
        if (pauseAt >= 0)
            arguments << QStringLiteral("--pause-at") << QString::number(pauseAt);
        QProcess driver;
        driver.start(QStringLiteral(LEMMIK_IMPORT_DRIVER), arguments);
        QVERIFY(driver.waitForStarted());
        if (pauseAt >= 0)
            QVERIFY2(waitForLine(driver, "paused"), driver.readAllStandardError().constData());
        else
            driver.waitForFinished(afterMs);
        const bool finished = driver.state() == QProcess::NotRunning;
        driver.kill(); // SIGKILL
        driver.waitForFinished();

        const Found found = examine(folder);
        QCOMPARE(found.integrity, QStringLiteral("ok"));
        const QStringList before = oldCodes();
        const QStringList complete = newCodes();
        if (replace) {
            QVERIFY2(found.codes == before || found.codes == complete,
                qPrintable(QStringLiteral("%1 rows").arg(found.codes.size())));
        } else {
            QCOMPARE(found.codes.mid(0, oldRows), before);
            const QStringList added = found.codes.mid(oldRows);
            QVERIFY2(added == complete.mid(0, added.size()),
                qPrintable(QStringLiteral("%1 rows added").arg(added.size())));
        }
        // Killed inside the import's transaction, nothing of it is there.
        if (pauseAt >= 0)
            QCOMPARE(found.codes, before);
        if (finished)
            QCOMPARE(found.codes.size(), replace ? newRows : oldRows + newRows);
    }

    // Two imports of 100,000 items into one list at the same moment: each reports what it
    // imported itself, and the list holds exactly what they report. One may have to give way
    // with a message when the other holds the list too long.
    void twoImportsAtOnce()
    {
        ProgramFolder folder;
        writeOldList(folder);
        QProcess first, second;
        first.start(QStringLiteral(LEMMIK_IMPORT_DRIVER), { folder.path(), m_listFile });
        second.start(QStringLiteral(LEMMIK_IMPORT_DRIVER), { folder.path(), m_listFile });
        QVERIFY(first.waitForFinished(120000));
        QVERIFY(second.waitForFinished(120000));
        int reported = 0;
        int succeeded = 0;
        for (QProcess *driver : { &first, &second }) {
            const QString out = QString::fromLocal8Bit(driver->readAllStandardOutput());
            const QString err = QString::fromLocal8Bit(driver->readAllStandardError());
            if (driver->exitCode() == 0) {
                const QString last = out.trimmed().split(u'\n').last();
                QCOMPARE(last, QStringLiteral("imported %1").arg(newRows));
                reported += newRows;
                ++succeeded;
            } else {
                QCOMPARE(driver->exitCode(), 5);
                QVERIFY2(err.contains(QStringLiteral("jiný program")), qPrintable(err));
            }
        }
        QVERIFY(succeeded >= 1);
        const Found found = examine(folder);
        QCOMPARE(found.integrity, QStringLiteral("ok"));
        QCOMPARE(found.codes.size(), oldRows + reported);
    }
};

QTEST_GUILESS_MAIN(TestImportFaults)
#include "tst_importfaults.moc"
