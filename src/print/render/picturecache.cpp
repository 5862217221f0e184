/*
 * Gives the decoded image for a picture object. It checks three caches: one by object address,
 * checked against the object's current bytes and link, one by embedded bytes, and one by resolved
 * file path. A full map is cleared at once rather than trimmed. Changing the folder clears the
 * object and file maps, since relative links then resolve to other files.
 */
#include "picturecache.h"

#include "report.h"

#include <QDir>
#include <QFileInfo>

namespace {
// A designer that rebuilds its model after every edit would otherwise keep every picture it saw.
constexpr qsizetype keptObjects = 1024;
constexpr qsizetype keptPictures = 64;
}

void PictureCache::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_seen.clear();
    m_byFile.clear();
}

QImage PictureCache::picture(const ReportObject &o)
{
    const auto seen = m_seen.constFind(&o);
    // A hit needs the same object address still holding the same shared byte data and link; a
    // changed object at a reused address is decoded again.
    if (seen != m_seen.constEnd() && seen->bytes.isSharedWith(o.imageData)
        && seen->link == o.fileLink)
        return seen->image;
    if (m_seen.size() >= keptObjects)
        m_seen.clear();
    const QImage image = decode(o);
    m_seen.insert(&o, { o.imageData, o.fileLink, image });
    return image;
}

QImage PictureCache::decode(const ReportObject &o)
{
    if (!o.imageData.isEmpty()) {
        const auto hit = m_byBytes.constFind(o.imageData);
        if (hit != m_byBytes.constEnd())
            return *hit;
        // Failed loads give a null image, which is cached like any other.
        if (m_byBytes.size() >= keptPictures)
            m_byBytes.clear();
        QImage image;
        image.loadFromData(o.imageData);
        return *m_byBytes.insert(o.imageData, image);
    }
    if (o.fileLink.isEmpty())
        return {};
    // A link without a folder is looked for beside the template.
    QString path = o.fileLink;
    // Backslash separators are turned into forward slashes before the path is resolved.
    path.replace(u'\\', u'/');
    QFileInfo info(path);
    if (info.isRelative() && !m_folder.isEmpty())
        info = QFileInfo(QDir(m_folder), path);
    const QString file = info.filePath();
    const auto hit = m_byFile.constFind(file);
    if (hit != m_byFile.constEnd())
        return *hit;
    if (m_byFile.size() >= keptPictures)
        m_byFile.clear();
    // A missing or unreadable file gives a null QImage, also cached under its path.
    return *m_byFile.insert(file, QImage(file));
}
