#pragma once

#include "pageexport.h"
#include "preparedreport.h"

#include <QString>
#include <vector>

// Writes prepared pages to a PDF 1.7 file: vector text in embedded font subsets, compressed page
// contents, vector bar codes, each page at its own paper size to the hundredth of a millimetre.
// The file is written atomically: stopped through progress, or failing, it leaves no file (an
// earlier file of the name stays as it was). A report without pages is refused. Throws
// TemplateError, ExportCancelled when progress stopped it.
namespace PdfExport {

struct Options
{
    std::vector<int> pages; // the pages to write, from 0; empty for all
    QString title; // empty: the template's file name
    QString author = QStringLiteral("FastReport");
    QString subject = QStringLiteral("FastReport PDF export");
    QString keywords;
    QString creator = QStringLiteral("FastReport");
};

void write(const PreparedReport &prepared, const QString &path, const Options &options,
    const PageExport::Progress &progress = {});
void write(
    const PreparedReport &prepared, const QString &path, const PageExport::Progress &progress = {});

}
