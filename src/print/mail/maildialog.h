#pragma once

#include "mailsettings.h"
#include "outcome.h"
#include "passwordcipher.h"
#include "preparedreport.h"

#include <QDialog>
#include <QVariantMap>

class Dialogs;
class MailSending;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The e-mail dialog of the preview: the message, the attachment's format, the SMTP server. Send
// makes the attachment (with a progress window and Cancel) and sends it without freezing the
// window; a failed send says why and a cancelled one says so, leaving the dialog open with every
// entry; a successful one closes it. The entries are
// remembered in storedEntries when the user sends (the password only when asked, sealed).
class MailDialog : public QDialog
{
    Q_OBJECT

public:
    MailDialog(const PreparedReport &report, QVariantMap &storedEntries, Dialogs &dialogs,
        const PasswordCipher &cipher = PasswordCipher(), QWidget *parent = nullptr);
    ~MailDialog() override;

    // The entries as they stand in the dialog.
    MailSettings settings() const;
    bool isSending() const;

public slots:
    void send();
    void reject() override;

private:
    void showSettings(const MailSettings &settings);
    void setSending(bool sending);
    void onFinished(const Outcome &outcome);
    // The text of the first entry the message cannot go without; empty when all are there.
    QString missingEntry() const;

    const PreparedReport &m_report;
    QVariantMap &m_stored;
    Dialogs &m_dialogs;
    PasswordCipher m_cipher;
    MailSending *m_sending;
    bool m_busy = false; // from Send until the outcome has been shown

    QLineEdit *m_to;
    QLineEdit *m_from;
    QLineEdit *m_subject;
    QPlainTextEdit *m_text;
    QComboBox *m_format;
    QLineEdit *m_server;
    QSpinBox *m_port;
    QComboBox *m_security;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QCheckBox *m_rememberPassword;
    QSpinBox *m_timeout;
    QLabel *m_status;
    QPushButton *m_sendButton;
    QPushButton *m_cancelButton;
    QList<QWidget *> m_entries;
};

// Shows the e-mail dialog for a prepared report, modal over parent; storedEntries are the
// entries the engine's settings store keeps for the dialog (read and updated). True when the
// message was sent.
bool sendReportByMail(
    QWidget *parent, const PreparedReport &report, QVariantMap &storedEntries, Dialogs &dialogs);
