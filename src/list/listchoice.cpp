/*
 * Decides from the ini file and an optional --database argument whether this run keeps the list on
 * a server or in the local file, then opens it. choose() lets a parseable argument override the
 * stored settings; an argument that cannot be parsed returns a choice with only error set.
 * openChosenList() then connects to the server or opens the program folder's database.
 */
#include "listchoice.h"

#include "inifile.h"
#include "liststore.h"

ListChoice ListChoice::choose(const IniFile &ini, const QString &databaseArgument,
    const std::function<std::optional<QString>(const QString &)> &openSealed)
{
    ListChoice choice;
    const ServerSettings stored = ServerSettings::read(ini);
    ServerSettings chosen = stored;
    if (!databaseArgument.isEmpty()) {
        const ServerSettings::Parsed parsed = ServerSettings::fromUri(databaseArgument);
        if (!parsed.error.isEmpty()) {
            choice.error = parsed.error;
            return choice;
        }
        chosen = parsed.settings;
    }
    // Neither source names a server, so server stays empty and the local file is used.
    if (!chosen.isSet())
        return choice;
    // The password is not compared. A --database naming another host, port, database or user never
    // gets the sealed password and keeps whatever fromUri gave it.
    const bool sameServer = stored.host == chosen.host && stored.port == chosen.port
        && stored.database == chosen.database && stored.user == chosen.user;
    const QString sealed = ServerSettings::sealedPassword(ini);
    if (sameServer && !sealed.isEmpty() && openSealed) {
        if (const std::optional<QString> password = openSealed(sealed))
            chosen.password = *password;
    }
    choice.server = chosen;
    return choice;
}

void openChosenList(ListStore &store, const QString &programFolder, const ListChoice &choice)
{
    if (choice.server)
        store.connectServer(*choice.server);
    else
        store.openProgramDatabase(programFolder);
}
