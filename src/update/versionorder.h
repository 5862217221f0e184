#pragma once

#include <QString>

#include <optional>

// Orders two version texts by their numbers between the dots, so that 3.0.0.1 equals 3.00.00.01
// and 3.00.00.10 follows 3.00.00.09; a missing trailing part counts as 0. Negative, zero or
// positive as a is older than, equal to or newer than b; nullopt when either is not such a text.
std::optional<int> compareVersions(const QString &a, const QString &b);

// Whether offered is an older version than running; false when the two cannot be ordered.
bool isOlderVersion(const QString &offered, const QString &running);
