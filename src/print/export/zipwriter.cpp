/*
 * Builds a zip archive in memory with minizip. The constructor hands minizip I/O callbacks that
 * read and write the writer's own byte array at a current position. add() appends one deflated
 * entry stamped with the writer's date and time, and finish() writes the archive's end. When
 * opening fails or finish() has run, m_zip is null, and add() and finish() then return false.
 */
#include "zipwriter.h"

#include <cstring>
#include <zip.h>

// minizip writes through these functions into the writer's byte array: it seeks back to fill in
// sizes after each entry, so the array is written like a file.
struct ZipWriterIo
{
    // Returns opaque, the writer itself, which minizip then passes as the stream to every other
    // callback.
    static voidpf open(voidpf opaque, const void *, int) { return opaque; }
    // Reads yield nothing, since the archive is only ever created, never read.
    static uLong read(voidpf, voidpf, void *, uLong) { return 0; }
    static uLong write(voidpf, voidpf stream, const void *buffer, uLong size)
    {
        ZipWriter &w = *static_cast<ZipWriter *>(stream);
        // A write past the end grows the array, while a write inside it overwrites, as when
        // minizip seeks back to fill in sizes.
        const qint64 end = w.m_pos + qint64(size);
        if (end > w.m_bytes.size())
            w.m_bytes.resize(end);
        std::memcpy(w.m_bytes.data() + w.m_pos, buffer, size);
        w.m_pos = end;
        return size;
    }
    static ZPOS64_T tell(voidpf, voidpf stream)
    {
        return ZPOS64_T(static_cast<ZipWriter *>(stream)->m_pos);
    }
    static long seek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
    {
        ZipWriter &w = *static_cast<ZipWriter *>(stream);
        qint64 base = 0;
        if (origin == ZLIB_FILEFUNC_SEEK_CUR)
            base = w.m_pos;
        else if (origin == ZLIB_FILEFUNC_SEEK_END)
            base = w.m_bytes.size();
        const qint64 pos = base + qint64(offset);
        // A seek outside 0 to the array's size fails with -1, so no gap can open in the array.
        if (pos < 0 || pos > w.m_bytes.size())
            return -1;
        w.m_pos = pos;
        return 0;
    }
    static int close(voidpf, voidpf) { return 0; }
    static int error(voidpf, voidpf) { return 0; }
};

ZipWriter::ZipWriter(const QDateTime &stamp)
    : m_stamp(stamp)
{
    zlib_filefunc64_def io {};
    io.zopen64_file = &ZipWriterIo::open;
    io.zread_file = &ZipWriterIo::read;
    io.zwrite_file = &ZipWriterIo::write;
    io.ztell64_file = &ZipWriterIo::tell;
    io.zseek64_file = &ZipWriterIo::seek;
    io.zclose_file = &ZipWriterIo::close;
    io.zerror_file = &ZipWriterIo::error;
    io.opaque = this;
    // The name is only handed to the open callback, which ignores it.
    m_zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &io);
}

ZipWriter::~ZipWriter()
{
    // Closes an archive that finish() never closed; the result is not looked at.
    if (m_zip)
        zipClose(static_cast<zipFile>(m_zip), nullptr);
}

bool ZipWriter::add(const QString &name, const QByteArray &data)
{
    if (!m_zip)
        return false;
    zip_fileinfo info {};
    const QDate date = m_stamp.date();
    const QTime time = m_stamp.time();
    // Zip timestamps cover only the years 1980 to 2107, so other years are clamped to those
    // bounds. The month is counted from 0, as in struct tm.
    info.tmz_date.tm_year = uInt(std::clamp(date.year(), 1980, 2107));
    info.tmz_date.tm_mon = uInt(date.month() - 1);
    info.tmz_date.tm_mday = uInt(date.day());
    info.tmz_date.tm_hour = uInt(time.hour());
    info.tmz_date.tm_min = uInt(time.minute());
    info.tmz_date.tm_sec = uInt(time.second());
    zipFile zip = static_cast<zipFile>(m_zip);
    // The zip64 flag is set only for data larger than 0x7FFFFFFF bytes.
    if (zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
            nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, data.size() > 0x7FFFFFFF ? 1 : 0)
        != ZIP_OK)
        return false;
    // zipWriteInFileInZip takes at most an unsigned int at a time.
    constexpr qsizetype chunk = 1 << 30;
    // For example, 3 GiB of data is written in three chunks of 1 GiB each.
    for (qsizetype at = 0; at < data.size(); at += chunk) {
        const unsigned length = unsigned(std::min(chunk, data.size() - at));
        if (zipWriteInFileInZip(zip, data.constData() + at, length) != ZIP_OK) {
            // The entry is closed even after a failed write, before add() returns false.
            zipCloseFileInZip(zip);
            return false;
        }
    }
    return zipCloseFileInZip(zip) == ZIP_OK;
}

bool ZipWriter::finish()
{
    if (!m_zip)
        return false;
    const int result = zipClose(static_cast<zipFile>(m_zip), nullptr);
    // Cleared so that the destructor does not close the archive again.
    m_zip = nullptr;
    return result == ZIP_OK;
}
