#include "exportfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace ExportFiles {

void requirePages(const PreparedReport &prepared)
{
    if (prepared.pageCount() == 0)
        throw TemplateError(QCoreApplication::translate(
            "Export", "Sestava nemá žádnou stránku, není co exportovat."));
}

TemplateError writeError(const QString &path, const QString &reason)
{
    return TemplateError(QCoreApplication::translate("Export", "Soubor %1 nelze zapsat: %2")
                             .arg(QDir::toNativeSeparators(path), reason));
}

void write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw writeError(path, file.errorString());
}

}
