#pragma once

#include "exportprogress.h"
#include "preparedreport.h"

#include <QString>
#include <QStringList>

// Writes the printed values as one HTML5 file: a table per page (TableLayout) with the objects'
// fonts and alignment; bar codes as their data; pictures as PNG files beside it, named after the
// HTML file ("labels.html" → "labels-pic1.png"), a picture used many times written once. The
// files replace those of an earlier export together, only when all are written: a failed or
// cancelled export leaves none of them. Throws TemplateError.
namespace HtmlExport {

struct Options
{
    bool fixedWidth = true; // columns as wide as on the paper; otherwise as wide as their text
    bool background = false; // the fill colours of pages and objects
    bool centered = false; // the pages in the middle of the window
    bool emptyLines = true; // keep the gaps between rows, so the page keeps its layout
};

// Returns the files written: the HTML file first, then the pictures.
QStringList write(const PreparedReport &prepared, const QString &path, const Options &options = {},
    const ExportProgress &progress = {});

}
