#pragma once

#include "testserver.h"
#include "updateserver.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A release of lemmik as the update tests publish it: a key pair of their own, and the answer
// with the digests and signatures of the files they put on the local server.
class TestRelease
{
public:
    struct File
    {
        QString name;
        QByteArray bytes;
    };

    TestRelease();

    QByteArray publicKey() const { return m_publicKey; }
    // The signature in Base64, as the answer carries it, of a file with these bytes that is to
    // take localName in the program folder.
    QString sign(const QString &localName, const QByteArray &bytes) const;
    static QString sha256(const QByteArray &bytes);

    // The answer's element for one file: <tag nazev=… sha256=… podpis=…/> (with system= when
    // given), signed for the name it takes in the program folder.
    QByteArray fileElement(const QByteArray &tag, const QString &name, const QByteArray &bytes,
        const QString &localName, const QString &system = QString()) const;

    // Puts the program (as "program" for the running system, signed to become "lemmika") and the
    // further files on the server and returns the signed answer offering verze. extraXml goes
    // into the document element.
    QByteArray publish(TestServer &server, const QString &verze, const QString &popis,
        const File &program, const QList<File> &further,
        const QByteArray &extraXml = QByteArray()) const;

private:
    QByteArray m_publicKey;
    QByteArray m_secretKey;
};

// An answer document with the three classic elements (an element is left out when its text is
// null).
QByteArray answerXml(const QString &verze, const QString &popis, const QString &soubory,
    const QByteArray &extraXml = QByteArray());

// A tiny executable (a shell script) that carries the version mark of version "3.0.0.2".
QByteArray fakeExecutable(const QByteArray &version);

// The server settings that point at the test server with short time limits and a connection.
UpdateServer testServerSettings(
    const TestServer &server, const QByteArray &publicKey, int answerMs = 3000, int stallMs = 3000);
