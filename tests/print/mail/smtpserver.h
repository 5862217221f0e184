#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// A small SMTP server on 127.0.0.1 for the tests: speaks enough of the protocol for a mail
// client (EHLO, AUTH PLAIN, MAIL, RCPT, DATA, QUIT) and keeps what arrived. It can refuse a
// recipient, demand a login, or say nothing at all (to let the client's time limit pass).
class SmtpServer : public QObject
{
    Q_OBJECT

public:
    struct Message
    {
        QString from;
        QStringList recipients;
        QByteArray data; // the message as sent, dot-stuffing removed
    };

    QString refusedRecipient; // RCPT TO this address gets 550
    QString user; // when set, a login with user and password is required
    QString password;
    bool silent = false; // accept connections and never answer

    explicit SmtpServer(QObject *parent = nullptr);
    quint16 port() const { return m_server.serverPort(); }

    QList<Message> messages;
    QStringList logins; // "user:password" of every AUTH the client tried

private:
    void serve(class QTcpSocket *socket);
    QTcpServer m_server;
};
