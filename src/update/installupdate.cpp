#include "installupdate.h"

#include "downloadcheck.h"
#include "filereplace.h"
#include "fileversion.h"
#include "httpfetch.h"
#include "parsestring.h"
#include "platform.h"
#include "programfiles.h"
#include "versionorder.h"
#include "versionrequest.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

namespace {

// No file of an update comes near this size; a larger one is not ours.
constexpr qint64 maxDownloadBytes = 512LL * 1024 * 1024;

struct PlannedFile
{
    VersionFile remote;
    QString localName;
    bool executable = false;
};

// The list of files to fetch, or why the answer cannot be installed.
Outcome planFiles(const VersionAnswer &answer, const UpdateServer &server,
    const QString &runningName, QList<PlannedFile> &plan)
{
    if (server.publicKey.size() != 32)
        return Outcome::failed(
            QStringLiteral("Program nemá nastaven veřejný klíč pro ověření aktualizací, "
                           "aktualizaci nelze nainstalovat."));
    if (answer.program.nazev.isEmpty())
        return Outcome::failed(
            QStringLiteral("Odpověď serveru nenabízí program pro tento systém (%1).")
                .arg(currentSystemName()));
    if (const Outcome plain = checkPlainName(answer.program.nazev); !plain)
        return plain;
    if (const Outcome malformed = malformedCheck(answer.program); !malformed)
        return malformed;
    plan.append({ answer.program, programfiles::handOver(), true });

    for (const QString &name : parsestring(QLatin1Char(';'), answer.soubory)) {
        if (name.isEmpty())
            continue; // "a;;b" or an empty list names no file
        if (const Outcome allowed = checkFurtherFileName(name, runningName); !allowed)
            return allowed;
        const auto check = std::find_if(answer.kontroly.begin(), answer.kontroly.end(),
            [&](const VersionFile &file) { return file.nazev == name; });
        if (check == answer.kontroly.end())
            return Outcome::failed(
                QStringLiteral("Odpověď serveru neuvádí otisk a podpis souboru „%1“.").arg(name));
        if (const Outcome malformed = malformedCheck(*check); !malformed)
            return malformed;
        plan.append({ *check, name, false });
    }
    return Outcome::done();
}

// Downloads one planned file into a temporary file beside its target, checks it there and renames
// it into place. A file that fails goes with its temporary file.
Outcome fetchFile(const PlannedFile &file, const VersionAnswer &answer, const UpdateServer &server,
    const QString &programFolder, const InstallOptions &options)
{
    QTemporaryFile part(programFolder + programfiles::partialDownloadTemplate());
    if (!part.open())
        return Outcome::failed(QStringLiteral("Nelze vytvořit soubor ve složce %1: %2")
                                   .arg(programFolder, part.errorString()));
    // Asking for the name gives the file one at once (Qt may otherwise keep it unnamed until
    // then), so a download in progress is the same visible file on every system; one that a
    // crash left behind is removed at the next start.
    const QString partPath = part.fileName();
    {
        HttpFetch fetch(server.fileUrl(file.remote.nazev), server.limits, server.limits.downloadMs,
            maxDownloadBytes);
        fetch.setSink(&part);
        if (options.progress)
            QObject::connect(&fetch, &HttpFetch::progress, options.progress);
        if (options.cancelled)
            fetch.setCancelCheck(options.cancelled);
        fetch.start();
        fetch.waitForFinished();
        if (!fetch.succeeded())
            return Outcome::failed(fetch.errorText());
    }
    // Closed, the file stays on disk until part goes, and can be renamed on every system.
    if (!part.flush())
        return Outcome::failed(
            QStringLiteral("Nelze zapsat soubor %1: %2").arg(partPath, part.errorString()));
    part.close();

    if (const Outcome checked
        = checkDownload(partPath, file.localName, file.remote, server.publicKey);
        !checked)
        return checked;
    if (!QFile::setPermissions(partPath, updateFilePermissions(file.executable)))
        return Outcome::failed(
            QStringLiteral("Nelze nastavit oprávnění souboru %1.").arg(partPath));
    if (file.executable) {
        // The signed executable carries its version: it must be the version the user accepted,
        // or the next check would offer it again.
        const QString downloadedVersion = fileversiontext(partPath);
        if (downloadedVersion != answer.verzelemmik)
            return Outcome::failed(
                QStringLiteral("Stažený program má verzi „%1“, server ale nabízí verzi „%2“.")
                    .arg(downloadedVersion, answer.verzelemmik));
    }
    const Outcome placed = moveIntoPlace(partPath, programFolder + file.localName);
    if (placed)
        part.setAutoRemove(false);
    return placed;
}

} // namespace

Outcome installUpdate(const VersionAnswer &answer, const UpdateServer &server,
    const QString &programFolder, const QString &executablePath, const InstallOptions &options)
{
    QList<PlannedFile> plan;
    if (const Outcome planned
        = planFiles(answer, server, QFileInfo(executablePath).fileName(), plan);
        !planned)
        return planned;
    const QString runningVersion = fileversiontext(executablePath);
    if (!options.olderConfirmed && isOlderVersion(answer.verzelemmik, runningVersion))
        return Outcome::failed(QStringLiteral("Server nabízí starší verzi %1, než je používaná "
                                              "verze %2; bez potvrzení ji nelze nainstalovat.")
                                   .arg(answer.verzelemmik, runningVersion));

    if (const Outcome backedUp
        = replaceWithCopy(executablePath, programFolder + programfiles::backup(), false);
        !backedUp)
        return backedUp;

    const QString handOverPath = programFolder + programfiles::handOver();
    for (const PlannedFile &file : std::as_const(plan)) {
        const Outcome fetched = fetchFile(file, answer, server, programFolder, options);
        if (!fetched) {
            // A new executable that will not be started must not linger beside the old one.
            QFile::remove(handOverPath);
            // A cancelled installation leaves no half-full bar behind.
            if (options.progress && options.cancelled && options.cancelled())
                options.progress(0, 0);
            return fetched;
        }
    }

    if (options.progress)
        options.progress(0, 0);
    shellopen(handOverPath, QString(), QString());
    return Outcome::done();
}
