#pragma once

#include <QStringDecoder>
#include <QStringEncoder>

// Converters for windows-1250, the code page of the Czech exports the tests write and read.
// Qt on Windows knows code pages by name only with ICU: there the system's own code page stands
// in, which is windows-1250 on a Czech system (scripts/wine-run runs the tests as one).
inline QStringEncoder windows1250Encoder()
{
#ifdef Q_OS_WIN
    return QStringEncoder(QStringEncoder::System);
#else
    return QStringEncoder("windows-1250");
#endif
}

inline QStringDecoder windows1250Decoder()
{
#ifdef Q_OS_WIN
    return QStringDecoder(QStringDecoder::System);
#else
    return QStringDecoder("windows-1250");
#endif
}
