/*
 * Serves fixed responses to the update tests over HTTP on the loopback address, at a port the
 * system picks. Each connection collects bytes until the blank line that ends the request head.
 * answer() then reads the path and headers from that head, records the request, emits requested()
 * and looks up the route for the decoded path. The route's behaviour decides the reply: a whole
 * answer, no reply at all, half a body, or one byte per timer tick. Routes are stored under
 * folderPath plus the name, so a name has to be served before a client asks for it.
 */
#include "testserver.h"

#include <QTcpSocket>
#include <QTimer>

namespace {
const QString folderPath = QStringLiteral("/data/lemmik3/");
}

TestServer::TestServer()
{
    // No port is given, so the system chooses a free one; baseUrl() reads it back afterwards.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &TestServer::onConnection);
}

QUrl TestServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(folderPath));
}

void TestServer::serve(const QString &name, const QByteArray &body, int status)
{
    // insert replaces any earlier route for the same name, so a later serve() overrides what was
    // published before it.
    m_routes.insert(folderPath + name, { status, body, Behaviour::Answer });
}

void TestServer::serve(const QString &name, Behaviour behaviour, const QByteArray &body)
{
    m_routes.insert(folderPath + name, { 200, body, behaviour });
}

QStringList TestServer::requestedNames() const
{
    QStringList names;
    for (const Request &request : requests)
        names.append(request.path.startsWith(folderPath) ? request.path.mid(folderPath.size())
                                                         : request.path);
    return names;
}

void TestServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Removing the buffer when the socket is destroyed keeps the hash from holding pointers to
        // deleted sockets.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray &buffer = m_buffers[socket];
            buffer += socket->readAll();
            // Only the head is used. Anything after the blank line is cleared with the buffer, so
            // request bodies are never read.
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray head = buffer.left(end);
                buffer.clear();
                answer(socket, head);
            }
        });
    }
}

void TestServer::answer(QTcpSocket *socket, const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.path = QUrl::fromPercentEncoding(requestLine.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // colon > 0 skips lines with no colon and lines that start with one. Trimming also strips
        // the trailing "\r" of each header line.
        if (colon > 0)
            request.headers.insert(
                lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    requests.append(request);
    emit requested();

    const Route route
        = m_routes.value(request.path, { 404, QByteArray("not here"), Behaviour::Answer });
    if (route.behaviour == Behaviour::Silent)
        return; // keeps the connection open and never says a word
    // Every status other than 200 is labelled "Not Found", a 500 as well.
    const QByteArray reason = route.status == 200 ? "OK" : "Not Found";
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reason + "\r\n"
        + "Content-Length: " + QByteArray::number(route.body.size())
        + "\r\nConnection: close\r\n\r\n";
    if (route.behaviour == Behaviour::StallAfterHalf) {
        // Content-Length announces the full body, but only half is written. For an 11-byte body, 5
        // bytes are sent.
        socket->write(reply + route.body.left(route.body.size() / 2));
        return; // the rest never comes
    }
    if (route.behaviour == Behaviour::Trickle) {
        socket->write(reply);
        // Parenting the timer to the socket deletes it along with the connection.
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket,
            [this, socket, timer, body = route.body, sent = 0]() mutable {
                if (sent == body.size()) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(body.mid(sent++, 1));
                emit trickled(int(sent));
            });
        timer->start(trickleMs);
        return;
    }
    socket->write(reply + route.body);
    socket->disconnectFromHost();
}
