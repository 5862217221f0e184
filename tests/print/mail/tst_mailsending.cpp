#include "exportformats.h"
#include "mailfixture.h"
#include "mailsender.h"
#include "mailsending.h"
#include "pageexport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace MailFixture;

Q_DECLARE_METATYPE(Outcome)

namespace {

// Sends and waits for the end; the outcome the user would be told.
Outcome sendAndWait(const PreparedReport &prepared, const MailSettings &settings)
{
    MailSending sending;
    QSignalSpy finished(&sending, &MailSending::finished);
    if (!sending.start(prepared, settings))
        return Outcome::failed("not started");
    if (!finished.wait(30000))
        return Outcome::failed("no end");
    return finished.first().first().value<Outcome>();
}

} // namespace

class TestMailSending : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<Outcome>(); }

    void messageArrivesWithTheAttachmentIntact()
    {
        Labels labels;
        SmtpServer server;
        MailSettings settings = settingsFor(server);
        settings.to = QStringLiteral("Sklad Brno <sklad@example.cz>; prodejna@example.cz");
        const Outcome outcome = sendAndWait(labels.prepared, settings);
        QVERIFY2(outcome.ok(), qPrintable(outcome.reason()));

        QCOMPARE(server.messages.size(), 1);
        const SmtpServer::Message &message = server.messages.first();
        QCOMPARE(message.from, QStringLiteral("stitky@example.cz"));
        QCOMPARE(message.recipients, QStringList({ "sklad@example.cz", "prodejna@example.cz" }));

        const QJsonObject mail = readMail(message.data);
        QCOMPARE(mail["subject"].toString(), settings.subject);
        QCOMPARE(mail["to"].toString(), QStringLiteral("sklad@example.cz, prodejna@example.cz"));
        QCOMPARE(mail["text"].toString().replace("\r\n", "\n").trimmed(), settings.text);
        const QJsonArray attachments = mail["attachments"].toArray();
        QCOMPARE(attachments.size(), 1);
        const QJsonObject attachment = attachments.first().toObject();
        QCOMPARE(attachment["filename"].toString(), QStringLiteral("stitky.csv"));
        QCOMPARE(attachment["type"].toString(), QStringLiteral("text/csv"));

        QTemporaryDir dir;
        ExportFormats::write(ExportFormats::Format::Csv, labels.prepared, dir.filePath("s.csv"));
        QFile exported(dir.filePath("s.csv"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray expected = exported.readAll();
        // The code page's letters and the separator: bytes a careless encoding would change.
        QVERIFY(expected.contains(';'));
        QVERIFY(std::any_of(
            expected.cbegin(), expected.cend(), [](char c) { return uchar(c) > 0x7f; }));
        QCOMPARE(QByteArray::fromBase64(attachment["bytes"].toString().toLatin1()), expected);
    }

    // A binary attachment in every format the dialog offers arrives as the format's own file.
    void everyFormatArrives_data()
    {
        QTest::addColumn<ExportFormats::Format>("format");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("PDF") << ExportFormats::Format::Pdf << QByteArray("%PDF-");
        QTest::newRow("PNG") << ExportFormats::Format::Png << QByteArray("\x89PNG");
        QTest::newRow("XLSX") << ExportFormats::Format::Xlsx << QByteArray("PK\x03\x04");
        QTest::newRow("DOCX") << ExportFormats::Format::Docx << QByteArray("PK\x03\x04");
    }
    void everyFormatArrives()
    {
        QFETCH(ExportFormats::Format, format);
        QFETCH(QByteArray, magic);
        Labels labels;
        SmtpServer server;
        MailSettings settings = settingsFor(server);
        settings.format = format;
        const Outcome outcome = sendAndWait(labels.prepared, settings);
        QVERIFY2(outcome.ok(), qPrintable(outcome.reason()));
        QCOMPARE(server.messages.size(), 1);
        const QJsonArray attachments
            = readMail(server.messages.first().data)["attachments"].toArray();
        QCOMPARE(attachments.size(), 1);
        const QJsonObject attachment = attachments.first().toObject();
        const QString extension = ExportFormats::info(format).extension;
        QVERIFY(attachment["filename"].toString().endsWith("." + extension));
        QVERIFY(
            QByteArray::fromBase64(attachment["bytes"].toString().toLatin1()).startsWith(magic));
    }

    void loginReachesTheServer()
    {
        Labels labels;
        SmtpServer server;
        server.user = QStringLiteral("novak");
        server.password = QStringLiteral("Tajné heslo");
        MailSettings settings = settingsFor(server);
        settings.user = server.user;
        settings.password = server.password;
        const Outcome outcome = sendAndWait(labels.prepared, settings);
        QVERIFY2(outcome.ok(), qPrintable(outcome.reason()));
        QCOMPARE(server.logins, QStringList({ "novak:Tajné heslo" }));
        QCOMPARE(server.messages.size(), 1);
    }

    // What the user is told when the message cannot go.
    void failureSaysWhy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("expected"); // %1 is the port
        QTest::newRow("recipient refused") << "recipient"
                                           << "Server SMTP odmítl příjemce nikdo@example.cz. "
                                              "Odpověď serveru: 550 5.1.1 <nikdo@example.cz>: "
                                              "Recipient address rejected";
        QTest::newRow("login refused")
            << "login"
            << "Server SMTP 127.0.0.1 odmítl přihlášení uživatele novak. Odpověď serveru: 535 "
               "5.7.8 Authentication credentials invalid";
        QTest::newRow("no server") << "closed"
                                   << "Server SMTP 127.0.0.1 (port %1) není dostupný: ";
        QTest::newRow("no answer in time") << "silent"
                                           << "Server SMTP 127.0.0.1 neodpověděl do 1 s.";
        QTest::newRow("STARTTLS not offered")
            << "starttls"
            << "Zabezpečené spojení se serverem SMTP 127.0.0.1 nelze navázat: ";
        QTest::newRow("no such server") << "unknown"
                                        << "Server SMTP neni.invalid nebyl nalezen.";
    }
    void failureSaysWhy()
    {
        QFETCH(QString, fault);
        QFETCH(QString, expected);
        Labels labels;
        auto server = std::make_unique<SmtpServer>();
        MailSettings settings = settingsFor(*server);
        if (fault == u"recipient") {
            server->refusedRecipient = QStringLiteral("nikdo@example.cz");
            settings.to = server->refusedRecipient;
        } else if (fault == u"login") {
            server->user = QStringLiteral("novak");
            server->password = QStringLiteral("správné");
            settings.user = server->user;
            settings.password = QStringLiteral("špatné");
        } else if (fault == u"closed") {
            server.reset(); // the port is free again: nobody listens
        } else if (fault == u"silent") {
            server->silent = true;
            settings.timeoutSeconds = 1;
        } else if (fault == u"starttls") {
            settings.security = MailSettings::Security::StartTls;
        } else {
            settings.server = QStringLiteral("neni.invalid");
        }
        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = sendAndWait(labels.prepared, settings);
        QVERIFY(!outcome.ok());
        if (expected.contains("%1"))
            expected = expected.arg(settings.port);
        QVERIFY2(outcome.reason().startsWith(expected), qPrintable(outcome.reason()));
        QVERIFY(clock.elapsed() < 15000);
        if (server)
            QVERIFY(server->messages.isEmpty());
    }

    void cancelStopsAWaitingSend()
    {
        Labels labels;
        SmtpServer server;
        server.silent = true;
        MailSending sending;
        QSignalSpy finished(&sending, &MailSending::finished);
        QVERIFY(sending.start(labels.prepared, settingsFor(server)));
        QTest::qWait(300);
        QVERIFY(sending.isRunning());
        QVERIFY(!sending.start(labels.prepared, settingsFor(server)));
        QElapsedTimer clock;
        clock.start();
        sending.cancel();
        QVERIFY(finished.wait(10000));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(sending.wasCancelled());
        QCOMPARE(finished.first().first().value<Outcome>().reason(), MailSender::cancelledText());
    }

    void reportWithoutPagesIsNotSent()
    {
        SmtpServer server;
        const PreparedReport empty;
        const Outcome outcome = sendAndWait(empty, settingsFor(server));
        QCOMPARE(outcome.reason(), PageExport::noPagesText());
        QVERIFY(server.messages.isEmpty());
    }
};

QTEST_MAIN(TestMailSending)
#include "tst_mailsending.moc"
