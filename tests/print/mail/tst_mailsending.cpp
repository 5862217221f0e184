/*
 * Runs MailSending end to end against a local SmtpServer from MailFixture. Each test builds a
 * PreparedReport and gets MailSettings aimed at that server from settingsFor. sendAndWait then
 * starts the send and blocks on the finished signal until the Outcome arrives. The server keeps
 * each login, envelope sender, recipient list and raw message, and readMail turns a raw message
 * into JSON holding the headers, the text and the base64 attachments. Failure cases bend either
 * the server (refusals, silence, none at all) or the settings (security, host), then check the
 * reason text, the time taken and that nothing was delivered.
 */
#include "exportformats.h"
#include "listmodel.h"
#include "listmodeldatasource.h"
#include "liststore.h"
#include "mailfixture.h"
#include "mailsender.h"
#include "mailsending.h"
#include "pageexport.h"
#include "templatereader.h"
#include "windows1250codec.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace MailFixture;

// Lets an Outcome ride inside a QVariant, so the spy's recorded arguments can be read back with
// value<Outcome>(); initTestCase also registers the type at run time.
Q_DECLARE_METATYPE(Outcome)

namespace {

// Sends and waits for the end; the outcome the user would be told.
Outcome sendAndWait(const PreparedReport &prepared, const MailSettings &settings,
    const ExportProgress &progress = {})
{
    MailSending sending;
    // The spy is attached before start, so a finished signal emitted at any point after start is
    // recorded.
    QSignalSpy finished(&sending, &MailSending::finished);
    // A refused start becomes a failed Outcome, so every caller checks a single result; start
    // refuses, for example, while another send is running.
    if (!sending.start(prepared, settings, progress))
        return Outcome::failed("not started");
    // Sixty seconds is the ceiling for the whole send; wait runs an event loop until the signal
    // comes or the time is up.
    if (!finished.wait(60000))
        return Outcome::failed("no end");
    // The first emission's first argument is the Outcome that the user would be shown.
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
        // Two recipients split by ';', the first with a display name: the envelope must get bare
        // addresses, while the To header keeps the name and joins the two with ', '.
        settings.to = QStringLiteral("Sklad Brno <sklad@example.cz>; prodejna@example.cz");
        settings.from = QStringLiteral("Jan Novák <stitky@example.cz>");
        // Taken before sending, so the Date header can be checked to lie within a minute of it
        // either way.
        const QDateTime sentAt = QDateTime::currentDateTime();
        const Outcome outcome = sendAndWait(labels.prepared, settings);
        QVERIFY2(outcome.ok(), qPrintable(outcome.reason()));

        QCOMPARE(server.messages.size(), 1);
        const SmtpServer::Message &message = server.messages.first();
        // The envelope sender is the bare address, without the display name that the From header
        // keeps.
        QCOMPARE(message.from, QStringLiteral("stitky@example.cz"));
        QCOMPARE(message.recipients, QStringList({ "sklad@example.cz", "prodejna@example.cz" }));

        // What the recipient's mail program shows: the names kept, a date and a message id.
        const QJsonObject mail = readMail(message.data);
        QCOMPARE(mail["subject"].toString(), settings.subject);
        QCOMPARE(mail["from"].toString(), settings.from);
        QCOMPARE(mail["to"].toString(),
            QStringLiteral("Sklad Brno <sklad@example.cz>, prodejna@example.cz"));
        const QDateTime date = QDateTime::fromString(mail["date"].toString(), Qt::ISODate);
        QVERIFY2(std::abs(date.secsTo(sentAt)) < 60, qPrintable(mail["date"].toString()));
        // The message id must be one angle-bracketed token, with no '<', '>', '@' or space before
        // the single '@', followed by the sender's domain.
        QVERIFY2(QRegularExpression("^<[^<>@ ]+@example\\.cz>$")
                     .match(mail["messageId"].toString())
                     .hasMatch(),
            qPrintable(mail["messageId"].toString()));
        // The text's line breaks travel as line breaks, not as "=0A" inside one long line.
        QCOMPARE(mail["text"].toString().replace("\r\n", "\n").trimmed(), settings.text);
        // The raw body is quoted-printable UTF-8 with CRLF between lines; an encoded "=0A" would
        // mean a line feed was escaped instead of kept as a break.
        QVERIFY(message.data.contains("Dobr=C3=BD den,\r\nv p=C5=99=C3=ADloze"));
        QVERIFY(!message.data.contains("=0A"));
        const QJsonArray attachments = mail["attachments"].toArray();
        QCOMPARE(attachments.size(), 1);
        const QJsonObject attachment = attachments.first().toObject();
        QCOMPARE(attachment["filename"].toString(), QStringLiteral("stitky.csv"));
        QCOMPARE(attachment["type"].toString(), QStringLiteral("text/csv"));

        QTemporaryDir dir;
        // The expected attachment is the same prepared report exported to a file, so the mail must
        // carry exactly the export's bytes.
        ExportFormats::writeFiles(ExportFormats::Format::Csv, labels.prepared, dir.filePath("s.csv"));
        QFile exported(dir.filePath("s.csv"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray expected = exported.readAll();
        // The code page's letters and the separator: bytes a careless encoding would change.
        QVERIFY(expected.contains(';'));
        // A byte above 0x7F proves that the export holds non-ASCII letters, which any re-encoding
        // on the way would alter.
        QVERIFY(std::any_of(
            expected.cbegin(), expected.cend(), [](char c) { return uchar(c) > 0x7f; }));
        // The attachment is decoded from base64 and compared byte for byte.
        QCOMPARE(QByteArray::fromBase64(attachment["bytes"].toString().toLatin1()), expected);
    }

    // A binary attachment in every format the dialog offers arrives as the format's own file.
    void everyFormatArrives_data()
    {
        QTest::addColumn<ExportFormats::Format>("format");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("PDF") << ExportFormats::Format::Pdf << QByteArray("%PDF-");
        // Each magic value is the start of that format's file signature; XLSX and DOCX are both
        // ZIP packages, so they share the ZIP local-header bytes.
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
        // The file name must end with the extension that ExportFormats::info gives for the chosen
        // format.
        QVERIFY(attachment["filename"].toString().endsWith("." + extension));
        QVERIFY(
            QByteArray::fromBase64(attachment["bytes"].toString().toLatin1()).startsWith(magic));
    }

    void loginReachesTheServer()
    {
        Labels labels;
        SmtpServer server;
        server.user = QStringLiteral("novak");
        // A password with a non-ASCII letter and a space checks that both survive the login
        // encoding.
        server.password = QStringLiteral("Tajné heslo");
        MailSettings settings = settingsFor(server);
        settings.user = server.user;
        settings.password = server.password;
        const Outcome outcome = sendAndWait(labels.prepared, settings);
        QVERIFY2(outcome.ok(), qPrintable(outcome.reason()));
        // The server records each successful login as "user:password"; exactly one is expected.
        QCOMPARE(server.logins, QStringList({ "novak:Tajné heslo" }));
        QCOMPARE(server.messages.size(), 1);
    }

    // What the user is told when the message cannot go.
    void failureSaysWhy_data()
    {
        QTest::addColumn<QString>("fault");
        // Each reason is matched with startsWith, so rows ending in ": " leave the system's own
        // error text free.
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
        // The .invalid top-level domain is reserved and never resolves, so the host lookup fails.
        QTest::newRow("no such server") << "unknown"
                                        << "Server SMTP neni.invalid nebyl nalezen.";
    }
    void failureSaysWhy()
    {
        QFETCH(QString, fault);
        QFETCH(QString, expected);
        Labels labels;
        // Held by pointer so that the "closed" case can destroy the server after settingsFor has
        // already taken its port.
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
            // A one-second timeout makes the message read "1 s" and keeps the test short.
            settings.timeoutSeconds = 1;
        } else if (fault == u"starttls") {
            // STARTTLS is asked of a server that, as the row says, does not offer it.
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
        // Each failure must end well under the 60 s ceiling of sendAndWait.
        QVERIFY(clock.elapsed() < 15000);
        // The pointer is null in the "closed" case, and then there is no server to ask.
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
        // A silent server keeps the send waiting, so after 300 ms it must still be running.
        QTest::qWait(300);
        QVERIFY(sending.isRunning());
        // A second start while one runs is refused.
        QVERIFY(!sending.start(labels.prepared, settingsFor(server)));
        QElapsedTimer clock;
        clock.start();
        sending.cancel();
        QVERIFY(finished.wait(10000));
        // Cancel must end the send within 5 s instead of waiting for the silent server.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(sending.wasCancelled());
        QCOMPARE(finished.first().first().value<Outcome>().reason(), MailSender::cancelledText());
    }

    // Cancel while the attachment is written: nothing is sent, and the user is told it stopped.
    void cancelWhileTheAttachmentIsWrittenSendsNothing_data()
    {
        // The progress callback answers false on the page numbered stopAt, which asks the export
        // to stop.
        QTest::addColumn<int>("stopAt"); // the page after which Cancel is pressed
        QTest::newRow("first page") << 1;
        QTest::newRow("middle page") << 6;
    }
    void cancelWhileTheAttachmentIsWrittenSendsNothing()
    {
        QFETCH(int, stopAt);
        const MemoryTable table = ExportFixture::labelList(12);
        const Report report
            = TemplateReader::load(ExportFixture::shippedTemplate("termo-50x30-code128.fr3"));
        const PreparedReport prepared = Preparer::prepare(report, table);
        QCOMPARE(prepared.pageCount(), 12);
        SmtpServer server;
        MailSettings settings = settingsFor(server);
        settings.format = ExportFormats::Format::Pdf;
        int pagesTold = 0;
        const Outcome outcome = sendAndWait(
            prepared, settings, [&](int done, int) { return (pagesTold = done) < stopAt; });
        QVERIFY(outcome.wasCancelled());
        QCOMPARE(outcome.reason(), MailSender::cancelledText());
        QCOMPARE(pagesTold, stopAt);
        // Gives a late message time to reach the server before the check that none came.
        QTest::qWait(200); // time for a message that should not come
        QVERIFY(server.messages.isEmpty());
    }

    // The list's rows come from its database, whose connection belongs to the window's thread: a
    // long list goes out whole.
    void aLongListFromTheDatabaseIsSentWhole()
    {
        QTemporaryDir folder;
        ListStore store(QStringLiteral("tst_mailsending"));
        store.openProgramDatabase(folder.path() + '/');
        // 20000 rows with codes padded to five digits, K00000 to K19999, inserted in one batch.
        const int rows = 20000;
        store.batch([&] {
            for (int i = 0; i < rows; ++i) {
                Item item;
                item.kod = QStringLiteral("K%1").arg(i, 5, 10, QChar('0'));
                item.nazev = ExportFixture::name(i);
                store.insertItem(item);
            }
        });
        ListModel view(store);
        // Loads the stored rows into the view, which is the data source the report reads.
        view.reopen();
        const ListModelDataSource list(view);
        const Report report = ExportFixture::rowTemplate(
            { "[frxDBDataset1.\"kod\"]", "[frxDBDataset1.\"nazev\"]" });
        const PreparedReport prepared = Preparer::prepare(report, list);
        SmtpServer server;
        MailSettings settings = settingsFor(server);
        settings.format = ExportFormats::Format::Csv;
        const Outcome outcome = sendAndWait(prepared, settings);
        QVERIFY2(outcome.ok(), qPrintable(outcome.reason()));
        QCOMPARE(server.messages.size(), 1);
        const QJsonArray attachments
            = readMail(server.messages.first().data)["attachments"].toArray();
        QCOMPARE(attachments.size(), 1);
        // The CSV is decoded as Windows-1250, the code page the export writes.
        const QString csv = windows1250Decoder()(
            QByteArray::fromBase64(attachments.first()["bytes"].toString().toLatin1()));
        // Rows end in CRLF; empty pieces are skipped, so a trailing break adds no line and the
        // count must equal rows, with no header line.
        const QStringList lines = csv.split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), rows);
        // Checks the first and last rows and those on either side of 256 by their content, code
        // and name joined by ';'.
        for (int i : { 0, 255, 256, 257, 12345, rows - 1 })
            QCOMPARE(lines[i], QStringLiteral("K%1;%2").arg(i, 5, 10, QChar('0')).arg(ExportFixture::name(i)));
    }

    void reportWithoutPagesIsNotSent()
    {
        SmtpServer server;
        const PreparedReport empty;
        const Outcome outcome = sendAndWait(empty, settingsFor(server));
        // A default-built PreparedReport has no pages; the send ends with PageExport's no-pages
        // text, and nothing is sent.
        QCOMPARE(outcome.reason(), PageExport::noPagesText());
        QVERIFY(server.messages.isEmpty());
    }
};

QTEST_MAIN(TestMailSending)
#include "tst_mailsending.moc"
