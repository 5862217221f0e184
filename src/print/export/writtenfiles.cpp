/*
 * Removes every recorded path on destruction unless keep() was called first.
 */
#include "writtenfiles.h"

#include <QFile>

WrittenFiles::~WrittenFiles()
{
    if (m_kept)
        return;
    for (const QString &path : std::as_const(m_paths))
        QFile::remove(path);
}

QStringList WrittenFiles::keep()
{
    m_kept = true;
    return m_paths;
}
