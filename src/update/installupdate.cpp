#include "installupdate.h"

#include "downloadcheck.h"
#include "filereplace.h"
#include "fileversion.h"
#include "httpfetch.h"
#include "versionrequest.h"
#include "parsestring.h"
#include "platform.h"
#include "programfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <climits>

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
QString planFiles(const VersionAnswer &answer, const UpdateServer &server, const QString &runningName,
    QList<PlannedFile> &plan)
{
    if (server.publicKey.size() != 32)
        return QStringLiteral("Program nemá nastaven veřejný klíč pro ověření aktualizací, "
                              "aktualizaci nelze nainstalovat.");
    if (answer.program.nazev.isEmpty())
        return QStringLiteral("Odpověď serveru nenabízí program pro tento systém (%1).")
            .arg(currentSystemName());
    if (const QString refused = refusedPlainName(answer.program.nazev); !refused.isEmpty())
        return refused;
    if (const QString malformed
        = malformedCheck(answer.program.nazev, answer.program.sha256, answer.program.podpis);
        !malformed.isEmpty())
        return malformed;
    plan.append({ answer.program, programfiles::handOver(), true });

    for (const QString &name : parsestring(QLatin1Char(';'), answer.soubory)) {
        if (name.isEmpty())
            continue; // "a;;b" or an empty list names no file
        if (const QString refused = refusedFileName(name, runningName); !refused.isEmpty())
            return refused;
        const auto check = std::find_if(answer.kontroly.begin(), answer.kontroly.end(),
            [&](const VersionFile &file) { return file.nazev == name; });
        if (check == answer.kontroly.end())
            return QStringLiteral("Odpověď serveru neuvádí otisk a podpis souboru „%1“.").arg(name);
        if (const QString malformed = malformedCheck(name, check->sha256, check->podpis);
            !malformed.isEmpty())
            return malformed;
        plan.append({ *check, name, false });
    }
    return {};
}

// Downloads one file into memory while progress follows; returns its bytes or sets error.
QByteArray download(const UpdateServer &server, const QString &name,
    const DownloadProgress &progress, QString &error)
{
    HttpFetch fetch(server.fileUrl(name), server.limits, maxDownloadBytes);
    if (progress)
        QObject::connect(&fetch, &HttpFetch::progress, progress);
    fetch.start();
    fetch.waitForFinished();
    error = fetch.errorText();
    return fetch.body();
}

// Downloads one planned file, checks it and writes it into the program folder.
QString fetchFile(const PlannedFile &file, const VersionAnswer &answer, const UpdateServer &server,
    const QString &programFolder, const DownloadProgress &progress)
{
    QString error;
    const QByteArray bytes = download(server, file.remote.nazev, progress, error);
    if (!error.isEmpty())
        return error;
    error = checkDownload(
        file.remote.nazev, bytes, file.remote.sha256, file.remote.podpis, server.publicKey);
    if (!error.isEmpty())
        return error;
    const QString target = programFolder + file.localName;
    error = replaceWithBytes(bytes, target, file.executable);
    if (!error.isEmpty() || !file.executable)
        return error;
    // The signed executable carries its version: it must be the version the user accepted, or
    // the next check would offer it again.
    const QString downloadedVersion = fileversiontext(target);
    if (downloadedVersion != answer.verzelemmik) {
        QFile::remove(target);
        return QStringLiteral("Stažený program má verzi „%1“, server ale nabízí verzi „%2“.")
            .arg(downloadedVersion, answer.verzelemmik);
    }
    return {};
}

} // namespace

QString installUpdate(const VersionAnswer &answer, const UpdateServer &server,
    const QString &programFolder, const QString &executablePath,
    const DownloadProgress &progress)
{
    QList<PlannedFile> plan;
    if (const QString refused
        = planFiles(answer, server, QFileInfo(executablePath).fileName(), plan);
        !refused.isEmpty())
        return refused;

    if (const QString error
        = replaceWithCopy(executablePath, programFolder + programfiles::backup(), false);
        !error.isEmpty())
        return error;

    const QString handOverPath = programFolder + programfiles::handOver();
    for (const PlannedFile &file : std::as_const(plan)) {
        const QString error = fetchFile(file, answer, server, programFolder, progress);
        if (!error.isEmpty()) {
            // A new executable that will not be started must not linger beside the old one.
            QFile::remove(handOverPath);
            return error;
        }
    }

    if (progress)
        progress(0, 0);
    shellopen(programFolder + programfiles::handOver(), QString(), QString());
    return {};
}
