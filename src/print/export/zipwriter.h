#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Builds a ZIP container in memory with minizip: the package of the Office formats. Entries are
// deflated; the caller writes bytes() to the file in one atomic step.
class ZipWriter
{
public:
    explicit ZipWriter(const QDateTime &stamp = QDateTime::currentDateTime());
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Adds one entry; false when minizip refuses it.
    bool add(const QString &name, const QByteArray &data);
    // Finishes the container; false when minizip cannot. The bytes are complete only after it.
    bool finish();
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
    QDateTime m_stamp;
    void *m_zip = nullptr;

    friend struct ZipWriterIo;
};
