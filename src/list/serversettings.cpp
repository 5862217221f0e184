/*
 * Turns the server settings to and from the text forms the program deals with: a name for
 * messages, a connection URI the user types, and the [server] section of the ini file. fromUri
 * checks a URI and fills a Parsed with either settings or a message for the user. read and write
 * use the same keys, so what write stores, read gives back, except the sealed password, which
 * sealedPassword reads on its own.
 */
#include "serversettings.h"

#include "inifile.h"
#include "uitext.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// read, sealedPassword and write all use this one section, which keeps their keys matched.
const QString section = QStringLiteral("server");

} // namespace

QString ServerSettings::displayName() const
{
    // For example, host "db", port 5432 and database "list" give "db:5432/list", and user "u"
    // makes it "u@db:5432/list".
    QString name = host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
    if (!user.isEmpty())
        name.prepend(user + QLatin1Char('@'));
    return name;
}

QStringList ServerSettings::sslModes()
{
    return { QStringLiteral("prefer"), QStringLiteral("require"), QStringLiteral("verify-full") };
}

ServerSettings::Parsed ServerSettings::fromUri(const QString &uri)
{
    Parsed parsed;
    // With StrictMode, a malformed URI is treated as invalid instead of being repaired by
    // guesswork.
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid()
        || (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres"))
        || url.host().isEmpty()) {
        parsed.error = uiText("server.badUri")
                           .arg(uri);
        return parsed;
    }
    if (!url.password().isEmpty()) {
        parsed.error = uiText("server.passwordInUri");
        return parsed;
    }
    ServerSettings &s = parsed.settings;
    s.host = url.host();
    s.port = url.port(5432);
    s.user = url.userName();
    // The path begins with '/', so "/list" becomes "list". With no path, the database name falls
    // back to the user name, as libpq does.
    s.database = url.path().mid(1);
    if (s.database.isEmpty())
        s.database = s.user;
    const QString mode = QUrlQuery(url).queryItemValue(QStringLiteral("sslmode"));
    if (!mode.isEmpty()) {
        // Apart from the three offered modes, the other libpq modes (disable, allow, verify-ca)
        // are accepted too. On a refusal the settings filled so far stay in Parsed, so callers
        // must look at the error.
        if (!sslModes().contains(mode) && mode != QLatin1String("disable")
            && mode != QLatin1String("allow") && mode != QLatin1String("verify-ca")) {
            parsed.error = uiText("server.badSslMode").arg(mode);
            return parsed;
        }
        s.sslMode = mode;
    }
    return parsed;
}

ServerSettings ServerSettings::read(const IniFile &ini)
{
    ServerSettings s;
    s.host = ini.readString(section, QStringLiteral("host"), QString()).trimmed();
    s.port = ini.readInteger(section, QStringLiteral("port"), 5432);
    s.database = ini.readString(section, QStringLiteral("database"), QString()).trimmed();
    s.user = ini.readString(section, QStringLiteral("user"), QString()).trimmed();
    const QString mode = ini.readString(section, QStringLiteral("sslmode"), QString()).trimmed();
    // When no sslmode is stored, the default "prefer" stays.
    if (!mode.isEmpty())
        s.sslMode = mode;
    return s;
}

QString ServerSettings::sealedPassword(const IniFile &ini)
{
    return ini.readString(section, QStringLiteral("password"), QString());
}

void ServerSettings::write(IniFile &ini, const QString &sealed) const
{
    ini.writeString(section, QStringLiteral("host"), host);
    ini.writeInteger(section, QStringLiteral("port"), port);
    ini.writeString(section, QStringLiteral("database"), database);
    ini.writeString(section, QStringLiteral("user"), user);
    ini.writeString(section, QStringLiteral("sslmode"), sslMode);
    ini.writeString(section, QStringLiteral("password"), sealed);
}
