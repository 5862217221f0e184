#include "stagedfiles.h"

#include "exportfiles.h"
#include "writefailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// A hidden name beside target that no file has: ".labels-1.png.k3x9q2".
QString freeNameBeside(const QString &target)
{
    const QFileInfo info(target);
    for (;;) {
        const QString name = info.dir().filePath(QStringLiteral(".%1.%2").arg(info.fileName(),
            QString::number(QRandomGenerator::global()->generate64() % 2176782336ULL, 36)));
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

QString cannotPlace(const std::error_code &error)
{
    return QCoreApplication::translate("Export", "soubor nelze přejmenovat na konečné jméno")
        + QStringLiteral(" (") + QString::fromLocal8Bit(error.message()) + QLatin1Char(')');
}

} // namespace

StagedFiles::~StagedFiles()
{
    for (const Staged &staged : std::as_const(m_staged))
        QFile::remove(staged.file);
}

QString StagedFiles::create(const QString &target)
{
    // Created as a plain new file, so that the system gives it the user's usual mode; opened
    // only if no file has the name yet, so nothing else is ever overwritten here.
    QString name;
    QFile file;
    do {
        name = freeNameBeside(target);
        file.setFileName(name);
    } while (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && QFileInfo::exists(name));
    if (!file.isOpen())
        throw ExportFiles::writeError(target, writeFailureReason(file));
    file.close();
    if (const QFileInfo earlier(target); earlier.exists() && !earlier.isDir())
        QFile::setPermissions(name, earlier.permissions());
    const QMutexLocker lock(&m_mutex);
    m_staged.append({ target, name });
    return name;
}

QString StagedFiles::reserve(const QString &target)
{
    return create(target);
}

void StagedFiles::write(const QString &target, const QByteArray &bytes)
{
    QFile file(create(target));
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, bytes) || !file.flush())
        throw ExportFiles::writeError(target, writeFailureReason(file));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw ExportFiles::writeError(target, writeFailureReason(file));
}

QStringList StagedFiles::commit()
{
    const QMutexLocker lock(&m_mutex);
    struct Placed
    {
        QString target;
        QString earlier; // where the earlier file is kept until all are placed; empty for none
    };
    QList<Placed> placed;
    const auto putBack = [&placed] {
        for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
            const std::filesystem::path target = nativePath(it->target);
            std::error_code ignored;
            if (it->earlier.isEmpty()) {
                std::filesystem::remove(target, ignored);
                continue;
            }
            // A second name of the very file that still stands in place is simply dropped.
            const std::filesystem::path earlier = nativePath(it->earlier);
            if (std::filesystem::equivalent(target, earlier, ignored))
                std::filesystem::remove(earlier, ignored);
            else
                std::filesystem::rename(earlier, target, ignored);
        }
    };
    for (const Staged &staged : std::as_const(m_staged)) {
        std::error_code error;
        Placed place { staged.target, {} };
        // The earlier file keeps a second name while the new one takes its place: the name never
        // stands empty, and the earlier file can come back should a later file of the set fail.
        // Where a second name is not possible (some shared folders), it is moved aside instead;
        // a folder of the name is never moved: the file cannot take its place.
        const QFileInfo earlier(staged.target);
        if (earlier.exists() || earlier.isSymLink()) {
            place.earlier = freeNameBeside(staged.target);
            std::filesystem::create_hard_link(
                nativePath(staged.target), nativePath(place.earlier), error);
            if (error && earlier.isDir()) {
                place.earlier.clear();
                error.clear();
            } else if (error) {
                error.clear();
                std::filesystem::rename(
                    nativePath(staged.target), nativePath(place.earlier), error);
            }
            if (error) {
                putBack();
                throw ExportFiles::writeError(staged.target, cannotPlace(error));
            }
        }
        std::filesystem::rename(nativePath(staged.file), nativePath(staged.target), error);
        if (error) {
            if (!place.earlier.isEmpty())
                placed.append(place); // brings the earlier file back under its name
            putBack();
            throw ExportFiles::writeError(staged.target, cannotPlace(error));
        }
        placed.append(place);
    }
    QStringList targets;
    for (const Placed &place : std::as_const(placed)) {
        if (!place.earlier.isEmpty())
            QFile::remove(place.earlier);
        targets.append(place.target);
    }
    m_staged.clear();
    return targets;
}
