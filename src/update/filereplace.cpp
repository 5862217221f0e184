#include "filereplace.h"

#include "copyfileblocks.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions executablePermissions = QFileDevice::ReadOwner
    | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

QString writeFailed(const QString &target, const QString &reason)
{
    return QStringLiteral("Nelze zapsat soubor %1: %2").arg(target, reason);
}

QString commit(QSaveFile &out, bool executable)
{
    if (executable && !out.setPermissions(executablePermissions)) {
        out.cancelWriting();
        return writeFailed(out.fileName(), out.errorString());
    }
    if (!out.commit())
        return writeFailed(out.fileName(), out.errorString());
    return {};
}

} // namespace

QString replaceWithCopy(const QString &source, const QString &target, bool executable)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Nelze otevřít soubor %1: %2").arg(source, in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return writeFailed(target, out.errorString());
    QByteArray block(copyBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(block.data(), block.size());
        if (read < 0) {
            out.cancelWriting();
            return QStringLiteral("Nelze číst ze souboru %1: %2").arg(source, in.errorString());
        }
        if (read == 0)
            break;
        if (out.write(block.constData(), read) != read) {
            out.cancelWriting();
            return writeFailed(target, out.errorString());
        }
        QCoreApplication::processEvents();
    }
    return commit(out, executable);
}

QString replaceWithBytes(const QByteArray &bytes, const QString &target, bool executable)
{
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return writeFailed(target, out.errorString());
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return writeFailed(target, out.errorString());
    }
    return commit(out, executable);
}
