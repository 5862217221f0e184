#include "updateserver.h"

#include "platform.h"

QUrl UpdateServer::fileUrl(const QString &name) const
{
    QUrl url = baseUrl;
    QString folder = url.path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Set in decoded form so that characters such as "?" or "#" in a name stay part of the path.
    url.setPath(folder + name, QUrl::DecodedMode);
    return url;
}

#ifndef LEMMIK_UPDATE_PUBLIC_KEY
#define LEMMIK_UPDATE_PUBLIC_KEY ""
#endif

QString buildPublicKey()
{
    return QStringLiteral(LEMMIK_UPDATE_PUBLIC_KEY);
}

UpdateServer updateServer(const QString &updateurl, const QString &publicKeyBase64)
{
    UpdateServer server;
    const QString trimmed = updateurl.trimmed();
    if (!trimmed.isEmpty())
        server.baseUrl = QUrl(trimmed);
    server.publicKey = QByteArray::fromBase64(publicKeyBase64.trimmed().toLatin1());
    server.connected = netconnected;
    return server;
}
