#pragma once

#include "versionanswer.h"
#include "updateserver.h"

#include <QString>

#include <functional>

// Follows a download: bytes received so far and the total (0 while the total is not known).
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

// The first run of an accepted update. Everything the answer names is checked before anything is
// downloaded (file names, digests, signatures, the public key); then the running executable is
// copied to "lemmik.bak", the new executable is downloaded, checked and written as "lemmika",
// each further file is downloaded, checked and written under its name, and "lemmika" is started.
// A file that fails its check never lands in the program folder. progress (may be empty) follows
// each download and is told (0, 0) at the end. Returns why the installation stopped, in Czech, or
// empty when "lemmika" was started and the window must close.
QString installUpdate(const VersionAnswer &answer, const UpdateServer &server,
    const QString &programFolder, const QString &executablePath,
    const DownloadProgress &progress = {});
