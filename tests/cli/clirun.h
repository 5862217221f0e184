#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// The command line run as a program of its own, so tests see its exit code and output (UTF-8
// on every system).
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The test's own event loop keeps running meanwhile, so servers the test runs in this process
// (a local SMTP server) go on answering.
inline Run runLemmik(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(LEMMIK_CLI_DRIVER), arguments);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 120000))
        return {};
    // Qt itself notes a missing XDG_RUNTIME_DIR on start; that line is not the program's.
    // Lines end in "\r\n" on Windows.
    const auto text = [](const QByteArray &bytes) {
        return QString::fromUtf8(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };
    QStringList errorLines = text(process.readAllStandardError()).split('\n');
    errorLines.removeIf([](const QString &line) { return line.startsWith("QStandardPaths:"); });
    return { process.exitCode(), text(process.readAllStandardOutput()), errorLines.join('\n') };
}

// The error output without the notes about fonts this machine lacks (which depend on the
// machine, not on the template).
inline QString withoutFontNotes(const QString &err)
{
    QStringList lines = err.split('\n');
    lines.removeIf([](const QString &line) { return line.contains("zde není nainstalované"); });
    return lines.join('\n');
}
