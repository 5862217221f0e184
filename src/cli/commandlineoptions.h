#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The highest label place a print may start at.
constexpr int maxStartAt = 1000;

// What the command line asks for, read from the program's arguments (without its own name).
struct CommandLineOptions
{
    bool help = false;
    QString exportPath; // PDF or PNG pages
    QString templatePath;
    QString importPath;
    bool replace = false; // with importPath: the imported file replaces the list
    bool changedOnly = false; // with exportPath: only the items changed since their last label
    QString programFolder; // ends with "/"
    QString database; // --database: a server's connection URI for this run
    int dpi = 300; // PNG pages
    int startAt = 1; // the label place of the first page the first label goes to
    QString mailTo; // with exportPath: the written export is mailed to these addresses
    QString smtpUrl; // with mailTo: "smtp://HOST:PORT" or "smtps://HOST:PORT" for this run
    QString mailFrom; // with mailTo: the sender for this run
};

// The options, or the one line that says what is wrong with the arguments.
struct ParsedArguments
{
    CommandLineOptions options;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// True when the arguments ask for the command line rather than the window.
bool isCommandLine(const QStringList &arguments);

// The server of --smtp: smtp://HOST[:PORT] (port 25) or smtps://HOST[:PORT] (port 465, TLS from
// the start); nothing for any other text.
struct SmtpUrl
{
    QString host;
    int port = 25;
    bool tls = false;
};
std::optional<SmtpUrl> parseSmtpUrl(const QString &url);

ParsedArguments parseArguments(const QStringList &arguments, const QString &defaultProgramFolder);
