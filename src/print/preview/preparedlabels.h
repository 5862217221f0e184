#pragma once

#include "datasource.h"
#include "preparedreport.h"
#include "report.h"

#include <QByteArray>
#include <QDateTime>
#include <memory>

// A template laid out over its rows, together with everything the pages point into: the
// template model, the rows and the template file's bytes (kept so that the prepared labels can
// be saved as they were printed, even when the template file changes later).
struct PreparedLabels
{
    std::unique_ptr<Report> report;
    std::unique_ptr<DataSource> ownedData; // rows read back from a saved file; may be empty
    const DataSource *data = nullptr; // the rows the pages show
    QByteArray templateBytes;
    PreparedReport prepared;

    // Reads the template at templatePath (an empty path gives an empty report) and lays it out
    // over data, which must outlive the result. Throws TemplateError with a text for the user.
    // emptyPlaces label places of the first page stay empty before the first label.
    static std::unique_ptr<PreparedLabels> prepare(const QString &templatePath,
        const DataSource &data, const QDateTime &now = QDateTime::currentDateTime(),
        int emptyPlaces = 0);

    // Lays a template given as bytes out over rows that the result owns.
    static std::unique_ptr<PreparedLabels> prepareOwned(const QByteArray &templateBytes,
        const QString &fileName, std::unique_ptr<DataSource> data, const QDateTime &now);
};
