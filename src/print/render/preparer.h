#pragma once

#include "pagerelease.h"
#include "preparedreport.h"

// Lays a template out over the rows of a data source (under the name frxDBDataset1) into pages:
// band columns fill across then down, page columns down then across, a band that does not fit
// starts a new column or page. Throws TemplateError when a band asks for a data set that does
// not exist. The report and the data source must outlive the result.
//
// emptyPlaces label places of the first page's list band are left empty before its first label,
// so that a sheet with labels peeled off already can be used up.
namespace Preparer {
PreparedReport prepare(const Report &report, const DataSource &data,
    const QDateTime &now = QDateTime::currentDateTime(), int emptyPlaces = 0);

// Told of each page as soon as the layout can no longer change it, in order; the report holds
// that page's placements while this runs.
using PageReady = PageRelease::PageReady;

// Lays out as above, handing each page to pageReady as soon as it is final and then forgetting
// its placements, so that memory holds about one page however long the list is. The result
// keeps the warnings and every page's entry, without its placements. When the template shows the
// number of all pages, a first pass counts them (pagesInAll), so the pages show it as above.
PreparedReport prepare(const Report &report, const DataSource &data, const PageReady &pageReady,
    const QDateTime &now = QDateTime::currentDateTime(), int emptyPlaces = 0);
}
