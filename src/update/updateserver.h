#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class Clock;

// Time limits of every request to the update server, in milliseconds.
struct NetLimits
{
    int answerMs = 15000; // until the server starts to answer (connecting included)
    int stallMs = 60000; // the longest pause while an answer or a download is arriving
    int checkMs = 60000; // the whole version answer, from the request to its last byte
    int downloadMs = 30 * 60000; // each download as a whole; the user can cancel it sooner
    Clock *clock = nullptr; // where the limits take their time from; null: the system's clock
};

// Where and how the program reaches its update server.
struct UpdateServer
{
    // The folder of the version answer "lemmik3a.php" and of the downloads (the updateurl
    // setting); empty when no server is set, and then nothing is ever sent.
    QUrl baseUrl;
    // The Ed25519 public key (32 bytes) that every downloaded file must be signed with.
    QByteArray publicKey;
    NetLimits limits;
    // Whether the system reports a network connection; without one no request is made.
    std::function<bool()> connected;

    // The address of a file in the server's folder. name must be a plain file name.
    QUrl fileUrl(const QString &name) const;
    QUrl answerUrl() const { return fileUrl(QStringLiteral("lemmik3a.php")); }
};

// The public key the program was built with (Base64, the build setting LEMMIK_UPDATE_PUBLIC_KEY);
// empty when the build set none.
QString buildPublicKey();

// The program's server settings: the updateurl setting as base URL, the public key (Base64), the
// system's connection state and the normal time limits.
UpdateServer updateServer(
    const QString &updateurl, const QString &publicKeyBase64 = buildPublicKey());
