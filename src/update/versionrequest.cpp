#include "versionrequest.h"

#include "httpfetch.h"

#include <QEventLoop>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

// The version answer is a few lines; anything much larger is not an answer.
constexpr qint64 maxAnswerBytes = 1024 * 1024;

VersionFile readFileElement(const QXmlStreamAttributes &attributes)
{
    return { attributes.value(QLatin1String("nazev")).toString().trimmed(),
        attributes.value(QLatin1String("sha256")).toString().trimmed(),
        attributes.value(QLatin1String("podpis")).toString().trimmed() };
}

} // namespace

bool isOffered(const VersionAnswer &answer, const QString &runningVersion)
{
    return !answer.verzelemmik.isEmpty() && answer.verzelemmik != runningVersion;
}

QString currentSystemName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

QString noServerText()
{
    return QStringLiteral("Adresa serveru s aktualizacemi není nastavena.");
}

VersionAnswer readAnswer(const QByteArray &body)
{
    VersionAnswer answer;
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement()) {
        if (xml.hasError())
            answer.popis
                = QStringLiteral("Odpověď serveru není platné XML: %1").arg(xml.errorString());
        return answer;
    }
    // Only the direct children of the document element count; the first of each name wins.
    bool seenVersion = false, seenDescription = false, seenFiles = false;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("program")) {
            const VersionFile program = readFileElement(xml.attributes());
            if (xml.attributes().value(QLatin1String("system")) == currentSystemName()
                && answer.program.nazev.isEmpty())
                answer.program = program;
            xml.skipCurrentElement();
        } else if (name == QLatin1String("soubor")) {
            answer.kontroly.append(readFileElement(xml.attributes()));
            xml.skipCurrentElement();
        } else {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (name == QLatin1String("verze") && !seenVersion) {
                answer.verzelemmik = text.trimmed();
                seenVersion = true;
            } else if (name == QLatin1String("popis") && !seenDescription) {
                answer.popis = text;
                seenDescription = true;
            } else if (name == QLatin1String("soubory") && !seenFiles) {
                answer.soubory = text.trimmed();
                seenFiles = true;
            }
        }
    }
    if (xml.hasError()) {
        // A broken answer offers nothing; its reason replaces the description.
        answer = VersionAnswer();
        answer.popis = QStringLiteral("Odpověď serveru není platné XML: %1").arg(xml.errorString());
    }
    return answer;
}

VersionRequest::VersionRequest(const UpdateServer &server, QObject *parent)
    : QObject(parent)
    , m_server(server)
{ }

void VersionRequest::start()
{
    if (m_server.baseUrl.isEmpty()) {
        m_answer.popis = noServerText();
        QTimer::singleShot(0, this, &VersionRequest::finish);
        return;
    }
    if (m_server.connected && !m_server.connected()) {
        QTimer::singleShot(0, this, &VersionRequest::finish);
        return;
    }
    m_fetch = new HttpFetch(m_server.answerUrl(), m_server.limits, maxAnswerBytes, this);
    connect(m_fetch, &HttpFetch::finished, this, [this] {
        if (m_fetch->succeeded())
            m_answer = readAnswer(m_fetch->body());
        else
            m_answer.popis = m_fetch->errorText();
        finish();
    });
    m_fetch->start();
}

void VersionRequest::finish()
{
    m_finished = true;
    emit finished();
}

VersionAnswer fetchVersionAnswer(const UpdateServer &server)
{
    VersionRequest request(server);
    QEventLoop loop;
    QObject::connect(&request, &VersionRequest::finished, &loop, &QEventLoop::quit);
    request.start();
    if (!request.isFinished())
        loop.exec();
    return request.answer();
}
