/*
 * Runs one GET whose body goes to memory or a sink, under four timers on one clock. The answer
 * timer runs until headers or data arrive, the stall timer restarts with each chunk, the whole
 * timer spans the request, and the cancel poll asks the cancel check. Any limit, cancel, overflow
 * or write error calls fail, which records the first message and aborts the reply. The reply's
 * finished signal then reaches onFinished, which stops the timers, classifies HTTP and network
 * errors and emits finished.
 */
#include "httpfetch.h"

#include <QEventLoop>
#include <QIODevice>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// How often a running request asks whether the user has cancelled it.
constexpr int cancelPollMs = 100;

} // namespace

QString secondsText(int milliseconds)
{
    // Uses 'g' with 6 significant digits and a Czech decimal comma: 300 ms gives "0,3" and 15000
    // ms gives "15".
    return QLocale(QLocale::Czech).toString(milliseconds / 1000.0, 'g', 6);
}

HttpFetch::HttpFetch(
    const QUrl &url, const NetLimits &limits, int wholeMs, qint64 maxBytes, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_limits(limits)
    , m_wholeMs(wholeMs)
    , m_maxBytes(maxBytes)
    , m_network(new QNetworkAccessManager(this))
    , m_clock(limits.clock ? *limits.clock : Clock::system())
    , m_answerTimer(m_clock)
    , m_stallTimer(m_clock)
    , m_wholeTimer(m_clock)
    , m_cancelPoll(m_clock)
{
    connect(&m_answerTimer, &ClockTimer::timeout, this, [this] {
        fail(QStringLiteral("Server neodpověděl do %1 s.").arg(secondsText(m_limits.answerMs)));
    });
    connect(&m_stallTimer, &ClockTimer::timeout, this, [this] {
        fail(QStringLiteral("Přenos ze serveru se zastavil na déle než %1 s.")
                 .arg(secondsText(m_limits.stallMs)));
    });
    // A server that sends a byte now and then never stalls; this ends it all the same.
    connect(&m_wholeTimer, &ClockTimer::timeout, this, [this] {
        fail(QStringLiteral("Přenos ze serveru nebyl dokončen do %1 s.")
                 .arg(secondsText(m_wholeMs)));
    });
    // The poll re-arms itself only while the request is unfinished, so it stops once onFinished
    // has run.
    connect(&m_cancelPoll, &ClockTimer::timeout, this, [this] {
        if (m_cancelled && m_cancelled()) {
            m_wasCancelled = true;
            fail(QStringLiteral("Stahování bylo zrušeno."));
        } else if (!m_finished) {
            m_cancelPoll.start(cancelPollMs);
        }
    });
}

HttpFetch::~HttpFetch()
{
    if (m_reply) {
        // Disconnecting first keeps abort's finished signal from reaching onFinished on an object
        // being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void HttpFetch::start()
{
    QNetworkRequest request(m_url);
    request.setRawHeader("Accept", "*/*");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    m_reply = m_network->get(request);
    // Headers mean the server has answered: the answer limit ends and the stall limit begins.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_answerTimer.stop();
        m_stallTimer.start(m_limits.stallMs);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpFetch::progress);
    connect(m_reply, &QNetworkReply::finished, this, &HttpFetch::onFinished);
    // The answer and whole limits both count from the start of the request.
    m_answerTimer.start(m_limits.answerMs);
    m_wholeTimer.start(m_wholeMs);
    if (m_cancelled)
        m_cancelPoll.start(cancelPollMs);
}

void HttpFetch::waitForFinished()
{
    if (m_finished)
        return;
    QEventLoop loop;
    connect(this, &HttpFetch::finished, &loop, &QEventLoop::quit);
    // After a normal finish, the fail below does nothing because m_finished is already set.
    loop.exec();
    // The loop also ends when the program quits meanwhile; what arrived so far is not the whole.
    fail(QStringLiteral("Přenos byl přerušen."));
}

void HttpFetch::onReadyRead()
{
    m_answerTimer.stop();
    m_stallTimer.start(m_limits.stallMs);
    take(m_reply->readAll());
}

void HttpFetch::take(const QByteArray &data)
{
    // After a failure, data still arriving before the abort completes is dropped.
    if (!m_error.isEmpty() || data.isEmpty())
        return;
    m_received += data.size();
    // The running total is checked before storing, so a chunk that crosses maxBytes is never kept.
    if (m_received > m_maxBytes) {
        fail(QStringLiteral("Odpověď serveru je větší než %1 bajtů.").arg(m_maxBytes));
        return;
    }
    if (!m_sink) {
        m_body += data;
        return;
    }
    if (m_sink->write(data) != data.size())
        fail(QStringLiteral("Nelze zapsat stahovaný soubor: %1").arg(m_sink->errorString()));
}

void HttpFetch::fail(const QString &text)
{
    // Only the first failure is recorded; once finished, the result no longer changes.
    if (m_finished || !m_error.isEmpty())
        return;
    m_error = text;
    if (m_reply && !m_reply->isFinished())
        m_reply->abort(); // emits finished, which ends the request
}

void HttpFetch::onFinished()
{
    m_answerTimer.stop();
    m_stallTimer.stop();
    m_wholeTimer.stop();
    m_cancelPoll.stop();
    // The last bytes are read only when nothing has failed yet.
    if (m_error.isEmpty())
        take(m_reply->readAll());
    if (m_error.isEmpty()) {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The HTTP status is checked first, so a 404 reports the server's code and phrase rather
        // than a generic network error.
        if (status >= 400) {
            const QString reason
                = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            m_error = QStringLiteral("Server vrátil chybu %1 %2 pro %3.")
                          .arg(status)
                          .arg(reason, m_url.toDisplayString());
        } else if (m_reply->error() != QNetworkReply::NoError) {
            m_error = QStringLiteral("Spojení se serverem %1 selhalo: %2")
                          .arg(m_url.host(), m_reply->errorString());
        }
    }
    // A failed request exposes no partial body.
    if (!m_error.isEmpty())
        m_body.clear();
    // deleteLater, because this runs inside the reply's own finished signal.
    m_reply->deleteLater();
    m_reply = nullptr;
    m_finished = true;
    emit finished();
}
