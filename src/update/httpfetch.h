#pragma once

#include "updateserver.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One GET request to the update server, kept whole in memory. It never blocks: finished() is
// emitted on the thread that started it. A server that does not start to answer in time, or
// that pauses too long while sending, ends the request with a message in the program's words.
class HttpFetch : public QObject
{
    Q_OBJECT
public:
    HttpFetch(const QUrl &url, const NetLimits &limits, qint64 maxBytes, QObject *parent = nullptr);
    ~HttpFetch() override;

    void start();
    // Waits in a local event loop (the window keeps painting and answering) until finished.
    void waitForFinished();

    bool isFinished() const { return m_finished; }
    bool succeeded() const { return m_finished && m_error.isEmpty(); }
    QByteArray body() const { return m_body; }
    // Why the request failed, in Czech; empty on success.
    QString errorText() const { return m_error; }

signals:
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void onReadyRead();
    void onFinished();
    void fail(const QString &text);

    QUrl m_url;
    NetLimits m_limits;
    qint64 m_maxBytes;
    QNetworkAccessManager *m_network;
    QNetworkReply *m_reply = nullptr;
    QTimer m_answerTimer;
    QTimer m_stallTimer;
    QByteArray m_body;
    QString m_error;
    bool m_finished = false;
};

// A time limit in seconds as the messages show it ("15", "0,3").
QString secondsText(int milliseconds);
