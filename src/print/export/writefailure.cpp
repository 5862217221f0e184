#include "writefailure.h"

#include <QCoreApplication>
#include <QFileDevice>

QString writeFailureReason(const QFileDevice &file)
{
    // Qt words these causes itself, always in the same English, whatever the system's language;
    // the read-only medium comes from the C library in the system's language.
    const QString system = file.errorString();
    if (system == u"No space left on device" || system == u"Disk quota exceeded")
        return QCoreApplication::translate("Export", "na disku není místo");
    if (system == u"Read-only file system")
        return QCoreApplication::translate("Export", "disk nebo složka je jen pro čtení");
    if (system == u"Permission denied")
        return QCoreApplication::translate("Export", "do složky nemáte právo zapisovat");
    if (system == u"No such file or directory")
        return QCoreApplication::translate("Export", "složka neexistuje");
    if (system.isEmpty() || system == u"Unknown error")
        return QCoreApplication::translate("Export", "zápis se nezdařil");
    return system;
}

bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            return false;
        written += step;
    }
    return file.flush();
}
