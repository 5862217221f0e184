#pragma once

#include "report.h"

#include <QDateTime>
#include <vector>

class DataSource;

// One band printed at one place: which band, where its top-left corner lies on the paper
// (template pixels from the paper's corner), and the record it shows.
struct PlacedBand
{
    const Band *band = nullptr;
    float x = 0;
    float y = 0;
    int row = -1; // record of the data source, -1 for none
    int line = 0; // record number within its band, from 1
    // Objects the template's script changed for this placement: a range of
    // PreparedReport::scripted.
    qint32 firstScripted = 0;
    qint32 scriptedCount = 0;
};

// An object as the template's script changed it (its visibility, text or colours) for one
// placement; the template model itself stays as designed.
struct ScriptedObject
{
    const ReportObject *design = nullptr;
    ReportObject printed;
};

// The records an aggregate (SUM, COUNT, AVG, MIN, MAX) in a placed band runs over: a footer's
// data band, a group footer's group, the summary's whole report, a page footer's page.
struct AggregateRange
{
    qsizetype band = 0; // index in PreparedReport::bands
    qsizetype first = 0; // range in PreparedReport::aggregateRows
    qsizetype count = 0;
};

// Where the objects of one band placement stand after its text grew (stretched bands): the
// placement's grown height and a range of PreparedReport::stretchedBoxes, one box per object of
// the band in its order. Placements where nothing grew have none and print as designed.
struct StretchedPlacement
{
    qsizetype band = 0; // index in PreparedReport::bands
    qsizetype first = 0; // range in PreparedReport::stretchedBoxes
    double height = 0; // template pixels
};

// An object's top (from its band's top) and height in template pixels at one placement.
struct ObjectBox
{
    float top = 0;
    float height = 0;
};

struct PreparedPage
{
    const ReportPage *page = nullptr; // the template page it comes from
    double paperHeightMm = 0; // the page's paper, or as tall as its content on an endless page
    qsizetype firstBand = 0; // range in PreparedReport::bands
    qsizetype bandCount = 0;
    int row = -1; // the record that objects placed on the page without a band show
    qint32 firstScripted = 0; // objects on the page the script changed
    qint32 scriptedCount = 0;
};

// A template laid out over rows: nothing is drawn here, and a page costs only its records.
//
// It points into the template model (pages, bands, objects) and at the data source instead of
// copying them. The Report it was prepared from must stay alive and unchanged while it is used:
// an editor that rebuilds the model after a change (TemplateReader::rebuildModel) replaces every
// page, band and object, so a prepared report from before the rebuild must be dropped and the
// template prepared again.
struct PreparedReport
{
    const Report *report = nullptr;
    const DataSource *data = nullptr;
    std::vector<PlacedBand> bands;
    std::vector<PreparedPage> pages;
    std::vector<AggregateRange> aggregates; // in the order of their bands
    std::vector<int> aggregateRows;
    std::vector<StretchedPlacement> stretched; // in the order of their bands
    std::vector<ObjectBox> stretchedBoxes;
    QDateTime preparedAt;
    QStringList warnings; // what the layout had to give up, for the user to see
    // Objects changed by the template's script: first those its main block changed for the
    // whole report (reportWideScripted of them), then the ranges of single placements.
    std::vector<ScriptedObject> scripted;
    qint32 reportWideScripted = 0;

    // When the pages are handed out while they are laid out (Preparer with a PageReady): how many
    // the report has in all, as counted beforehand; -1 when not counted.
    int pagesInAll = -1;

    int pageCount() const { return int(pages.size()); }
    // What [TotalPages] shows.
    int totalPages() const { return pagesInAll >= 0 ? pagesInAll : pageCount(); }

    // The object as it prints at a placement: as the script left it, or as designed.
    const ReportObject &printed(const PlacedBand &placed, const ReportObject &design) const
    {
        return printed(placed.firstScripted, placed.scriptedCount, design);
    }
    const ReportObject &printed(const PreparedPage &page, const ReportObject &design) const
    {
        return printed(page.firstScripted, page.scriptedCount, design);
    }

private:
    const ReportObject &printed(qint32 first, qint32 count, const ReportObject &design) const
    {
        if (scripted.empty())
            return design;
        for (qint32 i = first; i < first + count; ++i)
            if (scripted[size_t(i)].design == &design)
                return scripted[size_t(i)].printed;
        for (qint32 i = 0; i < reportWideScripted; ++i)
            if (scripted[size_t(i)].design == &design)
                return scripted[size_t(i)].printed;
        return design;
    }
};
