#pragma once

#include "exportprogress.h"
#include "preparedreport.h"
#include "reporttable.h"

// Lays the printed values of a prepared report out in rows and columns. Objects whose vertical
// extents overlap share a row; every distinct left edge of an object starts a column, on all
// pages alike, so that the pages of a label sheet line up in one spreadsheet. An object stands
// in the column of its left edge and reaches across the columns that start before its right
// edge; objects that meet in one row and column share a cell, one line each.
namespace TableLayout {

struct Options
{
    // Keep the gaps between rows (and above the first) as empty rows of their height, so that
    // the table keeps the page's vertical layout; otherwise one row follows the other.
    bool emptyLines = false;
    // Leave out what page headers and footers print.
    bool suppressPageHeadersFooters = false;
};

// Walks every page; reports progress per page and throws ExportCancelled when asked to stop.
ReportTable build(
    const PreparedReport &prepared, const Options &options, const ExportProgress &progress = {});

}
