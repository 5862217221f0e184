/*
 * Gives paths inside a temporary directory kept for one test, and reads or writes its files as raw
 * bytes.
 */
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ProgramFolder::ProgramFolder() = default;

QString ProgramFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString ProgramFolder::file(const QString &name) const
{
    return path() + name;
}

// If the file cannot be opened, nothing is written but the path is still returned; read() then
// gives an empty array.
QString ProgramFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString target = file(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes);
    return target;
}

QByteArray ProgramFolder::read(const QString &name) const
{
    QFile in(file(name));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}
