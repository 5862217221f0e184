#pragma once

#include "exportprogress.h"
#include "preparedreport.h"

#include <QStringList>

// What every way of writing prepared pages out (PDF, pictures, a printer) shares.
namespace PageExport {

// Told after each page written; stopping it ends the work with nothing written (ExportProgress).
using Progress = ExportProgress;

// The text for a report without pages: there is nothing to write, and no file is written.
QString noPagesText();
// Throws TemplateError with noPagesText() when the report has no pages.
void requirePages(const PreparedReport &prepared);

// What the user should know about pages that do not look as the template says: the parts of the
// template that are kept but not printed, and what the layout had to leave out.
QStringList warnings(const PreparedReport &prepared);

}
