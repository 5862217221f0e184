#include "exportfixture.h"
#include "exportformats.h"
#include "preparer.h"
#include "templatereader.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace ExportFixture;
using Format = ExportFormats::Format;

Q_DECLARE_METATYPE(Format)

namespace {

// Every file in folder, hidden ones and those in subfolders included, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The names an export of twelve pages writes: one file, or a picture a page.
QStringList targetNames(Format format)
{
    const QString extension = ExportFormats::info(format).extension;
    if (format != Format::Png && format != Format::Jpeg)
        return { "štítky." + extension };
    QStringList names;
    for (int page = 1; page <= 12; ++page)
        names.append(QStringLiteral("štítky-%1.%2").arg(page, 2, 10, QChar('0')).arg(extension));
    return names;
}

void addEveryFormat()
{
    for (const ExportFormats::Info &info : ExportFormats::all())
        QTest::newRow(qPrintable(info.extension)) << info.format;
}

} // namespace

// What every export promises, whatever its format: a cancel writes nothing and keeps the earlier
// files; a finished export replaces them all at once; files get the user's usual mode.
class TestExportContract : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        report = TemplateReader::load(shippedTemplate("termo-50x30-code128.fr3"));
        prepared = Preparer::prepare(report, table);
        QCOMPARE(prepared.pageCount(), 12); // a page a label
    }

    void cancelWritesNothingAndKeepsTheEarlierFiles_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<int>("stopAt"); // the progress report that answers "stop"
        for (const ExportFormats::Info &info : ExportFormats::all()) {
            QTest::addRow("%s at the first page", qPrintable(info.extension)) << info.format << 1;
            QTest::addRow("%s at a middle page", qPrintable(info.extension)) << info.format << 6;
        }
    }
    void cancelWritesNothingAndKeepsTheEarlierFiles()
    {
        QFETCH(Format, format);
        QFETCH(int, stopAt);
        QTemporaryDir dir;
        for (const QString &name : targetNames(format))
            writeFile(dir.filePath(name), "earlier export " + name.toUtf8());
        const QMap<QString, QByteArray> before = filesUnder(dir.path());

        int reports = 0;
        const ExportResult result = ExportFormats::write(format, prepared,
            dir.filePath("štítky." + ExportFormats::info(format).extension),
            [&](int, int) { return ++reports < stopAt; });
        QVERIFY(result.wasCancelled());
        QCOMPARE(result.reason(), QStringLiteral("Export byl přerušen."));
        QVERIFY(result.files.isEmpty());
        QCOMPARE(reports, stopAt); // asked once more after the stop, it would have gone on
        QCOMPARE(filesUnder(dir.path()), before);
    }

    void aFinishedExportReplacesTheEarlierFiles_data()
    {
        QTest::addColumn<Format>("format");
        addEveryFormat();
    }
    void aFinishedExportReplacesTheEarlierFiles()
    {
        QFETCH(Format, format);
        QTemporaryDir dir;
        const QStringList names = targetNames(format);
        for (const QString &name : names)
            writeFile(dir.filePath(name), "earlier export");
        int lastDone = 0, lastTotal = 0;
        const ExportResult result = ExportFormats::write(format, prepared,
            dir.filePath("štítky." + ExportFormats::info(format).extension),
            [&](int done, int total) {
                lastDone = done;
                lastTotal = total;
                return true;
            });
        QVERIFY2(result.ok(), qPrintable(result.reason()));
        QCOMPARE(lastDone, 12);
        QCOMPARE(lastTotal, 12);
        QStringList expected;
        for (const QString &name : names)
            expected.append(dir.filePath(name));
        QCOMPARE(result.files, expected);
        const QMap<QString, QByteArray> after = filesUnder(dir.path());
        QCOMPARE(after.keys(), names); // nothing beside them, no temporary file left
        for (const QByteArray &bytes : after)
            QVERIFY(bytes != "earlier export" && !bytes.isEmpty());
    }

    // A set of page pictures is put in place whole or not at all: when one page cannot take its
    // name (a folder stands there), the pages placed before it get their earlier files back.
    void aPictureSetThatCannotBePlacedLeavesTheEarlierSet()
    {
        QTemporaryDir dir;
        const QStringList names = targetNames(Format::Png);
        for (const QString &name : names)
            if (name != names[6])
                writeFile(dir.filePath(name), "earlier export " + name.toUtf8());
        QVERIFY(QDir(dir.path()).mkpath(names[6] + "/obsah"));
        writeFile(dir.filePath(names[6] + "/obsah/soubor.txt"), "in the way");
        const QMap<QString, QByteArray> before = filesUnder(dir.path());

        const ExportResult result
            = ExportFormats::write(Format::Png, prepared, dir.filePath("štítky.png"));
        QVERIFY(result.outcome.hasFailed());
        QVERIFY2(result.reason().startsWith(QStringLiteral("Soubor %1 nelze zapsat: ")
                                                .arg(QDir::toNativeSeparators(
                                                    dir.filePath(names[6])))),
            qPrintable(result.reason()));
        QCOMPARE(filesUnder(dir.path()), before);
    }

#ifdef Q_OS_UNIX
    // New files get what the user's umask leaves of rw-rw-rw- (as any program's files do), a
    // replaced file keeps its own mode: the same for every format.
    void filesGetTheUsersUsualMode_data()
    {
        QTest::addColumn<Format>("format");
        addEveryFormat();
    }
    void filesGetTheUsersUsualMode()
    {
        QFETCH(Format, format);
        const mode_t usual = ::umask(027);
        const auto restore = qScopeGuard([usual] { ::umask(usual); });
        QTemporaryDir dir;
        const QString path = dir.filePath("štítky." + ExportFormats::info(format).extension);
        const auto modeOf = [](const QString &file) {
            struct stat status {};
            ::stat(QFile::encodeName(file).constData(), &status);
            return status.st_mode & 0777;
        };
        ExportResult result = ExportFormats::write(format, prepared, path);
        QVERIFY2(result.ok(), qPrintable(result.reason()));
        QCOMPARE(result.files.size(), int(targetNames(format).size()));
        for (const QString &file : std::as_const(result.files))
            QCOMPARE(modeOf(file), mode_t(0640));

        // Made private by its owner, the first file stays so when the export is repeated.
        QFile::setPermissions(
            result.files.first(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        result = ExportFormats::write(format, prepared, path);
        QVERIFY2(result.ok(), qPrintable(result.reason()));
        QCOMPARE(modeOf(result.files.first()), mode_t(0600));
        for (const QString &file : result.files.mid(1))
            QCOMPARE(modeOf(file), mode_t(0640));
    }
#endif

private:
    MemoryTable table = labelList(12);
    Report report;
    PreparedReport prepared;
};

QTEST_MAIN(TestExportContract)
#include "tst_exportcontract.moc"
