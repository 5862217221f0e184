#pragma once

#include "tnovaverze.h"
#include "updateserver.h"

#include <QString>

class QProgressBar;

// The first run of an accepted update. Everything the answer names is checked before anything is
// downloaded (file names, digests, signatures, the public key); then the running executable is
// copied to "lemmik.bak", the new executable is downloaded, checked and written as "lemmika",
// each further file is downloaded, checked and written under its name, and "lemmika" is started.
// A file that fails its check never lands in the program folder. pb1 (may be null) follows each
// download and is set back to 0 at the end. Returns why the installation stopped, in Czech, or
// empty when "lemmika" was started and the window must close.
QString installUpdate(const Tnovaverze &answer, const UpdateServer &server,
    const QString &programFolder, const QString &executablePath, QProgressBar *pb1);
