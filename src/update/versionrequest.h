#pragma once

#include "updateserver.h"
#include "versionanswer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class HttpFetch;

// Reads the body of the version answer. The document element's children "verze", "popis" and
// "soubory" give the three texts; "program" (the executable of each system) and "soubor" (each
// further file) give the names, digests and signatures the installation checks. A body that is
// not XML, or whose elements nest more than a few levels deep, gives an answer without a version
// and the reason in popis. Any bytes are safe to give it: it reads in one loop, never recursing,
// and throws nothing.
VersionAnswer readAnswer(const QByteArray &body);

// The name under which the answer's "program" element carries the running system.
QString currentSystemName();

// Asks the update server for its answer without blocking: finished() comes later on the same
// thread. Without a server address or without a connection no request is made and finished()
// follows at once from the event loop with an empty answer (with the reason when no server is set).
class VersionRequest : public QObject
{
    Q_OBJECT
public:
    VersionRequest(const UpdateServer &server, QObject *parent = nullptr);

    void start();
    const VersionAnswer &answer() const { return m_answer; }
    bool isFinished() const { return m_finished; }

signals:
    void finished();

private:
    void finish();

    UpdateServer m_server;
    HttpFetch *m_fetch = nullptr;
    VersionAnswer m_answer;
    bool m_finished = false;
};

// The request and the answer in one call, waiting in a local event loop: the window stays
// responsive meanwhile.
VersionAnswer fetchVersionAnswer(const UpdateServer &server);

// What popis holds when no update server is set.
QString noServerText();
