#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

// A failure of the list database: its text is what the user is shown.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    { }
    QString text() const { return m_text; }

    // The database's own error, with the cause said in the program's words where the user can
    // do something about it (a locked, read-only, full or damaged database).
    static StoreError fromDatabase(const QSqlError &error);

private:
    QString m_text;
};
