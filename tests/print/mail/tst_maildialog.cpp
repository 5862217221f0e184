/*
 * Drives MailDialog as a user would, finding its widgets by object name, against the test
 * SmtpServer. ScriptedDialogs records message boxes instead of showing them, and each
 * PasswordCipher takes its key file from a temporary folder. The tests cover the form's labels and
 * defaults, and a successful send with login that stores the entries, with the password kept only
 * on request and never in clear. They also cover a refused recipient reported as an error with the
 * entries kept, blank required entries refused before sending, and cancelling a send the server
 * never answers. The stored map passed in is what the dialog remembers between runs.
 */
#include "exportformats.h"
#include "maildialog.h"
#include "mailfixture.h"
#include "passwordcipher.h"
#include "scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace MailFixture;

namespace {

template<class Widget> Widget *child(QWidget &dialog, const char *name)
{
    // Looks up by object name; qFatal ends the whole run when a widget is missing or of another
    // type, naming it instead of crashing on a null pointer.
    auto *widget = dialog.findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

// Types the entries as a user would.
void enter(QWidget &dialog, const MailSettings &settings)
{
    // Entries not set here, such as security and the time limit, keep whatever the dialog shows.
    child<QLineEdit>(dialog, "toEdit")->setText(settings.to);
    child<QLineEdit>(dialog, "fromEdit")->setText(settings.from);
    child<QLineEdit>(dialog, "subjectEdit")->setText(settings.subject);
    child<QPlainTextEdit>(dialog, "textEdit")->setPlainText(settings.text);
    QComboBox *format = child<QComboBox>(dialog, "formatBox");
    // The format is chosen by its display name from ExportFormats; an unknown name makes findText
    // return -1, which clears the selection.
    format->setCurrentIndex(format->findText(ExportFormats::info(settings.format).name));
    child<QLineEdit>(dialog, "serverEdit")->setText(settings.server);
    child<QSpinBox>(dialog, "portBox")->setValue(settings.port);
    child<QLineEdit>(dialog, "userEdit")->setText(settings.user);
    child<QLineEdit>(dialog, "passwordEdit")->setText(settings.password);
    child<QCheckBox>(dialog, "rememberPasswordBox")->setChecked(settings.rememberPassword);
}

void clickSend(QWidget &dialog)
{
    // Needs the button enabled; a disabled button ignores the click.
    QTest::mouseClick(child<QPushButton>(dialog, "sendButton"), Qt::LeftButton);
}

// The labels of the dialog's form rows, in order.
QStringList rowLabels(QWidget &dialog)
{
    QStringList labels;
    // Message form first, then server form. A missing form adds nothing because of the form check,
    // and rows without a QLabel in the label role are skipped.
    for (const char *name : { "messageForm", "serverForm" }) {
        const QFormLayout *form = dialog.findChild<QFormLayout *>(QString::fromLatin1(name));
        for (int row = 0; form && row < form->rowCount(); ++row)
            if (auto *item = form->itemAt(row, QFormLayout::LabelRole))
                if (auto *label = qobject_cast<QLabel *>(item->widget()))
                    labels << label->text();
    }
    return labels;
}

} // namespace

class TestMailDialog : public QObject
{
    Q_OBJECT
private slots:
    void showsTheEntriesWithTheirDefaults()
    {
        Labels labels;
        QVariantMap stored;
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        // An empty stored map makes the dialog show its defaults; the key file does not exist yet.
        MailDialog dialog(labels.prepared, stored, dialogs, PasswordCipher(dir.filePath("k")));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Odeslat e-mailem"));
        // Eleven labelled rows across both forms, in this order.
        QCOMPARE(rowLabels(dialog),
            QStringList({ "Komu:", "Od:", "Předmět:", "Text:", "Příloha:", "Server:", "Port:",
                "Zabezpečení:", "Uživatel:", "Heslo:", "Časový limit:" }));
        QCOMPARE(child<QSpinBox>(dialog, "portBox")->value(), 25);
        QCOMPARE(child<QSpinBox>(dialog, "timeoutBox")->value(), 60);
        QVERIFY(!child<QCheckBox>(dialog, "rememberPasswordBox")->isChecked());
        QCOMPARE(child<QCheckBox>(dialog, "rememberPasswordBox")->text(),
            QStringLiteral("Zapamatovat heslo"));
        QCOMPARE(child<QLineEdit>(dialog, "passwordEdit")->echoMode(), QLineEdit::Password);
        QComboBox *format = child<QComboBox>(dialog, "formatBox");
        QStringList formats;
        for (int i = 0; i < format->count(); ++i)
            formats << format->itemText(i);
        QStringList filters;
        for (const ExportFormats::Info &info : ExportFormats::all())
            filters << info.name;
        // The format box lists exactly ExportFormats::all(), names and order alike.
        QCOMPARE(formats, filters);
        QCOMPARE(format->currentText(), QStringLiteral("Dokument PDF"));
        QComboBox *security = child<QComboBox>(dialog, "securityBox");
        // Only the number of security choices and the default are pinned.
        QCOMPARE(security->count(), 3);
        QCOMPARE(security->currentText(), QStringLiteral("Žádné"));
        QCOMPARE(child<QPushButton>(dialog, "sendButton")->text(), QStringLiteral("Odeslat"));
        QCOMPARE(child<QPushButton>(dialog, "cancelButton")->text(), QStringLiteral("Storno"));
    }

    // Send takes the message to the server, closes the dialog and remembers the entries; the
    // password only when the user ticks it, and then not as clear text in the settings file.
    void sendRemembersTheEntries_data()
    {
        // Runs the whole test twice, once for each setting of the remember box.
        QTest::addColumn<bool>("rememberPassword");
        QTest::newRow("password not remembered") << false;
        QTest::newRow("password remembered") << true;
    }
    void sendRemembersTheEntries()
    {
        QFETCH(bool, rememberPassword);
        Labels labels;
        SmtpServer server;
        // The server demands a login; entries carry the same user and password, so AUTH succeeds
        // on the first try and logins holds a single entry.
        server.user = QStringLiteral("novak");
        server.password = QStringLiteral("Tajné-heslo-42");
        MailSettings entries = settingsFor(server);
        // Xlsx is chosen so that an attachment ending in .xlsx shows the format box reached the
        // export.
        entries.format = ExportFormats::Format::Xlsx;
        entries.user = server.user;
        entries.password = server.password;
        entries.rememberPassword = rememberPassword;

        QTemporaryDir dir;
        const PasswordCipher cipher(dir.filePath("config/mail.key"));
        QVariantMap stored;
        ScriptedDialogs dialogs;
        {
            // The dialog lives only in this block; the later checks read what it left in stored,
            // server and dialogs.
            MailDialog dialog(labels.prepared, stored, dialogs, cipher);
            dialog.show();
            enter(dialog, entries);
            clickSend(dialog);
            // Right after the click the send is under way and the entries are locked.
            QVERIFY(dialog.isSending());
            QVERIFY(!child<QLineEdit>(dialog, "toEdit")->isEnabled());
            // QTRY processes events while it polls, which the SmtpServer needs because its
            // handlers run in this same thread; it allows up to 20 s.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 20000);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // A successful send shows no message box.
        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(server.messages.size(), 1);
        QCOMPARE(server.logins, QStringList({ "novak:Tajné-heslo-42" }));
        // The raw bytes are parsed by Python's mail parser, so the non-ASCII subject must
        // round-trip through its header encoding.
        const QJsonObject mail = readMail(server.messages.first().data);
        QCOMPARE(mail["subject"].toString(), entries.subject);
        QVERIFY(mail["attachments"].toArray().first().toObject()["filename"].toString().endsWith(
            ".xlsx"));

        // The settings store writes the entries to its INI file.
        const QString ini = dir.filePath("lemmik-report.ini");
        {
            // The test itself writes the stored map under the Mail group, as the settings store
            // would.
            QSettings file(ini, QSettings::IniFormat);
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                file.setValue("Mail/" + it.key(), it.value());
        }
        QFile written(ini);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // Either the server address or an smtp entry must appear, showing that the entries reached
        // the file.
        QVERIFY(bytes.contains("smtp") || bytes.contains("127.0.0.1"));
        // No piece of the password may appear in clear; on failure the file contents are printed.
        QVERIFY2(!bytes.contains("Tajn") && !bytes.contains("heslo-42"), bytes.constData());
        // A password key is written only when the user ticked the remember box.
        QCOMPARE(bytes.contains("password="), rememberPassword);

        QVariantMap readBack;
        {
            QSettings file(ini, QSettings::IniFormat);
            file.beginGroup("Mail");
            for (const QString &key : file.childKeys())
                readBack.insert(key, file.value(key));
        }
        // The reopened dialog gets the values back as it would after a restart, with the same
        // cipher and key file.
        MailDialog again(labels.prepared, readBack, dialogs, cipher);
        QCOMPARE(child<QLineEdit>(again, "toEdit")->text(), entries.to);
        QCOMPARE(child<QLineEdit>(again, "subjectEdit")->text(), entries.subject);
        QCOMPARE(child<QPlainTextEdit>(again, "textEdit")->toPlainText(), entries.text);
        QCOMPARE(child<QComboBox>(again, "formatBox")->currentText(),
            ExportFormats::info(ExportFormats::Format::Xlsx).name);
        // The port round-trips, here the one the system gave the server.
        QCOMPARE(child<QSpinBox>(again, "portBox")->value(), int(server.port()));
        QCOMPARE(child<QLineEdit>(again, "userEdit")->text(), entries.user);
        // The remembered password comes back readable even though the file never holds it in
        // clear; unremembered, the field stays empty.
        QCOMPARE(child<QLineEdit>(again, "passwordEdit")->text(),
            rememberPassword ? entries.password : QString());
        QCOMPARE(child<QCheckBox>(again, "rememberPasswordBox")->isChecked(), rememberPassword);
    }

    void failedSendSaysWhyAndKeepsTheEntries()
    {
        Labels labels;
        SmtpServer server;
        // RCPT for this address gets 550, and the recipient entry is set to it.
        server.refusedRecipient = QStringLiteral("nikdo@example.cz");
        MailSettings entries = settingsFor(server);
        entries.to = server.refusedRecipient;
        QTemporaryDir dir;
        QVariantMap stored;
        ScriptedDialogs dialogs;
        MailDialog dialog(labels.prepared, stored, dialogs, PasswordCipher(dir.filePath("k")));
        dialog.show();
        enter(dialog, entries);
        clickSend(dialog);
        // Waits up to 20 s for the error box, processing events so the server can answer.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown.size(), 1, 20000);
        QCOMPARE(dialogs.shown.first().caption, QStringLiteral("Odeslat e-mailem"));
        // The dialog's own sentence is followed by the server's reply line as received.
        QCOMPARE(dialogs.shown.first().text,
            QStringLiteral("Server SMTP odmítl příjemce nikdo@example.cz. Odpověď serveru: 550 "
                           "5.1.1 <nikdo@example.cz>: Recipient address rejected"));
        QCOMPARE(dialogs.shown.first().icon, Dialogs::Icon::Error);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.isSending());
        QVERIFY(child<QLineEdit>(dialog, "toEdit")->isEnabled());
        QCOMPARE(child<QLineEdit>(dialog, "toEdit")->text(), entries.to);
        QCOMPARE(child<QPlainTextEdit>(dialog, "textEdit")->toPlainText(), entries.text);
        // The entries are stored at Send, before the result is known.
        QCOMPARE(stored.value("to").toString(), entries.to); // remembered although it failed
        // The refused RCPT leaves no DATA, so nothing is queued.
        QVERIFY(server.messages.isEmpty());
    }

    void missingEntryIsAskedFor_data()
    {
        // empty names the field to blank; text is the one message box expected.
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("text");
        QTest::newRow("recipient") << "toEdit"
                                   << "Zadejte adresu příjemce.";
        QTest::newRow("sender") << "fromEdit"
                                << "Zadejte adresu odesílatele.";
        QTest::newRow("server") << "serverEdit"
                                << "Zadejte server SMTP.";
    }
    void missingEntryIsAskedFor()
    {
        QFETCH(QString, empty);
        QFETCH(QString, text);
        Labels labels;
        SmtpServer server;
        QTemporaryDir dir;
        QVariantMap stored;
        ScriptedDialogs dialogs;
        MailDialog dialog(labels.prepared, stored, dialogs, PasswordCipher(dir.filePath("k")));
        dialog.show();
        enter(dialog, settingsFor(server));
        // Two spaces count as missing, so the entries are trimmed before the check.
        child<QLineEdit>(dialog, empty.toLatin1().constData())->setText(QStringLiteral("  "));
        clickSend(dialog);
        QVERIFY(!dialog.isSending());
        // Exactly one box, with the text for that field, and no send started.
        QCOMPARE(dialogs.messageTexts(), QStringList({ text }));
        QVERIFY(dialog.isVisible());
    }

    // Cancel stops a send that waits for the server and keeps the dialog; a second Cancel closes.
    void cancelStopsTheSend()
    {
        Labels labels;
        SmtpServer server;
        // The server accepts the connection and never replies, so the send keeps waiting.
        server.silent = true;
        QTemporaryDir dir;
        QVariantMap stored;
        ScriptedDialogs dialogs;
        MailDialog dialog(labels.prepared, stored, dialogs, PasswordCipher(dir.filePath("k")));
        dialog.show();
        enter(dialog, settingsFor(server));
        clickSend(dialog);
        // Lets the event loop run so the client connects; the send is still in progress after 300
        // ms.
        QTest::qWait(300);
        QVERIFY(dialog.isSending());
        // While sending, Cancel stops the send and leaves the dialog open.
        QTest::mouseClick(child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isSending(), 5000);
        QVERIFY(dialog.isVisible());
        // The user asked for it: the dialog says it stopped, with no box to click away.
        QCOMPARE(dialogs.shown.size(), 0);
        // A cancel asked for by the user is reported in the status label instead of a box.
        QCOMPARE(child<QLabel>(dialog, "statusLabel")->text(),
            QStringLiteral("Odesílání bylo přerušeno."));
        QVERIFY(server.messages.isEmpty());
        QVERIFY(child<QLineEdit>(dialog, "toEdit")->isEnabled());
        // Nothing is sending now, so this Cancel closes the dialog at once with Rejected, checked
        // without waiting.
        QTest::mouseClick(child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestMailDialog)
#include "tst_maildialog.moc"
