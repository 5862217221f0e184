// The command line mails its export, for a shop's scheduled job: the remembered e-mail entries,
// --smtp and --from for the run, exit code 7 when the message cannot go.
#include "clirun.h"
#include "liststore.h"
#include "mailfixture.h"
#include "mailsettings.h"
#include "passwordcipher.h"
#include "reportsettingsstore.h"
#include "smtpserver.h"

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The shelf-label template, a path relative to LEMMIK_TEST_DATA.
QString shelfTemplate()
{
    return QDir(qEnvironmentVariable("LEMMIK_TEST_DATA"))
        .filePath("../../data/reports/regalove-stitky-A4-3x8.fr3");
}

// Returns an empty array when the file cannot be opened, so a missing export compares as empty.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCommandLineMail : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before each test function. Each test gets a fresh folder with three items
    // and remembered mail settings. The code is built from the UTF-8 byte length of the name;
    // "Banány" is 8 bytes, giving 85900010008.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        ListStore store(QStringLiteral("tst_commandlinemail"));
        store.openProgramDatabase(m_folder->path() + '/');
        for (const char *name : { "Cibule", "Ananas", "Banány" }) {
            Item item;
            item.kod = QStringLiteral("8590001000%1").arg(qstrlen(name));
            item.nazev = QString::fromUtf8(name);
            store.insertItem(item);
        }
        // The list's database is closed before the settings store opens the same folder.
        store.close();
        // What the preview's mail dialog remembered: a server that is not this test's.
        MailSettings remembered;
        remembered.from = QStringLiteral("Sklad Novák <sklad@example.cz>");
        remembered.subject = QStringLiteral("Štítky na zítra");
        remembered.text = QStringLiteral("Dobrý den,\nštítky v příloze.");
        // The .invalid top-level domain is reserved and never resolves. The "remembered server
        // unknown" row depends on this.
        remembered.server = QStringLiteral("neni.invalid");
        ReportSettingsStore settings(m_folder->path() + '/');
        settings.setGroup(ReportSettingsStore::mailGroup(),
            remembered.toMap(PasswordCipher(m_folder->filePath("k"))));
        // The remembered settings must be saved, or the runs would have no subject or sender to
        // fall back on.
        QVERIFY(settings.save().ok());
    }

    // The csv row relies on the remembered sender. The pdf row passes --from, which must win over
    // it for this run only.
    void mailsTheWrittenExport_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("from"); // --from, if any
        QTest::addColumn<QString>("sender"); // as the recipient sees it
        QTest::newRow("remembered sender") << "csv" << QStringList()
                                           << "Sklad Novák <sklad@example.cz>";
        QTest::newRow("sender for the run")
            << "pdf" << QStringList { "--from", "Jana Dvořáková <jana@example.cz>" }
            << "Jana Dvořáková <jana@example.cz>";
    }
    void mailsTheWrittenExport()
    {
        QFETCH(QString, extension);
        QFETCH(QStringList, from);
        QFETCH(QString, sender);
        SmtpServer server;
        const QString out = m_folder->filePath("stitky." + extension);
        // --smtp points this run at the local server instead of the remembered neni.invalid, so
        // the message can arrive.
        const Run run = runLemmik(QStringList { "--export", out, "--template", shelfTemplate(),
                                      "--program-folder", m_folder->path(), "--mail",
                                      "prodejna@example.cz", "--smtp",
                                      QStringLiteral("smtp://127.0.0.1:%1").arg(server.port()) }
            + from);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Exactly one message must reach one recipient. The subject comes from the remembered
        // settings, and the single attachment must carry the export's file name and, once decoded
        // from base64, its exact bytes.
        QCOMPARE(server.messages.size(), 1);
        QCOMPARE(server.messages.first().recipients, QStringList { "prodejna@example.cz" });
        const QJsonObject mail = MailFixture::readMail(server.messages.first().data);
        QCOMPARE(mail["from"].toString(), sender);
        QCOMPARE(mail["subject"].toString(), QStringLiteral("Štítky na zítra"));
        const QJsonArray attachments = mail["attachments"].toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments.first()["filename"].toString(), QFileInfo(out).fileName());
        const QByteArray written = bytesOf(out);
        QVERIFY(!written.isEmpty());
        QCOMPARE(QByteArray::fromBase64(attachments.first()["bytes"].toString().toLatin1()),
            written);
    }

    void aFailedSendIsExitCode7WithTheReason_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message"); // PORT is a port where nobody listens
        QTest::newRow("server unreachable")
            << QStringList { "--smtp", "smtp://127.0.0.1:PORT" }
            << "lemmik: Server SMTP 127.0.0.1 (port PORT) není dostupný: ";
        QTest::newRow("the remembered server unknown")
            << QStringList() << "lemmik: Server SMTP neni.invalid nebyl nalezen.";
    }
    void aFailedSendIsExitCode7WithTheReason()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // A server is started only to get a free port and is destroyed when the block ends,
        // leaving that port with no listener.
        quint16 closedPort = 0;
        {
            const SmtpServer gone;
            closedPort = gone.port();
        }
        // The PORT placeholder is filled in both the arguments and the expected message, so they
        // name the same port.
        arguments.replaceInStrings("PORT", QString::number(closedPort));
        message.replace("PORT", QString::number(closedPort));
        const QString out = m_folder->filePath("stitky.pdf");
        const Run run = runLemmik(QStringList { "--export", out, "--template", shelfTemplate(),
                                      "--program-folder", m_folder->path(), "--mail",
                                      "prodejna@example.cz" }
            + arguments);
        // Exit code 7 comes with a one-line reason. The row without --smtp falls back to the
        // remembered neni.invalid.
        QCOMPARE(run.exitCode, 7);
        const QString said = withoutFontNotes(run.err).trimmed();
        QVERIFY2(said.startsWith(message), qPrintable(run.err));
        QCOMPARE(said.count('\n'), 0);
        QVERIFY(bytesOf(out).startsWith("%PDF-")); // the export itself is done and stays
    }

    // Each row is a misuse of the mail options that must end with exit code 1 before anything is
    // written.
    void wrongMailArgumentsSendNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no export") << QStringList { "--mail", "a@example.cz" }
                                   << "lemmik: --mail ADRESA posílá export";
        QTest::newRow("server without mail")
            << QStringList { "--export", "OUT.pdf", "--template", "T", "--smtp", "smtp://a:25" }
            << "lemmik: --smtp a --from patří k --mail ADRESA";
        QTest::newRow("not an SMTP address")
            << QStringList { "--export", "OUT.pdf", "--template", "T", "--mail", "a@example.cz",
                   "--smtp", "http://server:25" }
            << "lemmik: --smtp musí mít tvar smtp://SERVER:PORT nebo smtps://SERVER:PORT, ne "
               "„http://server:25“";
    }
    void wrongMailArgumentsSendNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // OUT becomes the path that the final check tests for, so a written file would be caught.
        arguments.replaceInStrings("OUT", m_folder->filePath("stitky"));
        const Run run = runLemmik(arguments + QStringList { "--program-folder", m_folder->path() });
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(m_folder->filePath("stitky.pdf")));
    }

private:
    // Held through a pointer so that init can replace it for each test; resetting it removes the
    // previous folder.
    std::unique_ptr<QTemporaryDir> m_folder;
};

QTEST_MAIN(TestCommandLineMail)
#include "tst_commandlinemail.moc"
