#pragma once

#include "pageexport.h"
#include "preparedreport.h"
#include "preparer.h"
#include "templateerror.h"

#include <QDateTime>
#include <QString>
#include <vector>

// Writes prepared pages to a PDF 1.7 file: vector text in embedded font subsets, compressed page
// contents, vector bar codes, each page at its own paper size to the hundredth of a millimetre.
// The file is written atomically: stopped through progress, or failing, it leaves no file (an
// earlier file of the name stays as it was). A report without pages is refused. Throws
// TemplateError, ExportCancelled when progress stopped it.
namespace PdfExport {

// The file could not be written (rather than the report laid out); the text names the file and
// the cause.
class WriteError : public TemplateError
{
public:
    using TemplateError::TemplateError;
};

struct Options
{
    std::vector<int> pages; // the pages to write, from 0; empty for all
    QString title; // empty: the template's file name
    QString author = defaultAuthor();
    QString subject = defaultSubject();
    QString keywords;
    QString creator = defaultAuthor();

    // This program and its version: "lemmik 3.00.00.01", "lemmik 3.00.00.01 PDF export".
    static QString defaultAuthor();
    static QString defaultSubject();
};

void write(const PreparedReport &prepared, const QString &path, const Options &options,
    const PageExport::Progress &progress = {});
void write(
    const PreparedReport &prepared, const QString &path, const PageExport::Progress &progress = {});

// Lays report out over data and writes each page as soon as it is laid out, with the default
// options: memory holds about one page however long the list is. Returns the laid-out report's
// page entries and warnings (without placements); when it has no pages, no file is written.
// Throws WriteError when the file cannot be written, TemplateError when the template cannot be
// laid out; either way no file is left.
// pageWritten, when given, sees each page after it is written, while it still holds its placements.
PreparedReport writeAsLaidOut(const Report &report, const DataSource &data, const QString &path,
    const QDateTime &now = QDateTime::currentDateTime(), int emptyPlaces = 0,
    const Preparer::PageReady &pageWritten = {});

}
