/*
 * Serializes the template's document and writes it through QSaveFile, which replaces the file at
 * path only when the commit succeeds.
 */
#include "templatewriter.h"

#include "templateerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

void TemplateWriter::save(const Report &report, const QString &path)
{
    QSaveFile file(path);
    const QByteArray bytes = report.document.serialize();
    // A short write counts as a failure too, and the message shows the path with native
    // separators.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TemplateError(
            QCoreApplication::translate("TemplateWriter", "Šablonu %1 nelze uložit: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
}
