/*
 * Builds PreparedLabels either from a template file or from saved template bytes and rows. Both
 * paths fill report, data and templateBytes first and only then lay the pages out, because the
 * prepared pages refer into those members of the returned object.
 */
#include "preparedlabels.h"

#include "preparer.h"
#include "templateerror.h"
#include "templatereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

std::unique_ptr<PreparedLabels> layOut(
    std::unique_ptr<PreparedLabels> labels, const QDateTime &now, int emptyPlaces = 0)
{
    // Runs last, on the object that will be returned, so the pages point at its report and rows.
    // emptyPlaces label places of the first page stay empty.
    labels->prepared = Preparer::prepare(*labels->report, *labels->data, now, emptyPlaces);
    return labels;
}

}

std::unique_ptr<PreparedLabels> PreparedLabels::prepare(
    const QString &templatePath, const DataSource &data, const QDateTime &now, int emptyPlaces)
{
    auto labels = std::make_unique<PreparedLabels>();
    // The rows are borrowed; the caller keeps them alive.
    labels->data = &data;
    if (templatePath.isEmpty()) {
        // Nothing selected in the template list: an empty report, previewed without pages.
        labels->report = std::make_unique<Report>();
    } else {
        // The file is read once and parsed from those bytes, so the bytes saved later are exactly
        // the template that was laid out.
        labels->templateBytes = TemplateReader::readFile(templatePath);
        labels->report
            = std::make_unique<Report>(TemplateReader::read(labels->templateBytes, templatePath));
        labels->report->fileName = templatePath;
    }
    return layOut(std::move(labels), now, emptyPlaces);
}

std::unique_ptr<PreparedLabels> PreparedLabels::prepareOwned(const QByteArray &templateBytes,
    const QString &fileName, std::unique_ptr<DataSource> data, const QDateTime &now)
{
    auto labels = std::make_unique<PreparedLabels>();
    labels->ownedData = std::move(data);
    // data points into ownedData, so the pages read owned rows the same way as borrowed ones.
    labels->data = labels->ownedData.get();
    labels->templateBytes = templateBytes;
    labels->report = std::make_unique<Report>(
        templateBytes.isEmpty() ? Report() : TemplateReader::read(templateBytes, fileName));
    labels->report->fileName = fileName;
    return layOut(std::move(labels), now);
}
