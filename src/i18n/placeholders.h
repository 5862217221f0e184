#pragma once

#include <QString>

// Whether a translation carries the same numbered place markers (%1, %2, …) as the text it
// translates, in any order. A translation that lost or added a marker would print a wrong
// message, so it is not used.
bool samePlaceholders(const QString &text, const QString &translation);
