/*
 * Runs the test SMTP server. The constructor listens on the local host at a port the system picks,
 * and hands each pending connection to serve. serve keeps the connection's state in one shared
 * Session that the read handler captures. Lines are handled as they complete. Inside DATA they
 * build up the message; outside it each line is split into a verb and an argument. Accepted
 * messages and every login attempt go to the public messages and logins lists, which tests read.
 * In silent mode sockets are kept but never greeted.
 */
#include "smtpserver.h"

#include <QTcpSocket>
#include <memory>

SmtpServer::SmtpServer(QObject *parent)
    : QObject(parent)
{
    // No port is given, so the system picks a free one; port() reports it for the client settings.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, because one newConnection signal can stand for several.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

void SmtpServer::serve(QTcpSocket *socket)
{
    // Parenting the socket to the server ties its lifetime to the server's, which also holds in
    // silent mode, where nothing else refers to it.
    socket->setParent(this);
    if (silent)
        return;
    struct Session
    {
        Message message;
        bool inData = false;
        bool awaitingAuth = false;
        bool loggedIn = false;
    };
    // Shared so that login and the readyRead handler see the same Session, which lives as long as
    // that handler.
    auto session = std::make_shared<Session>();
    const auto reply = [socket](const QByteArray &line) { socket->write(line + "\r\n"); };
    const auto login = [this, session, reply](const QByteArray &base64) {
        // An AUTH PLAIN payload is three NUL-separated parts, for example "\0u\0p", which gives
        // the name u and the secret p. Any other count gives an empty name and secret.
        const QList<QByteArray> parts = QByteArray::fromBase64(base64).split('\0');
        const QString name = parts.size() == 3 ? QString::fromUtf8(parts[1]) : QString();
        const QString secret = parts.size() == 3 ? QString::fromUtf8(parts[2]) : QString();
        // Every attempt is recorded, failed ones too, so tests can count how often the client
        // tried.
        logins.append(name + u':' + secret);
        session->loggedIn = name == user && secret == password;
        reply(session->loggedIn ? "235 2.7.0 Authentication successful"
                                : "535 5.7.8 Authentication credentials invalid");
    };
    reply("220 localhost ESMTP test");
    connect(socket, &QTcpSocket::readyRead, this, [=, this] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine();
            if (session->inData) {
                // A lone dot ends the message. It is stored and replaced by a fresh Message, so a
                // second MAIL on the same connection starts empty.
                if (line == ".\r\n") {
                    session->inData = false;
                    messages.append(session->message);
                    session->message = Message();
                    reply("250 2.0.0 Ok: queued");
                } else {
                    // Lines keep their CRLF; a leading doubled dot loses one dot, undoing the
                    // client's dot-stuffing.
                    session->message.data += line.startsWith("..") ? line.mid(1) : line;
                }
                continue;
            }
            const QByteArray command = line.trimmed();
            const QByteArray verb = command.split(' ').first().toUpper();
            // The argument is the text after the first colon, trimmed and without angle brackets.
            // "MAIL FROM:<x> SIZE=10" gives "x SIZE=10". A line without a colon gives indexOf -1,
            // so mid(0) yields the whole command.
            const QString argument = QString::fromUtf8(command.mid(command.indexOf(':') + 1))
                                         .trimmed()
                                         .remove(u'<')
                                         .remove(u'>');
            // Checked before the verb, so the line after a 334 prompt is taken as credentials
            // whatever it looks like.
            if (session->awaitingAuth) {
                session->awaitingAuth = false;
                login(command);
            } else if (verb == "EHLO") {
                reply("250-localhost");
                reply("250-AUTH PLAIN");
                reply("250 8BITMIME");
            } else if (verb == "HELO") {
                reply("250 localhost");
            } else if (verb == "AUTH") {
                const QList<QByteArray> words = command.split(' ');
                // "AUTH PLAIN data" carries the credentials on the same line; a shorter command
                // gets the 334 prompt and waits for them.
                if (words.size() >= 3)
                    login(words[2]);
                else {
                    session->awaitingAuth = true;
                    reply("334 ");
                }
            } else if (verb == "MAIL") {
                // A login is demanded only when user is set; until it succeeds, MAIL is refused
                // and no sender is recorded.
                if (!user.isEmpty() && !session->loggedIn) {
                    reply("530 5.7.0 Authentication required");
                    continue;
                }
                session->message.from = argument.section(u' ', 0, 0);
                reply("250 2.1.0 Ok");
            } else if (verb == "RCPT") {
                // Compared after the brackets are removed, so refusedRecipient holds the bare
                // address.
                if (argument == refusedRecipient) {
                    reply("550 5.1.1 <" + argument.toUtf8() + ">: Recipient address rejected");
                    continue;
                }
                session->message.recipients.append(argument);
                reply("250 2.1.5 Ok");
            } else if (verb == "DATA") {
                session->inData = true;
                reply("354 End data with <CR><LF>.<CR><LF>");
            } else if (verb == "RSET" || verb == "NOOP") {
                reply("250 2.0.0 Ok");
            } else if (verb == "QUIT") {
                reply("221 2.0.0 Bye");
                // Sent after the reply; disconnectFromHost writes out pending data before closing.
                socket->disconnectFromHost();
            } else {
                reply("502 5.5.2 Command not recognized");
            }
        }
    });
}
