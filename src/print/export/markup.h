#pragma once

#include <QString>

// Text made safe for the markup of the table exports.
namespace Markup {

// Without the control characters that XML 1.0 does not allow (all below a space except tab,
// line feed and carriage return): a value imported from an outside file may hold them, and one
// such character would make the whole document unreadable.
QString xmlText(const QString &text);

// Escaped for HTML text and attribute values in double quotes.
QString html(const QString &text);

}
