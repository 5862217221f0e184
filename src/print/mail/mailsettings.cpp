/*
 * Converts MailSettings to and from the flat map that the settings store keeps, and splits the
 * recipient field. Each value read back is checked, and a missing or out-of-range value falls back
 * to the struct's default. The password goes only through PasswordCipher: it is sealed on the way
 * out and opened on the way in.
 */
#include "mailsettings.h"

#include "passwordcipher.h"

#include <QRegularExpression>

namespace {

const QString toKey = QStringLiteral("to");
const QString fromKey = QStringLiteral("from");
const QString subjectKey = QStringLiteral("subject");
const QString textKey = QStringLiteral("text");
const QString formatKey = QStringLiteral("format");
const QString serverKey = QStringLiteral("server");
const QString portKey = QStringLiteral("port");
const QString securityKey = QStringLiteral("security");
const QString userKey = QStringLiteral("user");
const QString passwordKey = QStringLiteral("password");
const QString rememberKey = QStringLiteral("rememberPassword");
const QString timeoutKey = QStringLiteral("timeout");

// toMap writes these names and fromMap compares against them, so both directions use one list.
// None and any value outside the switch both give "none".
const char *securityName(MailSettings::Security security)
{
    switch (security) {
    case MailSettings::Security::StartTls:
        return "starttls";
    case MailSettings::Security::Tls:
        return "tls";
    case MailSettings::Security::None:
        break;
    }
    return "none";
}

// Accepts value only when it converts to an int within [low, high]. For example, a stored port of
// 0 or "abc" yields fallback.
int intIn(const QVariant &value, int low, int high, int fallback)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number >= low && number <= high ? number : fallback;
}

} // namespace

QStringList MailSettings::recipients() const
{
    // Static, so the pattern is compiled once. "a@x; b@y,," splits into four parts; the two empty
    // ones are dropped, leaving two addresses.
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList list;
    for (const QString &part : to.split(separators)) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            list.append(address);
    }
    return list;
}

QVariantMap MailSettings::toMap(const PasswordCipher &cipher) const
{
    QVariantMap map {
        { toKey, to },
        { fromKey, from },
        { subjectKey, subject },
        { textKey, text },
        { formatKey, ExportFormats::info(format).extension },
        { serverKey, server },
        { portKey, port },
        { securityKey, QString::fromLatin1(securityName(security)) },
        { userKey, user },
        { rememberKey, rememberPassword },
        { timeoutKey, timeoutSeconds },
    };
    // A password that cannot be sealed is left out of the map; it is never stored in clear.
    if (rememberPassword && !password.isEmpty()) {
        if (const std::optional<QString> sealed = cipher.seal(password))
            map.insert(passwordKey, *sealed);
    }
    return map;
}

MailSettings MailSettings::fromMap(const QVariantMap &map, const PasswordCipher &cipher)
{
    MailSettings settings;
    settings.to = map.value(toKey).toString();
    settings.from = map.value(fromKey).toString();
    settings.subject = map.value(subjectKey).toString();
    settings.text = map.value(textKey).toString();
    // An unknown or missing extension falls back to PDF.
    settings.format = ExportFormats::byExtension(map.value(formatKey).toString())
                          .value_or(ExportFormats::Format::Pdf);
    settings.server = map.value(serverKey).toString();
    settings.port = intIn(map.value(portKey), 1, 65535, defaultPort);
    const QString security = map.value(securityKey).toString();
    // Only an exact match with one of the three names changes security; any other text keeps the
    // default None.
    for (Security s : { Security::None, Security::StartTls, Security::Tls })
        if (security == QLatin1String(securityName(s)))
            settings.security = s;
    settings.user = map.value(userKey).toString();
    settings.timeoutSeconds = intIn(map.value(timeoutKey), 1, 3600, defaultTimeoutSeconds);
    settings.rememberPassword = map.value(rememberKey).toBool();
    // The password is read back only while remembering is on. A text that cannot be opened leaves
    // the password empty.
    if (settings.rememberPassword && map.contains(passwordKey))
        settings.password = cipher.open(map.value(passwordKey).toString()).value_or(QString());
    return settings;
}
