#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

// Reads a text file line by line in blocks, so a large export costs the same little memory as a
// small one. The text-file rule of textfile.h applies to the whole file: opening reads it through
// once to tell UTF-8 from windows-1250 (and to count its lines and find any character 0); the
// lines are then the ones readTextLines would give.
class TextLineReader
{
public:
    enum class Encoding { Utf8, Utf16LE, Utf16BE, Legacy };

    // False when the file cannot be opened or read (errorString() says why).
    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_file.errorString(); }

    Encoding encoding() const { return m_encoding; }
    // Whether the text holds the character 0, which no text file does.
    bool holdsNul() const { return m_holdsNul; }
    qint64 lineCount() const { return m_lineCount; }

    // Starts again at the first line.
    bool rewind();
    // Whether some line holds needle, a text of ASCII characters without a line end. UTF-8 and
    // windows-1250 files are searched as bytes, without decoding them (their ASCII characters
    // are single bytes no other character uses). The reading starts again at the first line.
    bool containsAscii(QByteArrayView needle);
    // The next line without its line end; the view holds until the next call. False at the end
    // of the file, or when reading fails (failed() tells).
    bool readLine(QStringView &line);
    bool failed() const { return m_failed; }

private:
    bool scan();
    bool readBlock();

    QFile m_file;
    Encoding m_encoding = Encoding::Utf8;
    qint64 m_textStart = 0; // after the byte-order mark
    bool m_holdsNul = false;
    qint64 m_lineCount = 0;

    QStringDecoder m_decoder;
    QByteArray m_block;
    QString m_text; // decoded, not yet handed out
    qsizetype m_position = 0;
    static constexpr qsizetype unknown = -2; // where the next line end is: not looked for yet
    qsizetype m_nextLf = unknown, m_nextCr = unknown; // -1: none in m_text
    bool m_atEnd = false;
    bool m_failed = false;
};
