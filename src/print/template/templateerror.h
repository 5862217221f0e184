#pragma once

#include "usererror.h"

// A template that cannot be read, or a report that cannot be prepared; the message is meant for
// the user as it stands (it names the file where there is one).
class TemplateError : public UserError
{
public:
    using UserError::UserError;
    QString message() const { return text(); }
};
