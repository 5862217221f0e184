#pragma once

#include <QString>
#include <stdexcept>

// An error the user is shown as it stands: its text is in the program's words and names the file
// and what is wrong. The window and the command line catch this one type; the kinds below say
// where it came from (the list database, a template, a file copy, …).
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString &text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    { }
    QString text() const { return m_text; }

private:
    QString m_text;
};
