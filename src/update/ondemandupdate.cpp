/*
 * Runs the on-demand update check: it fetches the server's version answer behind a busy cursor,
 * compares it with the running executable's version, and either reports the result through dialogs
 * or, after the user agrees, passes the answer to installUpdate. Waiting keeps the event loop
 * running, so a file-local flag refuses a second, overlapping check, and a scope guard clears that
 * flag on every return. The busy cursor is shown only while the server is asked and while the
 * installation runs, never while a dialog is open.
 */
#include "ondemandupdate.h"

#include "dialogs.h"
#include "fileversion.h"
#include "installupdate.h"
#include "lexicon.h"
#include "versionorder.h"
#include "versionrequest.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// Shows the busy cursor for as long as the program waits on the server.
class BusyCursor
{
public:
    // m_shown is false when the application object is not a QGuiApplication, so no cursor is set;
    // the destructor then restores nothing, which keeps the override-cursor stack balanced.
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
    // A copy would restore the cursor a second time when it is destroyed, popping an override it
    // never pushed.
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
    const DownloadProgress &progress, const std::function<bool()> &cancelled)
{
    if (checkRunning)
        return OnDemandOutcome::Busy;
    checkRunning = true;
    // Reset's destructor runs on every return below, so the flag cannot stay set after the check
    // ends.
    struct Reset
    {
        ~Reset() { checkRunning = false; }
    } reset;

    const QString runningVersion = fileversiontext(executablePath);
    VersionAnswer answer;
    {
        // The inner scope ends the busy cursor before any of the dialogs below opens.
        BusyCursor busy;
        answer = fetchVersionAnswer(server);
    }

    // An empty version means the check failed or could not be made; popis holds the reason,
    // possibly empty, after " - ".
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
    // Without a 32-byte Ed25519 key, signatures cannot be checked, so the version is announced but
    // not offered for installation.
    if (server.publicKey.size() != 32) {
        dialogs.message(lexicon.getItem(Lexicon::Information),
            QStringLiteral("%1 %2: \"%3\" Tato verze programu nemá klíč k ověření aktualizací, "
                           "a proto je neumí nainstalovat. Novou verzi nainstalujte ručně.")
                .arg(lexicon.getItem(Lexicon::UpdateFound), answer.verzelemmik, answer.popis),
            Dialogs::Icon::Information);
        return OnDemandOutcome::CannotInstall;
    }
    // Going back to an older version is asked in words that say so; No is the default.
    const bool older = isOlderVersion(answer.verzelemmik, runningVersion);
    const QString offer = older
        ? QStringLiteral("Server nabízí starší verzi %1, než je používaná verze %2: \"%3\" "
                         "Přejete si opravdu nahradit verzi %2 starší verzí %1 ?")
              .arg(answer.verzelemmik, runningVersion, answer.popis)
        : QStringLiteral("%1 %2: \"%3\" %4")
              .arg(lexicon.getItem(Lexicon::UpdateFound), answer.verzelemmik, answer.popis,
                  lexicon.getItem(Lexicon::UpdateInstallQuestion));
    if (!dialogs.question(
            lexicon.getItem(Lexicon::Question), offer, Dialogs::Icon::Question, !older))
        return OnDemandOutcome::Declined;

    // older becomes olderConfirmed; without it installUpdate refuses an older version even after
    // Yes.
    const InstallOptions options { progress, cancelled, older };
    const Outcome installed = [&] {
        BusyCursor busy;
        return installUpdate(answer, server, programFolder, executablePath, options);
    }();
    if (installed)
        return OnDemandOutcome::Installed;
    // A failed installation counts as cancelled when cancelled() answers true afterwards, and then
    // no error dialog is shown.
    if (cancelled && cancelled())
        return OnDemandOutcome::Cancelled;
    dialogs.message(lexicon.getItem(Lexicon::Error), installed.reason(), Dialogs::Icon::Error);
    return OnDemandOutcome::InstallFailed;
}
