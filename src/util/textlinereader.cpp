#include "textlinereader.h"

#include "windows1250.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 blockSize = 1 << 20;

// How many bytes at the end of block begin a UTF-8 sequence that the block does not finish.
qsizetype unfinishedSequence(QByteArrayView block)
{
    for (qsizetype back = 1; back <= 3 && back <= block.size(); ++back) {
        const auto byte = uchar(block[block.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: the sequence starts further back
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

bool isLineEnd(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

bool TextLineReader::open(const QString &path)
{
    m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = m_file.peek(3);
    m_textStart = 0;
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8;
        m_textStart = 3;
    } else if (head.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16LE;
        m_textStart = 2;
    } else if (head.startsWith("\xFE\xFF")) {
        m_encoding = Encoding::Utf16BE;
        m_textStart = 2;
    } else {
        m_encoding = Encoding::Utf8; // until a byte says otherwise
    }
    return scan() && rewind();
}

// One pass over the bytes: valid UTF-8 or not, character 0, lines. UTF-16 is counted on the
// decoded text instead, by the reading itself.
bool TextLineReader::scan()
{
    m_holdsNul = false;
    m_lineCount = 0;
    if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE) {
        if (!rewind())
            return false;
        QStringView line;
        while (readLine(line)) {
            ++m_lineCount;
            m_holdsNul = m_holdsNul || line.contains(QChar(0));
        }
        return !m_failed;
    }
    const bool marked = m_textStart > 0;
    bool valid = true;
    qsizetype carried = 0; // bytes of an unfinished UTF-8 sequence, kept at the buffer's front
    char last = '\n'; // a file without text has no line
    bool afterCr = false;
    m_file.seek(m_textStart);
    // One buffer for the whole file: a new block each time would cost an allocation and, being
    // large, fresh pages from the system.
    m_block.resize(blockSize + 4);
    while (true) {
        const qint64 got = m_file.read(m_block.data() + carried, blockSize);
        if (got < 0 || m_file.error() != QFileDevice::NoError)
            return false;
        if (got == 0)
            break;
        const QByteArrayView block(m_block.constData() + carried, got);
        m_holdsNul = m_holdsNul || std::memchr(block.data(), 0, size_t(block.size()));
        // Every LF ends a line, and every CR not followed by an LF.
        const char *const data = block.data();
        const char *const end = data + block.size();
        m_lineCount += std::count(data, end, '\n');
        if (afterCr && data[0] == '\n')
            --m_lineCount; // the CR at the end of the last block counted already
        afterCr = false;
        for (const char *cr = data;
             (cr = static_cast<const char *>(std::memchr(cr, '\r', size_t(end - cr)))); ++cr) {
            if (cr + 1 == end)
                afterCr = true;
            if (cr + 1 == end || cr[1] != '\n')
                ++m_lineCount;
        }
        last = block.back();
        carried = 0;
        if (!marked && valid) {
            const QByteArrayView whole(m_block.constData(), block.end() - m_block.constData());
            const qsizetype open = unfinishedSequence(whole);
            valid = whole.chopped(open).isValidUtf8();
            std::memmove(m_block.data(), whole.end() - open, size_t(open));
            carried = open;
        }
    }
    if (!isLineEnd(char16_t(uchar(last))))
        ++m_lineCount;
    if (!marked && (!valid || carried > 0))
        m_encoding = Encoding::Legacy;
    return true;
}

bool TextLineReader::containsAscii(QByteArrayView needle)
{
    bool found = false;
#ifdef Q_OS_WIN
    // There the system's code page decodes other texts, and not every one keeps ASCII apart.
    const bool asBytes = m_encoding == Encoding::Utf8;
#else
    const bool asBytes = m_encoding == Encoding::Utf8 || m_encoding == Encoding::Legacy;
#endif
    if (!asBytes) {
        rewind();
        const QString text = QString::fromLatin1(needle);
        QStringView line;
        while (!found && readLine(line))
            found = line.contains(text);
        rewind();
        return found;
    }
    // The last bytes of a block are searched again with the next, for a needle cut between them.
    const qsizetype overlap = std::max<qsizetype>(0, needle.size() - 1);
    qsizetype kept = 0;
    m_block.resize(blockSize + overlap);
    m_file.seek(m_textStart);
    while (!found) {
        const qint64 got = m_file.read(m_block.data() + kept, blockSize);
        if (got <= 0)
            break;
        const QByteArrayView bytes(m_block.constData(), kept + got);
        found = bytes.indexOf(needle) >= 0;
        kept = std::min(overlap, bytes.size());
        std::memmove(m_block.data(), bytes.end() - kept, size_t(kept));
    }
    rewind();
    return found;
}

bool TextLineReader::rewind()
{
    m_text.resize(0); // keeps the buffer for the next reading
    m_position = 0;
    m_nextLf = m_nextCr = unknown;
    m_atEnd = false;
    m_failed = false;
    switch (m_encoding) {
    case Encoding::Utf8:
        // A second mark after the first stays in the text, as QString::fromUtf8 keeps it.
        m_decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        break;
    case Encoding::Utf16LE:
        m_decoder = QStringDecoder(QStringDecoder::Utf16LE);
        break;
    case Encoding::Utf16BE:
        m_decoder = QStringDecoder(QStringDecoder::Utf16BE);
        break;
    case Encoding::Legacy:
#ifdef Q_OS_WIN
        m_decoder = QStringDecoder(QStringDecoder::System);
#endif
        break;
    }
    return m_file.seek(m_textStart);
}

bool TextLineReader::readBlock()
{
    m_nextLf = m_nextCr = unknown; // the text moves and grows
    m_block.resize(blockSize);
    const qint64 got = m_file.read(m_block.data(), blockSize);
    if (got < 0) {
        m_failed = true;
        return false;
    }
    if (got == 0) {
        m_atEnd = true;
        return false;
    }
    const QByteArrayView bytes(m_block.constData(), got);
    // What is not handed out yet moves to the front of the same buffer, which keeps its size
    // from block to block: a new buffer for every block would come as fresh pages from the
    // system, and taking each page costs more than decoding into it.
    const qsizetype rest = m_text.size() - m_position;
    if (m_text.capacity() < rest + 2 * blockSize)
        m_text.reserve(rest + 2 * blockSize);
    if (m_position > 0) {
        char16_t *text = reinterpret_cast<char16_t *>(m_text.data());
        std::memmove(text, text + m_position, size_t(rest) * sizeof(char16_t));
        m_text.resize(rest);
        m_position = 0;
    }
#ifndef Q_OS_WIN
    if (m_encoding == Encoding::Legacy) {
        Windows1250::appendDecoded(bytes, m_text);
        return true;
    }
#endif
    const qsizetype start = m_text.size();
    m_text.resize(start + m_decoder.requiredSpace(got));
    QChar *end = m_decoder.appendToBuffer(m_text.data() + start, bytes);
    m_text.resize(end - m_text.constData());
    return true;
}

bool TextLineReader::readLine(QStringView &line)
{
    qsizetype searched = m_position;
    while (true) {
        const char16_t *text = reinterpret_cast<const char16_t *>(m_text.constData());
        const qsizetype size = m_text.size();
        // The next CR and LF, each found by a search Qt runs many characters at a time and
        // remembered until the reading passes it, so a file of one kind of line end is not
        // searched to the end of the block for the other on every line.
        const auto next = [&](qsizetype &found, char16_t end) {
            if (found == unknown || (found >= 0 && found < searched))
                found = m_text.indexOf(QChar(end), searched);
            return found < 0 ? size : found;
        };
        const qsizetype at = std::min(next(m_nextLf, u'\n'), next(m_nextCr, u'\r'));
        // A CR at the end of what is decoded may be the first half of CR LF.
        const bool complete = at < size && (text[at] == u'\n' || at + 1 < size || m_atEnd);
        if (complete || (m_atEnd && m_position < size)) {
            line = QStringView(text + m_position, at - m_position);
            qsizetype after = at;
            if (at < size) {
                after = at + 1;
                if (text[at] == u'\r' && after < size && text[after] == u'\n')
                    ++after;
            }
            m_position = after;
            return true;
        }
        if (m_atEnd || m_failed)
            return false;
        searched = at - m_position;
        if (!readBlock() && !m_atEnd)
            return false;
        searched += m_position; // the text moved to the front
    }
}
