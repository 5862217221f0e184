#pragma once

#include "installupdate.h"
#include "updateserver.h"

#include <QString>

class Dialogs;
class Lexicon;

// How an on-demand check ended.
enum class OnDemandOutcome {
    CheckFailed, // the warning with the reason was shown
    UpToDate, // the running version is the offered one
    Declined, // an update was offered and the user said No
    InstallFailed, // the user said Yes; the reason was shown under "chyba", the program runs on
    Installed, // the new executable was started: the window must close now
    Busy, // a check was already running; nothing was done
    CannotInstall, // an update exists, but this build has no key to check it: the user was told
    Cancelled, // the user cancelled the downloads; nothing was shown, the program runs on
};

// The on-demand check of the info tab's button "ověřit aktualizaci": asks the update server
// while the window stays responsive (busy cursor), shows one of the three outcomes through
// dialogs, and after Yes installs the offered version with progress following the downloads.
// An older version than the running one is offered in a question that says so and names both.
// A build without the key to check updates tells of the new version but does not offer to
// install it. While the downloads run, cancelled (may be empty) is asked now and then; once it
// answers true the installation stops. programFolder ends with "/"; executablePath is the
// running executable.
OnDemandOutcome checkForUpdateOnDemand(Dialogs &dialogs, const Lexicon &lexicon,
    const UpdateServer &server, const QString &programFolder, const QString &executablePath,
    const DownloadProgress &progress = {}, const std::function<bool()> &cancelled = {});
