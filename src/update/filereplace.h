#pragma once

#include "outcome.h"

#include <QFileDevice>
#include <QString>

// Writing a file of the program folder so that it is replaced whole or not at all: the new
// content goes to a temporary file beside the target, which is then renamed into place. A failure
// leaves the old file as it was; the reason of a failure is in Czech.

// The permissions of a file that the update writes: readable by all, executable when asked.
QFileDevice::Permissions updateFilePermissions(bool executable);

// Copies source to target; lets the user interface process its events between blocks.
Outcome replaceWithCopy(const QString &source, const QString &target, bool executable);

// Renames source, a finished file in the target's folder, to target in one step, replacing a
// target that exists.
Outcome moveIntoPlace(const QString &source, const QString &target);
