/*
 * Checks whether a prepared report prints any row of the label list, explains why not in
 * translated warnings, and can empty the prepared report when it would print nothing. The notes
 * compare the template's data bands and list-bound pages with the placements the preparer made.
 * apply adds those notes to the warnings without duplicates and then decides whether to clear
 * every placement.
 */
#include "listcoverage.h"

#include "datasource.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ListCoverage", text);
}

bool isList(const QString &name)
{
    return name.compare(listDataSetName, Qt::CaseInsensitive) == 0;
}

// Whether a placement shows a row of the list: a data band or a page bound to it.
bool printsRows(const PreparedReport &prepared)
{
    for (const PreparedPage &p : prepared.pages)
        if (p.page && isList(p.page->dataSetName))
            return true;
    for (const PlacedBand &b : prepared.bands)
        if (b.band && b.band->isData() && isList(b.band->dataSetName) && b.row >= 0)
            return true;
    return false;
}

// Whether the template has a place for the rows of a list: a data band or a page bound to it.
bool hasDataBand(const Report &report)
{
    for (const ReportPage &page : report.pages) {
        if (isList(page.dataSetName))
            return true;
        for (const Band &band : page.bands)
            if (band.isData())
                return true;
    }
    return false;
}

bool showsSomething(const std::vector<ReportObject> &objects)
{
    // Unsupported objects are not counted as content, even when visible.
    for (const ReportObject &o : objects)
        if (o.visible && o.printable && o.kind != ObjectKind::Unsupported)
            return true;
    return false;
}

} // namespace

namespace ListCoverage {

QStringList notes(const Report &report, const DataSource &data, const PreparedReport &prepared)
{
    QStringList notes;
    // A band reading the list while the template does not declare the list gets a note even with
    // no rows, but only when the band is visible; a hidden one gets no note at all.
    const bool listed = report.dataSetNames.contains(listDataSetName, Qt::CaseInsensitive);
    // The remaining notes are given only when the list has rows and not one placement shows a row.
    const bool silent = data.rowCount() > 0 && !printsRows(prepared);
    bool anyPageObjects = false;
    for (const ReportPage &page : report.pages) {
        anyPageObjects = anyPageObjects || showsSomething(page.objects);
        for (const Band &band : page.bands) {
            if (!band.isData())
                continue;
            if (isList(band.dataSetName) && !listed) {
                if (band.visible)
                    notes.append(tr("Pás „%1“ čte datovou sadu „%2“, kterou šablona nemá ve svém "
                                    "seznamu datových sad; řádky seznamu se v něm netisknou.")
                                     .arg(band.name, band.dataSetName));
            } else if (!silent) {
                // Once rows print, a band that printed none needs no explanation.
                continue;
            } else if (!band.visible) {
                notes.append(tr("Datový pás „%1“ je v šabloně skrytý; řádky seznamu se netisknou.")
                                 .arg(band.name));
            } else if (band.dataSetName.isEmpty()) {
                notes.append(tr("Datový pás „%1“ nečte žádnou datovou sadu; řádky seznamu se v "
                                "něm netisknou (šablona je má číst z „%2“).")
                                 .arg(band.name, listDataSetName));
            } else if (isList(band.dataSetName) && !band.filter.trimmed().isEmpty()) {
                // The filter is blamed only for visible bands that read the list. A visible band
                // reading some other data set gets no note.
                notes.append(tr("Filtr pásu „%1“ (%2) nepropustil žádný řádek seznamu.")
                                 .arg(band.name, band.filter.trimmed()));
            }
        }
    }
    // For a template with no data band and no list-bound page, a single note gives the row count.
    // Its wording also says that page objects show only the first row when the page has anything
    // visible.
    if (silent && !hasDataBand(report) && !report.pages.empty())
        notes.append(anyPageObjects
                ? tr("Šablona nemá datový pás, který by tiskl řádky seznamu (%1); objekty mimo "
                     "pásy ukazují jen první řádek.")
                      .arg(data.rowCount())
                : tr("Šablona nemá datový pás, který by tiskl řádky seznamu (%1).")
                      .arg(data.rowCount()));
    return notes;
}

bool showsAnything(const PreparedReport &prepared)
{
    // A page shows something through a visible printable object, any frame line, or a fill that is
    // not fully transparent; a band shows something only through its objects.
    for (const PreparedPage &p : prepared.pages)
        if (p.page
            && (showsSomething(p.page->objects) || p.page->frame.lines
                || p.page->fill.alpha() > 0))
            return true;
    for (const PlacedBand &b : prepared.bands)
        if (b.band && showsSomething(b.band->objects))
            return true;
    return false;
}

void apply(const Report &report, const DataSource &data, PreparedReport &prepared)
{
    // Notes already among the warnings are not added again, so apply can run more than once.
    for (const QString &note : notes(report, data, prepared))
        if (!prepared.warnings.contains(note))
            prepared.warnings.append(note);
    // A template without a data band is a sign or a test page: it prints as it is.
    if (data.rowCount() > 0 && !prepared.pages.empty() && hasDataBand(report)
        && !printsRows(prepared) && !showsAnything(prepared)) {
        // All placement lists are cleared together, so no page range is left pointing into bands
        // or aggregates that are gone. For example, 40 list rows with the only data band hidden
        // and no visible page content lead to one note and no pages.
        prepared.pages.clear();
        prepared.bands.clear();
        prepared.aggregates.clear();
        prepared.aggregateRows.clear();
        prepared.stretched.clear();
        prepared.stretchedBoxes.clear();
    }
}

}
