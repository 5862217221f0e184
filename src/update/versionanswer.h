#pragma once

#include <QList>
#include <QString>

// One file of an offered version as the update answer describes it: the name under which the
// server keeps it, its SHA-256 digest (hexadecimal) and the Ed25519 signature (Base64) of the
// name it takes in the program folder together with that digest (see signedMessage()).
struct VersionFile
{
    QString nazev;
    QString sha256;
    QString podpis;
};

// The update server's answer. verzelemmik is empty when the check failed or was not possible;
// popis then holds the failure's message (or nothing).
struct VersionAnswer
{
    QString verzelemmik;
    QString soubory; // further files of the new version, separated by ";"
    QString popis;
    // The executable for the system the program runs on (empty nazev when the answer offers none).
    VersionFile program;
    // The checks of the further files, in the order the answer gives them.
    QList<VersionFile> kontroly;
};

// Whether the answer offers a version to install: a version text that differs from the running
// one. Versions are compared as text only, so any different version counts as an offer.
bool isOffered(const VersionAnswer &answer, const QString &runningVersion);
