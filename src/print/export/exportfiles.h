#pragma once

#include "preparedreport.h"
#include "templateerror.h"

#include <QByteArray>
#include <QString>

// What every export does with its files.
namespace ExportFiles {

// Throws TemplateError when the report has no page: an export must not write an empty file and
// call it done.
void requirePages(const PreparedReport &prepared);

// "The file cannot be written", naming the file and the reason.
TemplateError writeError(const QString &path, const QString &reason);

// Writes bytes to path atomically: the file appears whole or not at all. Throws TemplateError.
void write(const QString &path, const QByteArray &bytes);

}
