#include "ondemandupdate.h"

#include "dialogs.h"
#include "fileversion.h"
#include "installupdate.h"
#include "lexicon.h"
#include "versionrequest.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// Shows the busy cursor for as long as the program waits on the server.
class BusyCursor
{
public:
    BusyCursor()
        : m_shown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
    ~BusyCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_shown;
};

// The window keeps handling events while it waits, so a second click must not start a second check.
bool checkRunning = false;

} // namespace

OnDemandOutcome checkForUpdateOnDemand(Dialogs &dialogs, const Lexicon &lexicon,
    const UpdateServer &server, const QString &programFolder, const QString &executablePath,
    const DownloadProgress &progress)
{
    if (checkRunning)
        return OnDemandOutcome::Busy;
    checkRunning = true;
    struct Reset
    {
        ~Reset() { checkRunning = false; }
    } reset;

    const QString runningVersion = fileversiontext(executablePath);
    VersionAnswer answer;
    {
        BusyCursor busy;
        answer = fetchVersionAnswer(server);
    }

    if (answer.verzelemmik.isEmpty()) {
        dialogs.message(lexicon.getItem(Lexicon::Warning),
            lexicon.getItem(Lexicon::UpdateCheckFailed) + QStringLiteral(" - ") + answer.popis,
            Dialogs::Icon::Warning);
        return OnDemandOutcome::CheckFailed;
    }
    if (answer.verzelemmik == runningVersion) {
        dialogs.message(lexicon.getItem(Lexicon::Information), lexicon.getItem(Lexicon::UpToDate),
            Dialogs::Icon::Information);
        return OnDemandOutcome::UpToDate;
    }
    const QString offer = QStringLiteral("%1 %2: \"%3\" %4")
                              .arg(lexicon.getItem(Lexicon::UpdateFound), answer.verzelemmik,
                                  answer.popis, lexicon.getItem(Lexicon::UpdateInstallQuestion));
    if (!dialogs.question(lexicon.getItem(Lexicon::Question), offer, Dialogs::Icon::Question, true))
        return OnDemandOutcome::Declined;

    QString error;
    {
        BusyCursor busy;
        error = installUpdate(answer, server, programFolder, executablePath, progress);
    }
    if (!error.isEmpty()) {
        dialogs.message(lexicon.getItem(Lexicon::Error), error, Dialogs::Icon::Error);
        return OnDemandOutcome::InstallFailed;
    }
    return OnDemandOutcome::Installed;
}
