#pragma once

#include "outcome.h"
#include "versionanswer.h"

#include <QByteArray>
#include <QString>

// The bytes that the signature of an update file covers: the name the file takes in the program
// folder (UTF-8), a line feed, and the SHA-256 digest of its content in lower-case hexadecimal.
// Signing the name with the content keeps a file signed as one name from landing under another.
QByteArray signedMessage(const QString &localName, const QByteArray &sha256);

// Checks a downloaded file at path before it may take localName in the program folder: its
// SHA-256 digest must be the one the answer gives for it, and the answer's signature must be a
// valid Ed25519 signature of signedMessage(localName, digest) under publicKey (32 bytes). The
// reason of a refusal is in Czech and names the file as the server calls it.
Outcome checkDownload(const QString &path, const QString &localName, const VersionFile &expected,
    const QByteArray &publicKey);

// Whether the answer's digest and signature of a file are there and well-formed, so that the
// file can be checked at all.
Outcome malformedCheck(const VersionFile &file);
