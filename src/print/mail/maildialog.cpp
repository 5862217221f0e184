/*
 * Builds the e-mail dialog, fills it from the stored entries and runs one send at a time through
 * MailSending. send() checks the required entries, stores them at once, disables every input and
 * hands the report to MailSending under a WorkProgress window. MailSending's finished signal calls
 * onFinished(), which enables the inputs again. It then closes the dialog on success, shows a
 * cancellation in the status line, or shows a failure in a message box. During a send, Cancel goes
 * to the overridden reject(), which asks MailSending to stop instead of closing the dialog.
 */
#include "maildialog.h"

#include "dialogs.h"
#include "mailsender.h"
#include "mailsending.h"
#include "workprogress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same widget, so each input is created, named and stored in
// one expression.
template<class Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// report, storedEntries and dialogs are held by reference and must outlive the dialog; the cipher
// is held by value.
MailDialog::MailDialog(const PreparedReport &report, QVariantMap &storedEntries, Dialogs &dialogs,
    const PasswordCipher &cipher, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_stored(storedEntries)
    , m_dialogs(dialogs)
    , m_cipher(cipher)
    , m_sending(new MailSending(this))
{
    setObjectName(QStringLiteral("mailDialog"));
    setWindowTitle(tr("Odeslat e-mailem"));
    setMinimumWidth(480);

    m_to = named(new QLineEdit(this), "toEdit");
    m_from = named(new QLineEdit(this), "fromEdit");
    m_subject = named(new QLineEdit(this), "subjectEdit");
    m_text = named(new QPlainTextEdit(this), "textEdit");
    m_format = named(new QComboBox(this), "formatBox");
    // Each format's enum value is stored as item data; showSettings() looks it up and settings()
    // reads it back.
    for (const ExportFormats::Info &info : ExportFormats::all())
        m_format->addItem(info.name, int(info.format));

    auto *message = new QFormLayout;
    message->setObjectName(QStringLiteral("messageForm"));
    message->addRow(tr("Komu:"), m_to);
    message->addRow(tr("Od:"), m_from);
    message->addRow(tr("Předmět:"), m_subject);
    message->addRow(tr("Text:"), m_text);
    message->addRow(tr("Příloha:"), m_format);

    m_server = named(new QLineEdit(this), "serverEdit");
    m_port = named(new QSpinBox(this), "portBox");
    // Covers the full TCP port range; QSpinBox clamps a stored port outside it when showSettings()
    // sets it.
    m_port->setRange(1, 65535);
    m_security = named(new QComboBox(this), "securityBox");
    m_security->addItem(tr("Žádné"), int(MailSettings::Security::None));
    m_security->addItem(tr("STARTTLS"), int(MailSettings::Security::StartTls));
    m_security->addItem(tr("TLS (SSL)"), int(MailSettings::Security::Tls));
    m_user = named(new QLineEdit(this), "userEdit");
    m_password = named(new QLineEdit(this), "passwordEdit");
    m_password->setEchoMode(QLineEdit::Password);
    m_rememberPassword = named(new QCheckBox(tr("Zapamatovat heslo"), this), "rememberPasswordBox");
    m_timeout = named(new QSpinBox(this), "timeoutBox");
    // Allows one second to one hour. MailSender uses the value as the connect limit, the response
    // limit and the stall limit.
    m_timeout->setRange(1, 3600);
    m_timeout->setSuffix(QLatin1Char(' ') + tr("s"));

    auto *serverBox = new QGroupBox(tr("Server SMTP"), this);
    auto *server = new QFormLayout(serverBox);
    server->setObjectName(QStringLiteral("serverForm"));
    server->addRow(tr("Server:"), m_server);
    server->addRow(tr("Port:"), m_port);
    server->addRow(tr("Zabezpečení:"), m_security);
    server->addRow(tr("Uživatel:"), m_user);
    server->addRow(tr("Heslo:"), m_password);
    // The empty label puts the checkbox in the field column, under the password.
    server->addRow(QString(), m_rememberPassword);
    server->addRow(tr("Časový limit:"), m_timeout);

    m_status = named(new QLabel(this), "statusLabel");
    auto *buttons = new QDialogButtonBox(this);
    m_sendButton
        = named(buttons->addButton(tr("Odeslat"), QDialogButtonBox::AcceptRole), "sendButton");
    m_cancelButton
        = named(buttons->addButton(tr("Storno"), QDialogButtonBox::RejectRole), "cancelButton");
    m_sendButton->setDefault(true);
    // Send only calls send(). The button box's accepted signal is not connected, so the dialog
    // closes only through accept() in onFinished().
    connect(m_sendButton, &QPushButton::clicked, this, &MailDialog::send);
    // Goes through the overridden reject(), so during a send Cancel stops the send and the dialog
    // stays open.
    connect(m_cancelButton, &QPushButton::clicked, this, &MailDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addWidget(serverBox);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    // These are the inputs that setSending() disables during a send. A new input must be added
    // here too, or it stays editable while a message is going out.
    m_entries = { m_to, m_from, m_subject, m_text, m_format, m_server, m_port, m_security, m_user,
        m_password, m_rememberPassword, m_timeout };
    connect(m_sending, &MailSending::finished, this, &MailDialog::onFinished);
    // Fills the widgets from the stored map, read with the same cipher that toMap() uses when
    // send() stores the entries.
    showSettings(MailSettings::fromMap(storedEntries, m_cipher));
}

MailDialog::~MailDialog() = default;

void MailDialog::showSettings(const MailSettings &settings)
{
    m_to->setText(settings.to);
    m_from->setText(settings.from);
    m_subject->setText(settings.subject);
    m_text->setPlainText(settings.text);
    // findData gives -1 for a stored format that the list does not offer; qMax turns that into the
    // first item, so the combo always has a selection.
    m_format->setCurrentIndex(qMax(0, m_format->findData(int(settings.format))));
    m_server->setText(settings.server);
    m_port->setValue(settings.port);
    // Uses the same fallback: an unknown stored security value shows as the first choice.
    m_security->setCurrentIndex(qMax(0, m_security->findData(int(settings.security))));
    m_user->setText(settings.user);
    m_password->setText(settings.password);
    m_rememberPassword->setChecked(settings.rememberPassword);
    m_timeout->setValue(settings.timeoutSeconds);
}

MailSettings MailDialog::settings() const
{
    MailSettings settings;
    // Addresses, server and user are trimmed; subject, body text and password are kept exactly as
    // typed.
    settings.to = m_to->text().trimmed();
    settings.from = m_from->text().trimmed();
    settings.subject = m_subject->text();
    settings.text = m_text->toPlainText();
    settings.format = ExportFormats::Format(m_format->currentData().toInt());
    settings.server = m_server->text().trimmed();
    settings.port = m_port->value();
    settings.security = MailSettings::Security(m_security->currentData().toInt());
    settings.user = m_user->text().trimmed();
    settings.password = m_password->text();
    settings.rememberPassword = m_rememberPassword->isChecked();
    settings.timeoutSeconds = m_timeout->value();
    return settings;
}

bool MailDialog::isSending() const
{
    return m_busy;
}

QString MailDialog::missingEntry() const
{
    // The checks run in the order the inputs appear, so the message names only the first gap. The
    // To check uses recipients() rather than the raw text.
    const MailSettings entered = settings();
    if (entered.recipients().isEmpty())
        return tr("Zadejte adresu příjemce.");
    if (entered.from.isEmpty())
        return tr("Zadejte adresu odesílatele.");
    if (entered.server.isEmpty())
        return tr("Zadejte server SMTP.");
    return QString();
}

void MailDialog::send()
{
    // A second Send during a running send is ignored; the Send button is also disabled then.
    if (isSending())
        return;
    if (const QString missing = missingEntry(); !missing.isEmpty()) {
        m_dialogs.message(windowTitle(), missing, Dialogs::Icon::Warning);
        return;
    }
    const MailSettings entered = settings();
    // Remembered as soon as the user sends: a failed send must not cost the entries.
    m_stored = entered.toMap(m_cipher);
    // Disables the inputs before start(), so nothing can be edited while the attachment is written
    // and sent.
    setSending(true);
    // The attachment is written here, with a progress window and its Cancel; the sending then
    // goes on without holding up the window.
    WorkProgress work(windowTitle(), this);
    // work lives only until send() returns; start() receives its progress object, whose Cancel can
    // stop the attachment while it is written.
    m_sending->start(m_report, entered, work.progress());
}

void MailDialog::reject()
{
    if (isSending()) {
        // Cancel stops the sending; the dialog stays with its entries.
        m_sending->cancel();
        // The dialog stays open. onFinished() later clears this text and enables the inputs again,
        // once MailSending reports the outcome.
        m_status->setText(tr("Odesílání se přerušuje…"));
        return;
    }
    QDialog::reject();
}

void MailDialog::setSending(bool sending)
{
    // isSending() reports this flag. Cancel is never disabled, so it can still stop a running
    // send.
    m_busy = sending;
    for (QWidget *entry : std::as_const(m_entries))
        entry->setEnabled(!sending);
    m_sendButton->setEnabled(!sending);
    m_status->setText(sending ? tr("Odesílá se…") : QString());
}

void MailDialog::onFinished(const Outcome &outcome)
{
    // Runs before the outcome is handled, so after a failure or a cancellation the inputs can be
    // edited for another try.
    setSending(false);
    if (outcome.ok()) {
        // accept() ends exec(), which makes sendReportByMail return true.
        accept();
        return;
    }
    // Cancelled, the dialog says so and stays with its entries; a failure is shown with its cause.
    if (outcome.wasCancelled())
        m_status->setText(outcome.reason());
    else
        m_dialogs.message(windowTitle(), outcome.reason(), Dialogs::Icon::Error);
}

// Runs the dialog modally with a default cipher. storedEntries changes only when Send passes the
// checks, whether or not the send then succeeds.
bool sendReportByMail(
    QWidget *parent, const PreparedReport &report, QVariantMap &storedEntries, Dialogs &dialogs)
{
    MailDialog dialog(report, storedEntries, dialogs, PasswordCipher(), parent);
    return dialog.exec() == QDialog::Accepted;
}
