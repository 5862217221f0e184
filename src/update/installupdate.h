#pragma once

#include "outcome.h"
#include "updateserver.h"
#include "versionanswer.h"

#include <QString>

#include <functional>

// Follows a download: bytes received so far and the total (0 while the total is not known).
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

// What the window adds to an installation.
struct InstallOptions
{
    // Follows each download; told (0, 0) when the downloads end. May be empty.
    DownloadProgress progress;
    // Asked while a download runs; once it answers true the installation stops as cancelled.
    // May be empty.
    std::function<bool()> cancelled;
    // The user has agreed, in a question that says so, to replace the running version with an
    // older one. Without it an older version is refused.
    bool olderConfirmed = false;
};

// The first run of an accepted update. Everything the answer names is checked before anything is
// downloaded (file names, digests, signatures, the public key, the order of the versions); then
// the running executable is copied to "lemmik.bak", the new executable is downloaded, checked and
// put in place as "lemmika", each further file is downloaded, checked and put in place under its
// name, and "lemmika" is started. Each download streams into a temporary file beside its target
// and is checked there, so a file that fails its check never lands in the program folder.
// Succeeds when "lemmika" was started and the window must close; otherwise the reason is in
// Czech.
Outcome installUpdate(const VersionAnswer &answer, const UpdateServer &server,
    const QString &programFolder, const QString &executablePath,
    const InstallOptions &options = {});
