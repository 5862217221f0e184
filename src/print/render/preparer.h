#pragma once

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
}
