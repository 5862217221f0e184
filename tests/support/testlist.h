#pragma once

#include "programfolder.h"
#include "serversettings.h"

#include <QString>

class ListStore;

// The list of one test, of either kind: the database file in a fresh program folder, or a
// fresh database on the tests' own PostgreSQL server. Tests about the list's behaviour run
// against both: initTestCase_data() calls addBackendRows(), each test makes a TestList.
class TestList
{
public:
    TestList(); // of the kind of the current global data row
    explicit TestList(const QString &backend); // "sqlite" or "postgresql"

    bool isServer() const { return m_server; }
    // Opens the list in store as the program does at start (creating what is missing).
    void open(ListStore &store) const;

    ProgramFolder folder;
    ServerSettings server;

    static void addBackendRows();
    // Whether the current global data row is the server's.
    static bool globalIsServer();

private:
    bool m_server = false;
};

// For a test about the local database file itself, which runs once, not on the server's row.
#define LOCAL_FILE_ONLY()                                                                          \
    if (TestList::globalIsServer())                                                                \
    QSKIP("about the local database file")
