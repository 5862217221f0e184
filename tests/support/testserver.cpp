/*
 * Runs a private PostgreSQL cluster for the tests, created on the first call to instance() and
 * destroyed when the program exits. The constructor builds a data folder with initdb, replaces its
 * client authentication rules, picks a port, starts the server and creates the role that must log
 * in with a password. Every server tool goes through runServerTool(), which under root prefixes
 * runuser so the tool runs as the postgres user. stop() and start() let a test bring the server
 * down and back. createDatabase() gives each TestList a new numbered database.
 */
#include "testserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <unistd.h>

namespace {

const QString binaries = QStringLiteral("/usr/lib/postgresql/15/bin/");

bool isRoot()
{
    return ::geteuid() == 0;
}

// Listening on port 0 lets the system pick an unused port. The number is read back, and the port
// is released when the probe is destroyed, so the server can bind it.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

TestServer &TestServer::instance()
{
    static TestServer server;
    return server;
}

TestServer::TestServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/lemmik-pg-XXXXXX"))
{
    m_data = m_dir.path() + QStringLiteral("/data");
    // initdb refuses to run as root, so under root the temporary folder is first handed to the
    // postgres user.
    if (isRoot())
        QProcess::execute(QStringLiteral("chown"),
            { QStringLiteral("-R"), QStringLiteral("postgres:postgres"), m_dir.path() });
    QString output;
    if (!runServerTool(QStringLiteral("initdb"),
            { QStringLiteral("-D"), m_data, QStringLiteral("-U"), QStringLiteral("postgres"),
                QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync") },
            &output))
        qFatal("initdb failed: %s", qPrintable(output));
    // One role logs in with a password; everybody else is trusted from this computer.
    const QString hba = QStringLiteral("local all all trust\n"
                                       "host all %1 127.0.0.1/32 scram-sha-256\n"
                                       "host all all 127.0.0.1/32 trust\n")
                            .arg(passwordRole());
    // This overwrites the file initdb wrote. Rules match in order, so the password role's line
    // must come before the line that trusts every user from 127.0.0.1.
    QFile file(m_data + QStringLiteral("/pg_hba.conf"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(hba.toUtf8()) < 0)
        qFatal("cannot write pg_hba.conf");
    file.close();
    m_port = freePort();
    start();
    // A test that crashes leaves no server behind: a watcher stops it and removes its folder
    // once this process is gone.
    const QStringList stop = asServerUser(binaries + QStringLiteral("pg_ctl"),
        { QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
            QStringLiteral("stop") });
    // The shell checks with kill -0 once a second whether this process still exists. After it
    // ends, the shell runs the stop command, each word quoted, and deletes the whole temporary
    // folder.
    QProcess::startDetached(QStringLiteral("sh"),
        { QStringLiteral("-c"),
            QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; '%2' >/dev/null 2>&1; "
                           "rm -rf '%3'")
                .arg(QCoreApplication::applicationPid())
                .arg(stop.join(QStringLiteral("' '")), m_dir.path()) });
    // Runs only after start(), because psql needs the running server. The role name matches the
    // scram line in pg_hba.conf.
    sql(QStringLiteral("postgres"),
        QStringLiteral("create role %1 login password 'heslo1'").arg(passwordRole()));
}

TestServer::~TestServer()
{
    // Skipped after stop(), so a stopped server is not stopped twice; -w waits until shutdown
    // completes.
    if (m_running)
        runServerTool(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
                QStringLiteral("-w"), QStringLiteral("stop") });
}

QStringList TestServer::asServerUser(const QString &program, const QStringList &arguments) const
{
    if (!isRoot())
        return QStringList { program } + arguments;
    return QStringList { QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"),
               QStringLiteral("--"), program }
        + arguments;
}

bool TestServer::runServerTool(
    const QString &tool, const QStringList &arguments, QString *output) const
{
    QStringList command = asServerUser(binaries + tool, arguments);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir.path());
    // takeFirst() splits off the program, either the tool's full path or runuser, and the rest
    // become its arguments. Merged channels put error text into the output used in the qFatal
    // messages.
    process.start(command.takeFirst(), command);
    process.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void TestServer::start()
{
    QString output;
    // No fsync, for speed, but every commit is in the log before it is answered: the tests stop
    // the server with `immediate`, which loses commits still waiting in the server's own buffers
    // (a table created just before would be gone after the restart).
    const QString options = QStringLiteral("-k %1 -c listen_addresses=127.0.0.1 -p %2 -c fsync=off "
                                           "-c full_page_writes=off")
                                .arg(m_dir.path())
                                .arg(m_port);
    if (!runServerTool(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), m_data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                m_dir.path() + QStringLiteral("/server.log"), QStringLiteral("-w"),
                QStringLiteral("start") },
            &output))
        qFatal("pg_ctl start failed: %s", qPrintable(output));
    m_running = true;
}

void TestServer::stop()
{
    runServerTool(QStringLiteral("pg_ctl"),
        { QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
            QStringLiteral("-w"), QStringLiteral("stop") });
    m_running = false;
}

ServerSettings TestServer::createDatabase()
{
    // Names run list1, list2 and so on within one program run, so no two TestLists share a
    // database.
    const QString name = QStringLiteral("list%1").arg(++m_databases);
    sql(QStringLiteral("postgres"), QStringLiteral("create database %1").arg(name));
    ServerSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = m_port;
    settings.database = name;
    settings.user = QStringLiteral("postgres");
    return settings;
}

QString TestServer::sql(const QString &database, const QString &statements)
{
    QProcess psql;
    psql.setProcessChannelMode(QProcess::MergedChannels);
    // -X skips the psql startup file. -A and -t give bare unaligned rows. ON_ERROR_STOP makes psql
    // exit non-zero at the first failing statement.
    psql.start(QStringLiteral("psql"),
        { QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
            QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
            QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port),
            QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), database,
            QStringLiteral("-c"), statements });
    psql.waitForFinished(60000);
    const QString output = QString::fromUtf8(psql.readAll());
    // A failure is only logged as a warning; the trimmed output is returned either way.
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        qWarning("psql failed: %s", qPrintable(output));
    return output.trimmed();
}
