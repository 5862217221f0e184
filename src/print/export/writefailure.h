#pragma once

#include <QString>

class QByteArray;
class QFileDevice;

// Why writing a file failed, in the program's words where the cause is one the user can act on
// (a full disk, a read-only medium, a missing folder or right); otherwise the system's own text.
QString writeFailureReason(const QFileDevice &file);

// Writes all bytes, going on after a short write so that a failure ends with the system's cause
// recorded on the file (a short write alone leaves none). False when not all could be written.
bool writeAll(QFileDevice &file, const QByteArray &bytes);
