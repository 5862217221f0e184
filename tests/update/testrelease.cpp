/*
 * Builds signed update releases for the update tests. Each TestRelease makes its own libsodium
 * signing key pair. publish() places the program and any further files on a TestServer, together
 * with an answer XML that lists each file with its SHA-256 and a detached signature.
 * testServerSettings() gives the update code that server's address, the matching public key and
 * the time limits.
 */
#include "testrelease.h"

#include "programfiles.h"
#include "versionmark.h"
#include "versionrequest.h"

#include <QCryptographicHash>
#include <sodium.h>

TestRelease::TestRelease()
    : m_publicKey(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized)
    , m_secretKey(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized)
{
    if (sodium_init() < 0)
        qFatal("libsodium cannot start");
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(m_publicKey.data()),
        reinterpret_cast<unsigned char *>(m_secretKey.data()));
}

QString TestRelease::sign(const QString &localName, const QByteArray &bytes) const
{
    // The signed message is the local name, a newline and the lowercase hex SHA-256 of the bytes,
    // so the same bytes signed under another local name give another signature.
    const QByteArray message = localName.toUtf8() + '\n' + sha256(bytes).toLatin1();
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char *>(message.constData()),
        static_cast<unsigned long long>(message.size()),
        reinterpret_cast<const unsigned char *>(m_secretKey.constData()));
    return QString::fromLatin1(signature.toBase64());
}

QString TestRelease::sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray TestRelease::fileElement(const QByteArray &tag, const QString &name,
    const QByteArray &bytes, const QString &localName, const QString &system) const
{
    QByteArray element = "<" + tag;
    if (!system.isEmpty())
        element += " system=\"" + system.toUtf8() + "\"";
    element += " nazev=\"" + name.toHtmlEscaped().toUtf8() + "\" sha256=\""
        + sha256(bytes).toLatin1() + "\" podpis=\"" + sign(localName, bytes).toLatin1() + "\"/>\n";
    return element;
}

QByteArray TestRelease::publish(TestServer &server, const QString &verze, const QString &popis,
    const File &program, const QList<File> &further, const QByteArray &extraXml) const
{
    // The program is signed under programfiles::handOver() rather than its served name, and its
    // element carries the current system's name. Further files are signed under their own names.
    QByteArray elements = fileElement(
        "program", program.name, program.bytes, programfiles::handOver(), currentSystemName());
    server.serve(program.name, program.bytes);
    QStringList names;
    for (const File &file : further) {
        elements += fileElement("soubor", file.name, file.bytes, file.name);
        server.serve(file.name, file.bytes);
        names.append(file.name);
    }
    const QByteArray answer
        = answerXml(verze, popis, names.join(QLatin1Char(';')), elements + extraXml);
    // The further names, joined with ';', fill the soubory element, and extraXml follows the file
    // elements.
    server.serve(QStringLiteral("lemmik3a.php"), answer);
    return answer;
}

QByteArray answerXml(
    const QString &verze, const QString &popis, const QString &soubory, const QByteArray &extraXml)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lemmik>\n";
    // A null text leaves its element out entirely, while an empty non-null text gives an empty
    // element. A test can therefore omit a field or send it blank.
    const auto element = [&xml](const char *name, const QString &text) {
        if (!text.isNull())
            xml += QByteArray("<") + name + ">" + text.toHtmlEscaped().toUtf8() + "</" + name
                + ">\n";
    };
    element("verze", verze);
    element("popis", popis);
    element("soubory", soubory);
    return xml + extraXml + "</lemmik>\n";
}

QByteArray fakeExecutable(const QByteArray &version)
{
    // A shell script that exits with 0, followed by a comment line holding the version mark
    // prefix, the version and ';'. It can both run and carry the version mark in its bytes.
    return "#!/bin/sh\nexit 0\n# " + versionmark::prefix() + version + ";\n";
}

UpdateServer testServerSettings(
    const TestServer &server, const QByteArray &publicKey, int answerMs, int stallMs)
{
    UpdateServer settings;
    settings.baseUrl = server.baseUrl();
    settings.publicKey = publicKey;
    settings.limits = { answerMs, stallMs };
    // The network is always reported as connected.
    settings.connected = [] { return true; };
    return settings;
}
