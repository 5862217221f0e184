#pragma once

#include <QString>

class IniFile;

// Where the list lives when it is shared by several PCs: a PostgreSQL server. Kept in the
// section [server] of lemmik.ini; without that section the list is the local database file.
struct ServerSettings
{
    QString host;
    int port = 5432;
    QString database;
    QString user;
    // libpq's sslmode: "prefer" (TLS when the server offers it), "require" (TLS or no
    // connection), "verify-full" (TLS with the server's certificate checked against its name).
    QString sslMode = QStringLiteral("prefer");
    // The password in clear, only in memory; the settings file holds it sealed. Empty: libpq
    // takes it from PGPASSWORD or ~/.pgpass.
    QString password;

    bool isSet() const { return !host.isEmpty(); }
    // user@host:port/database, as messages name the server (never with the password).
    QString displayName() const;

    static QStringList sslModes();

    // A libpq connection URI postgresql://USER@HOST:PORT/DB[?sslmode=…]. A password in the URI
    // is refused: a command line is visible to every user of the computer.
    struct Parsed;
    static Parsed fromUri(const QString &uri);

    // The section [server]; the sealed password is left to the caller (sealedPassword).
    static ServerSettings read(const IniFile &ini);
    static QString sealedPassword(const IniFile &ini);
    // Writes the section with the sealed password (empty: none remembered); an unset host
    // removes the server choice, so the list is the local file again.
    void write(IniFile &ini, const QString &sealed) const;

    bool operator==(const ServerSettings &) const = default;
};

struct ServerSettings::Parsed
{
    ServerSettings settings;
    QString error; // ready for the user; empty when the URI is sound
};
