/*
 * Helpers that every export format shares: the same refusal for a report without pages, one
 * translated "cannot write" error showing native path separators, and an all-or-nothing write of
 * the finished bytes.
 */
#include "exportfiles.h"

#include "pageexport.h"
#include "writefailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace ExportFiles {

void requirePages(const PreparedReport &prepared)
{
    // Every format refuses an empty report in the same words.
    PageExport::requirePages(prepared);
}

TemplateError writeError(const QString &path, const QString &reason)
{
    return TemplateError(QCoreApplication::translate("Export", "Soubor %1 nelze zapsat: %2")
                             .arg(QDir::toNativeSeparators(path), reason));
}

void write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so any failure leaves the existing file
    // untouched.
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, bytes) || !file.commit())
        throw writeError(path, writeFailureReason(file));
}

}
