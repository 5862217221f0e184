#pragma once

#include "updateserver.h"
#include "versionanswer.h"

#include <QObject>
#include <QString>

class Lexicon;
class VersionRequest;

// The background version check of every start. It asks the update server once, without
// blocking the window, and then hands the window its new title through titleReady().
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    UpdateCheck(const UpdateServer &server, const QString &runningVersion, const Lexicon &lexicon,
        QObject *parent = nullptr);

    // Starts the check when noveverzechb is checked and a server is set; returns the running
    // check, or nullptr when none was started (then the title stays as it is).
    static UpdateCheck *startIfEnabled(bool noveverzechb, const UpdateServer &server,
        const QString &runningVersion, const Lexicon &lexicon, QObject *parent);

    void start();

    // The answer, filled once the check has ended.
    VersionAnswer newver;

signals:
    // The window's title after the check: "lemmik [3.00.00.01]", with the offered version added
    // when there is one ("lemmik [3.00.00.01], existuje aktualizace: 3.00.00.02").
    void titleReady(const QString &title);

private:
    void showversion();

    UpdateServer m_server;
    QString m_runningVersion;
    const Lexicon &m_lexicon;
    VersionRequest *m_request = nullptr;
};

// The window title after a version check, as titleReady() gives it.
QString versionTitle(
    const Lexicon &lexicon, const QString &runningVersion, const VersionAnswer &answer);
