#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP server on 127.0.0.1 for the update tests. It serves fixed bodies by path, answers
// 404 for anything else, and can stay silent, stop halfway or send the body one byte every
// trickleMs to exercise the time limits.
class TestServer : public QObject
{
    Q_OBJECT
public:
    enum class Behaviour { Answer, Silent, StallAfterHalf, Trickle };
    static constexpr int trickleMs = 50;
    struct Route
    {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Answer;
    };
    struct Request
    {
        QString path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    TestServer();

    // The folder under which the answer and the downloads lie
    // ("http://127.0.0.1:port/data/lemmik3/").
    QUrl baseUrl() const;
    // Serves body at the name inside that folder.
    void serve(const QString &name, const QByteArray &body, int status = 200);
    void serve(const QString &name, Behaviour behaviour, const QByteArray &body = QByteArray());

    QList<Request> requests;
    // The names (inside the folder) asked for so far, in order.
    QStringList requestedNames() const;

signals:
    // A request has come in (it is the last of requests).
    void requested();
    // A trickled body has sent its byte number sent (from 1).
    void trickled(int sent);

private:
    void onConnection();
    void answer(QTcpSocket *socket, const QByteArray &head);

    // Declared before the server, whose connections still report to it while they are destroyed.
    QHash<QTcpSocket *, QByteArray> m_buffers; // what each connection has sent so far
    QHash<QString, Route> m_routes;
    QTcpServer m_server;
};
