#pragma once

#include <QByteArray>
#include <QString>

// Writing a file of the program folder so that it is replaced whole or not at all: the new
// content goes to a temporary file beside the target, which is then renamed into place. A failure
// leaves the old file as it was. Each returns why it failed, in Czech, or empty on success.

// Copies source to target; lets the user interface process its events between blocks.
QString replaceWithCopy(const QString &source, const QString &target, bool executable);
// Writes bytes to target.
QString replaceWithBytes(const QByteArray &bytes, const QString &target, bool executable);
