#pragma once

#include "clock.h"
#include "updateserver.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// One GET request to the update server. The body is kept in memory, or written to a file as it
// arrives (setSink). It never blocks: finished() is emitted on the thread that started it. A
// server that does not start to answer in time, that pauses too long while sending, or that has
// not finished by the overall deadline ends the request with a message in the program's words.
class HttpFetch : public QObject
{
    Q_OBJECT
public:
    // wholeMs limits the request from its start to its last byte.
    HttpFetch(const QUrl &url, const NetLimits &limits, int wholeMs, qint64 maxBytes,
        QObject *parent = nullptr);
    ~HttpFetch() override;

    // Writes the body to sink (open for writing) instead of keeping it; set before start().
    void setSink(QIODevice *sink) { m_sink = sink; }
    // Asked now and then while the request runs; once it answers true the request ends as
    // cancelled. Set before start().
    void setCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

    void start();
    // Waits in a local event loop (the window keeps painting and answering) until finished.
    void waitForFinished();

    bool isFinished() const { return m_finished; }
    bool succeeded() const { return m_finished && m_error.isEmpty(); }
    bool wasCancelled() const { return m_wasCancelled; }
    // The body when no sink was set.
    QByteArray body() const { return m_body; }
    // Why the request failed, in Czech; empty on success.
    QString errorText() const { return m_error; }

signals:
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void onReadyRead();
    void onFinished();
    void take(const QByteArray &data);
    void fail(const QString &text);

    QUrl m_url;
    NetLimits m_limits;
    int m_wholeMs;
    qint64 m_maxBytes;
    QNetworkAccessManager *m_network;
    QNetworkReply *m_reply = nullptr;
    QIODevice *m_sink = nullptr;
    std::function<bool()> m_cancelled;
    Clock &m_clock;
    ClockTimer m_answerTimer;
    ClockTimer m_stallTimer;
    ClockTimer m_wholeTimer;
    ClockTimer m_cancelPoll;
    QByteArray m_body;
    qint64 m_received = 0;
    QString m_error;
    bool m_wasCancelled = false;
    bool m_finished = false;
};

// A time limit in seconds as the messages show it ("15", "0,3").
QString secondsText(int milliseconds);
