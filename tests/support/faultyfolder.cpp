/*
 * Makes folders on which writing fails through real mounts. smallDisk mounts a tmpfs of the given
 * size on a new temporary folder, and readOnly bind-mounts an existing folder over itself, then
 * remounts that read-only. Both go through mount(), which sets m_mounted and, on failure,
 * m_whyNot. The destructor unmounts whatever is still mounted and removes a folder that smallDisk
 * made. The move constructor clears both in the source, so only one object does this.
 */
#include "faultyfolder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Empty on success. Otherwise it returns a fixed text when mount has not finished after ten
// seconds, or mount's trimmed standard error after a crash or a non-zero exit.
QString runMount(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("mount"), arguments);
    if (!process.waitForFinished(10000))
        return QStringLiteral("mount did not run");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return {};
}

} // namespace

FaultyFolder FaultyFolder::smallDisk(int kibibytes)
{
    FaultyFolder folder;
    folder.m_ownFolder = QDir::temp().filePath(
        QStringLiteral("lemmik-disk-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QDir().mkpath(folder.m_ownFolder);
    folder.m_path = folder.m_ownFolder;
    folder.mount({ QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
        QStringLiteral("size=%1k").arg(kibibytes), QStringLiteral("tmpfs"), folder.m_path });
    return folder;
}

FaultyFolder FaultyFolder::readOnly(const QString &existing)
{
    FaultyFolder folder;
    folder.m_path = QDir(existing).absolutePath();
    // The read-only remount needs the bind mount in place first. If the remount fails, the bind is
    // undone, so available() reports false and whyNot() gives mount's error.
    if (folder.mount({ QStringLiteral("--bind"), folder.m_path, folder.m_path })) {
        const QString error
            = runMount({ QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), folder.m_path });
        if (!error.isEmpty()) {
            folder.m_whyNot = error;
            QProcess::execute(QStringLiteral("umount"), { folder.m_path });
            folder.m_mounted = false;
        }
    }
    return folder;
}

bool FaultyFolder::mount(const QStringList &arguments)
{
    const QString error = runMount(arguments);
    m_mounted = error.isEmpty();
    if (!m_mounted)
        m_whyNot = QStringLiteral("cannot mount a test folder (needs root): ") + error;
    return m_mounted;
}

FaultyFolder::FaultyFolder(FaultyFolder &&other) noexcept
    : m_path(std::move(other.m_path))
    , m_ownFolder(std::move(other.m_ownFolder))
    , m_mounted(other.m_mounted)
    , m_whyNot(std::move(other.m_whyNot))
{
    other.m_mounted = false;
    other.m_ownFolder.clear();
}

FaultyFolder::~FaultyFolder()
{
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), m_path });
    if (!m_ownFolder.isEmpty())
        QDir(m_ownFolder).removeRecursively();
}

QString FaultyFolder::path() const
{
    return m_path + QLatin1Char('/');
}
