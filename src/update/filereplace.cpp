/*
 * Replaces files of the program folder whole or not at all. replaceWithCopy streams the source
 * through a QSaveFile, whose temporary file becomes the target only on commit. moveIntoPlace
 * renames an already finished file over the target in one step. Every failure comes back as a
 * failed Outcome with a Czech reason.
 */
#include "filereplace.h"

#include "copyfileblocks.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace {

Outcome writeFailed(const QString &target, const QString &reason)
{
    return Outcome::failed(QStringLiteral("Nelze zapsat soubor %1: %2").arg(target, reason));
}

} // namespace

QFileDevice::Permissions updateFilePermissions(bool executable)
{
    // Owner may read and write, group and others only read; executable adds execute for all three.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (executable)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return permissions;
}

Outcome replaceWithCopy(const QString &source, const QString &target, bool executable)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Outcome::failed(
            QStringLiteral("Nelze otevřít soubor %1: %2").arg(source, in.errorString()));
    // QSaveFile writes to a temporary file beside target; the target is untouched until commit.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return writeFailed(target, out.errorString());
    QByteArray block(copyBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(block.data(), block.size());
        if (read < 0) {
            // cancelWriting makes the later commit a no-op, so the temporary file is discarded and
            // the old target stays.
            out.cancelWriting();
            return Outcome::failed(
                QStringLiteral("Nelze číst ze souboru %1: %2").arg(source, in.errorString()));
        }
        // A read of zero bytes means the end of the source.
        if (read == 0)
            break;
        if (out.write(block.constData(), read) != read) {
            out.cancelWriting();
            return writeFailed(target, out.errorString());
        }
        // Runs between blocks so a large copy does not freeze the window.
        QCoreApplication::processEvents();
    }
    // Permissions go on the temporary file, so the target appears already executable once
    // committed.
    if (executable && !out.setPermissions(updateFilePermissions(true))) {
        out.cancelWriting();
        return writeFailed(target, out.errorString());
    }
    if (!out.commit())
        return writeFailed(target, out.errorString());
    return Outcome::done();
}

Outcome moveIntoPlace(const QString &source, const QString &target)
{
    // Qt renames only onto a free name; the standard library's rename replaces the target in one
    // step on every system (rename on POSIX, MoveFileEx with replacing on Windows).
    std::error_code error;
    // Paths go over as UTF-16 so names with non-ASCII characters reach the filesystem intact.
    std::filesystem::rename(std::filesystem::path(source.toStdU16String()),
        std::filesystem::path(target.toStdU16String()), error);
    if (error)
        return writeFailed(target, QString::fromLocal8Bit(error.message()));
    return Outcome::done();
}
