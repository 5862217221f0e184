#pragma once

#include "usererror.h"

class QSqlError;

// A failure of the list database: its text is what the user is shown.
class StoreError : public UserError
{
public:
    using UserError::UserError;

    // The database's own error, with the cause said in the program's words where the user can
    // do something about it (a locked, read-only, full or damaged database).
    static StoreError fromDatabase(const QSqlError &error);
};
