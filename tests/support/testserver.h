#pragma once

#include "serversettings.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A PostgreSQL cluster of the test's own: made by initdb in a temporary folder and started on a
// free port on 127.0.0.1 at first use, stopped when the test program ends. As root (CI) the
// server runs as the postgres system user, which initdb requires.
class TestServer
{
public:
    static TestServer &instance();
    ~TestServer();

    // A fresh, empty database and the settings that reach it as the superuser.
    ServerSettings createDatabase();
    // Runs statements as the superuser on a database; returns psql's output (fails the test on
    // an error).
    QString sql(const QString &database, const QString &statements);

    int port() const { return m_port; }
    QString dataFolder() const { return m_data; }
    void stop(); // at once, as a crash or a pulled cable would
    void start();
    bool running() const { return m_running; }

    // The role that must give a password (scram): for the tests of refused logins.
    static QString passwordRole() { return QStringLiteral("lemmik_pw"); }

private:
    TestServer();
    QStringList asServerUser(const QString &program, const QStringList &arguments) const;
    bool runServerTool(const QString &tool, const QStringList &arguments, QString *output = nullptr) const;

    QTemporaryDir m_dir;
    QString m_data;
    int m_port = 0;
    bool m_running = false;
    int m_databases = 0;
};
