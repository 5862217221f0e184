/*
 * Runs the start-up version check: startIfEnabled creates an UpdateCheck under parent and starts
 * it; start issues a VersionRequest, and when that finishes, showversion stores the answer in
 * newver, releases the request and emits titleReady with the title that versionTitle builds.
 */
#include "updatecheck.h"

#include "lexicon.h"
#include "versionrequest.h"

UpdateCheck::UpdateCheck(const UpdateServer &server, const QString &runningVersion,
    const Lexicon &lexicon, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_runningVersion(runningVersion)
    , m_lexicon(lexicon)
{ }

UpdateCheck *UpdateCheck::startIfEnabled(bool noveverzechb, const UpdateServer &server,
    const QString &runningVersion, const Lexicon &lexicon, QObject *parent)
{
    // Without a server address there is nothing to ask and the title stays as start-up set it.
    if (!noveverzechb || server.baseUrl.isEmpty())
        return nullptr;
    auto *check = new UpdateCheck(server, runningVersion, lexicon, parent);
    check->start();
    return check;
}

void UpdateCheck::start()
{
    m_request = new VersionRequest(m_server, this);
    connect(m_request, &VersionRequest::finished, this, &UpdateCheck::showversion);
    m_request->start();
}

void UpdateCheck::showversion()
{
    newver = m_request->answer();
    // deleteLater, because this slot runs from the request's own finished signal.
    m_request->deleteLater();
    m_request = nullptr;
    emit titleReady(versionTitle(m_lexicon, m_runningVersion, newver));
}

QString versionTitle(
    const Lexicon &lexicon, const QString &runningVersion, const VersionAnswer &answer)
{
    QString title
        = QStringLiteral("%1 [%2]").arg(lexicon.getItem(Lexicon::ProgramName), runningVersion);
    // isOffered compares as text, so an older offered version is named in the title too.
    if (isOffered(answer, runningVersion))
        title += QStringLiteral(", %1: %2")
                     .arg(lexicon.getItem(Lexicon::UpdateExists), answer.verzelemmik);
    return title;
}
