#pragma once

#include "exportformats.h"

#include <QString>
#include <QVariantMap>

class PasswordCipher;

// The entries of the e-mail dialog: the message, the format of the attached report and how to
// reach the SMTP server. The entries are remembered in the engine's settings store between runs;
// the password only when the user asks for it, and then sealed, never in clear text.
struct MailSettings
{
    enum class Security { None, StartTls, Tls };

    static constexpr int defaultPort = 25;
    static constexpr int defaultTimeoutSeconds = 60;

    QString to; // one or more addresses, separated by "," or ";"
    QString from;
    QString subject;
    QString text;
    ExportFormats::Format format = ExportFormats::Format::Pdf;
    QString server;
    int port = defaultPort;
    Security security = Security::None;
    QString user;
    QString password;
    bool rememberPassword = false;
    int timeoutSeconds = defaultTimeoutSeconds;

    // The recipients of to, trimmed, without empty ones.
    QStringList recipients() const;

    // The entries as the settings store keeps them. The password is left out unless
    // rememberPassword is set; then it is stored sealed by cipher (and left out when it cannot
    // be sealed).
    QVariantMap toMap(const PasswordCipher &cipher) const;
    // Entries read back; missing or unreadable values give the defaults, and a sealed password
    // that cannot be opened gives no password.
    static MailSettings fromMap(const QVariantMap &map, const PasswordCipher &cipher);
};
