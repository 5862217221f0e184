#pragma once

#include "serversettings.h"

#include <QString>
#include <functional>
#include <optional>

class IniFile;
class ListStore;

// Where this run keeps the list: on a server, or in the program folder's database file.
struct ListChoice
{
    std::optional<ServerSettings> server; // nothing: the local database file
    QString error; // a --database that cannot be used, ready for the user; empty when sound

    // --database URI chooses a server for this run only; otherwise the [server] section of
    // lemmik.ini does. The remembered password goes only with the remembered server (same
    // host, port, database and user); openSealed opens it (nothing when it cannot).
    static ListChoice choose(const IniFile &ini, const QString &databaseArgument,
        const std::function<std::optional<QString>(const QString &)> &openSealed);
};

// Opens the chosen list in store as start-up does: the server (its tables made on first
// connect), or the database file (created when missing). Throws StoreError.
void openChosenList(ListStore &store, const QString &programFolder, const ListChoice &choice);
