#pragma once

#include "fr3document.h"

#include <QString>

// Bands of a page. A band's Top in the file is only where the designer shows it; bands print by
// kind (title, header, data, summary, footer) and, within a kind, top to bottom. New bands are
// therefore stacked in that order, and a band is as wide as the page's printable width (a data
// band: as one page column, when the page has columns), as the format stores them.
namespace TemplateEdits {

enum class BandType { ReportTitle, PageHeader, MasterData, PageFooter, ReportSummary };

// The format's class of a band type (TfrxReportTitle, …).
QString bandClass(BandType type);

// Adds a band of type to the page named page, heightPx high, after the bands that print before
// it; a data band prints the label list (frxDBDataset1, named in the data set list).
bool addBand(Fr3Document &document, const QString &page, BandType type, double heightPx,
    QString *name = nullptr);

// A data band's columns (labels across): count, the width of one (0: the band's width shared
// equally) and the gap between two, in template pixels. Refused for other bands and values out
// of range.
bool setBandColumns(
    Fr3Document &document, const QString &band, int columns, double columnWidthPx, double gapPx);

// Gives the bands of the page named page the page's printable width (after a change of paper,
// margins or page columns).
bool fitBandsToPage(Fr3Document &document, const QString &page);

}
