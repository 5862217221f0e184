#include "versionrequest.h"

#include "httpfetch.h"

#include <QEventLoop>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

// The version answer is a few lines; anything much larger is not an answer.
constexpr qint64 maxAnswerBytes = 1024 * 1024;
// The answer is a document element with flat children, whose texts may carry a little markup.
// Deeper nesting is no answer of ours and is refused before it costs anything.
constexpr int maxAnswerDepth = 32;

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
    // The texts of verze, popis and soubory include the text of any elements inside them; which
    // of the three is being gathered, if any.
    enum class Field { None, Version, Description, Files };
    Field gathering = Field::None;
    QString text;
    bool seenVersion = false, seenDescription = false, seenFiles = false;
    // Elements open at the reader's position: 1 inside the document element, 2 inside one of its
    // children. Only the document element's direct children count; the first of each name wins.
    int depth = 0;
    bool rootClosed = false;
    while (!rootClosed && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxAnswerDepth) {
                answer = VersionAnswer();
                answer.popis = QStringLiteral("Odpověď serveru má prvky vnořené do více než %1 "
                                              "úrovní.")
                                   .arg(maxAnswerDepth);
                return answer;
            }
            if (depth != 2)
                break;
            if (xml.name() == QLatin1String("program")) {
                const VersionFile program = readFileElement(xml.attributes());
                if (xml.attributes().value(QLatin1String("system")) == currentSystemName()
                    && answer.program.nazev.isEmpty())
                    answer.program = program;
            } else if (xml.name() == QLatin1String("soubor")) {
                answer.kontroly.append(readFileElement(xml.attributes()));
            } else if (xml.name() == QLatin1String("verze") && !seenVersion) {
                gathering = Field::Version;
                seenVersion = true;
            } else if (xml.name() == QLatin1String("popis") && !seenDescription) {
                gathering = Field::Description;
                seenDescription = true;
            } else if (xml.name() == QLatin1String("soubory") && !seenFiles) {
                gathering = Field::Files;
                seenFiles = true;
            }
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (gathering != Field::None)
                text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2 && gathering != Field::None) {
                if (gathering == Field::Version)
                    answer.verzelemmik = text.trimmed();
                else if (gathering == Field::Description)
                    answer.popis = text;
                else
                    answer.soubory = text.trimmed();
                gathering = Field::None;
                text.clear();
            }
            rootClosed = --depth == 0;
            break;
        default:
            break;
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
    m_fetch = new HttpFetch(
        m_server.answerUrl(), m_server.limits, m_server.limits.checkMs, maxAnswerBytes, this);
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
