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
    QByteArray carried;
    char last = '\n'; // a file without text has no line
    bool afterCr = false;
    m_file.seek(m_textStart);
    while (true) {
        QByteArray block = m_file.read(blockSize);
        if (m_file.error() != QFileDevice::NoError)
            return false;
        if (block.isEmpty())
            break;
        m_holdsNul = m_holdsNul || std::memchr(block.constData(), 0, size_t(block.size()));
        // Every LF ends a line, and every CR not followed by an LF.
        const char *const data = block.constData();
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
        if (!marked && valid) {
            block.prepend(carried);
            const qsizetype open = unfinishedSequence(block);
            valid = QByteArrayView(block).chopped(open).isValidUtf8();
            carried = block.right(open);
        }
    }
    if (!isLineEnd(char16_t(uchar(last))))
        ++m_lineCount;
    if (!marked && (!valid || !carried.isEmpty()))
        m_encoding = Encoding::Legacy;
    return true;
}

bool TextLineReader::rewind()
{
    m_text.clear();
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
    if (m_position > 0) {
        m_text.remove(0, m_position);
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
            qsizetype next = at;
            if (at < size) {
                next = at + 1;
                if (text[at] == u'\r' && next < size && text[next] == u'\n')
                    ++next;
            }
            m_position = next;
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
