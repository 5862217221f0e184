// The engine's settings store on disk: what one run saves the next run reads; a damaged file or a
// folder that cannot be written costs the settings, never the program.
#include "reportsettingsstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestReportSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    // A second store on the same folder reads back what the first one saved.
    void keepsValuesAcrossARestart()
    {
        QTemporaryDir folder;
        {
            // The first store is destroyed at the end of this scope. The reread below therefore
            // sees only what save wrote to the file.
            ReportSettingsStore store(folder.path());
            store.setValue(ReportSettingsStore::exportGroup("Csv"), "Separator", "|");
            store.setBool(ReportSettingsStore::exportGroup("Csv"), "UTF8", true);
            // Texts a mail dialog keeps: line breaks, leading spaces, "=" and a group name with
            // a bracket must come back as they were.
            store.setGroup(ReportSettingsStore::mailGroup(),
                { { "Text", "Dobrý den,\r\nv příloze\\štítky.\n" }, { "Subject", "  a = b" },
                    { "Port", "587" } });
            // A group name containing "]" and a key containing brackets and "=" have to come back
            // unchanged.
            store.setValue("Designer]x", "Grid", "on");
            store.setPrintOffset("Zebra [USB] = 1", QPointF(1.5, -2));
            QVERIFY(store.save());
        }
        QVERIFY(QFile::exists(folder.filePath("lemmik-report.ini")));
        const ReportSettingsStore reread(folder.path());
        QCOMPARE(reread.value(ReportSettingsStore::exportGroup("Csv"), "Separator"), "|");
        QCOMPARE(reread.boolValue(ReportSettingsStore::exportGroup("Csv"), "UTF8", false), true);
        const QVariantMap mail = reread.group(ReportSettingsStore::mailGroup());
        QCOMPARE(mail.value("Text").toString(), "Dobrý den,\r\nv příloze\\štítky.\n");
        QCOMPARE(mail.value("Subject").toString(), "  a = b");
        QCOMPARE(mail.value("Port").toString(), "587");
        QCOMPARE(reread.value("Designer]x", "Grid"), "on");
        QCOMPARE(reread.printOffset("Zebra [USB] = 1"), QPointF(1.5, -2));
        // A printer with no stored offset gets a null QPointF, that is (0, 0).
        QCOMPARE(reread.printOffset("Jiná"), QPointF());
    }

    void garbageGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The length 11 is given explicitly because the literal holds a NUL byte, which would
        // otherwise end it.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[\x01=\x02\n=\n[", 11);
        QTest::newRow("keys before any group") << QByteArray("Separator=|\n[Export.Csv\n");
        // Quality 1000 lies outside the 0..100 range asked for below, so the default 100 is
        // returned instead.
        QTest::newRow("values out of range")
            << QByteArray("[Export.Jpeg]\nQuality=1000\n[PageSetup]\n*=80;1\nDefault=a;b\n");
    }
    void garbageGivesDefaults()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        QFile file(folder.filePath("lemmik-report.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const ReportSettingsStore store(folder.path());
        // The damaged file yields the defaults passed in, not an empty value or a failure.
        QCOMPARE(store.value(ReportSettingsStore::exportGroup("Csv"), "Separator", ";"), ";");
        QCOMPARE(
            store.intValue(ReportSettingsStore::exportGroup("Jpeg"), "Quality", 100, 0, 100), 100);
        QCOMPARE(store.printOffset(QString()), QPointF());
    }

    void takesTheOldOffsetOverOnce()
    {
        QTemporaryDir folder;
        QFile ini(folder.filePath("lemmik.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // lemmik.ini holds a single offset that is not tied to any printer.
        ini.write("[setup]\nlng=cs\nprintoffsetleft=1.5\nprintoffsettop=-0.5\n");
        ini.close();
        {
            ReportSettingsStore store(folder.path());
            // While the store has no offset of its own, the old file's single offset is given for
            // any printer name.
            QCOMPARE(store.printOffset("Kancelář"), QPointF(1.5, -0.5));
            store.setPrintOffset("Kancelář", QPointF(3, 3));
            QVERIFY(store.save());
        }
        // Once the store exists it is the one that counts, whatever lemmik.ini says later.
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // This change must have no effect: the reread below still gives 1.5, -0.5 for the empty
        // name. That shows the old offset was copied into the store at the first save rather than
        // read again.
        ini.write("[setup]\nprintoffsetleft=9\nprintoffsettop=9\n");
        ini.close();
        const ReportSettingsStore store(folder.path());
        QCOMPARE(store.printOffset("Kancelář"), QPointF(3, 3));
        QCOMPARE(store.printOffset(QString()), QPointF(1.5, -0.5));
    }

    void resetForgetsEverything()
    {
        QTemporaryDir folder;
        ReportSettingsStore store(folder.path());
        store.setValue(ReportSettingsStore::previewGroup(), "Zoom", "2");
        QVERIFY(store.save());
        // Saving after reset writes the emptied store, so a new store reads no Zoom.
        store.reset();
        QVERIFY(store.save());
        QCOMPARE(
            ReportSettingsStore(folder.path()).value(ReportSettingsStore::previewGroup(), "Zoom"),
            QString());
    }

    void aFailedSaveSaysWhyAndKeepsTheFile()
    {
        QTemporaryDir folder;
        ReportSettingsStore store(folder.path());
        store.setValue("Preview", "Zoom", "1");
        QVERIFY(store.save());
        // Without write permission, save cannot create or replace the file in the folder.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        store.setValue("Preview", "Zoom", "2");
        const Outcome outcome = store.save();
        // Permissions are restored before any check can return early, so that QTemporaryDir can
        // delete the folder.
        QFile::setPermissions(
            folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (outcome.ok())
            QSKIP("the folder stays writable (running as root)");
        QVERIFY(!outcome.reason().isEmpty());
        // The file from the first successful save, with Zoom "1", is still there.
        QCOMPARE(ReportSettingsStore(folder.path()).value("Preview", "Zoom"), "1");
    }
};

QTEST_GUILESS_MAIN(TestReportSettingsStore)
#include "tst_reportsettingsstore.moc"
