#pragma once

#include <QByteArray>
#include <QString>

// Checks a downloaded file before it may land in the program folder: its SHA-256 digest must
// equal sha256Hex and podpisBase64 must be a valid Ed25519 signature of its bytes under
// publicKey (32 bytes). Returns why the file is refused, in Czech, or empty when it passes.
QString checkDownload(const QString &name, const QByteArray &bytes, const QString &sha256Hex,
    const QString &podpisBase64, const QByteArray &publicKey);

// Why the answer's digest and signature of a file cannot be checked at all (missing or
// malformed), or empty when they are well-formed.
QString malformedCheck(const QString &name, const QString &sha256Hex, const QString &podpisBase64);
