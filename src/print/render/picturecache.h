#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

struct ReportObject;

// The decoded pictures of picture objects, kept by their content: the picture's bytes, or the
// file a link names. A template model rebuilt after an edit may put a different picture at the
// address of an old object, so an object's address only finds the entry it saw last, and only
// while that entry still holds the very same bytes.
class PictureCache
{
public:
    // Links without a folder are looked for in this folder (the template's).
    void setFolder(const QString &folder);
    // The object's picture; a null image when it has none or it cannot be read.
    QImage picture(const ReportObject &object);

private:
    QImage decode(const ReportObject &object);

    struct Seen
    {
        QByteArray bytes; // shares the object's buffer, so equal buffers mean equal content
        QString link;
        QImage image;
    };
    QString m_folder;
    QHash<const ReportObject *, Seen> m_seen;
    QHash<QByteArray, QImage> m_byBytes;
    QHash<QString, QImage> m_byFile;
};
