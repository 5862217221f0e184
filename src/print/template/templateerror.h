#pragma once

#include <QString>
#include <stdexcept>

// A template that cannot be read, or a report that cannot be prepared; the message is meant for
// the user as it stands (it names the file where there is one).
class TemplateError : public std::runtime_error
{
public:
    explicit TemplateError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};
