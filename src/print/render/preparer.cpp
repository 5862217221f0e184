#include "preparer.h"

#include "bandstretch.h"
#include "listdataset.h"
#include "pagerelease.h"
#include "renderlimits.h"

#include "datasource.h"
#include "expression.h"
#include "listcoverage.h"
#include "placementscript.h"
#include "referencecheck.h"
#include "templateerror.h"
#include "units.h"

#include <QCoreApplication>
#include <QSet>
#include <limits>
#include <optional>
#include <utility>

namespace {

const QString &boundName = listDataSetName;

bool isBoundToList(const QString &name)
{
    return name.compare(boundName, Qt::CaseInsensitive) == 0;
}

// The page grows to its content (receipt rolls): read from the page's element, as the model has
// no field for it.
bool hasEndlessHeight(const Report &report, const ReportPage &page)
{
    for (const Fr3Element &e : report.document.root.children)
        if (e.name == u"TfrxReportPage" && e.value(u"Name") == page.name)
            return e.value(u"EndlessHeight").compare(u"True", Qt::CaseInsensitive) == 0;
    return false;
}

// A band about to be placed: its record, what the script changed there and, when its text
// grew, where its objects stand and how high it is.
struct Staged
{
    PlacedBand placed;
    double height = 0;
    std::vector<ObjectBox> boxes; // empty: as designed
    bool hidden = false; // the script hid the band: it is not placed
};

// Lays out one template page; the state of the page being filled lives here.
class PageLayout
{
public:
    PageLayout(
        const Report &report, const ReportPage &page, const DataSource &data, PreparedReport &out)
        : m_page(page)
        , m_data(data)
        , m_out(out)
        , m_endless(hasEndlessHeight(report, page))
        // The list reaches a template only through its data set list: a band that names the list
        // in a template whose list does not gets no rows, as the program binds data sets by the
        // names a template lists.
        , m_listNamed(report.dataSetNames.contains(listDataSetName, Qt::CaseInsensitive))
    {
        m_left = Units::mmToPixels(page.leftMarginMm);
        m_top = Units::mmToPixels(page.topMarginMm);
        m_bottom = page.paperHeightPx() - Units::mmToPixels(page.bottomMarginMm);
        for (const Band &b : page.bands)
            if (b.kind == BandKind::PageFooter && b.visible)
                m_footerHeight += b.height;
        if (!m_endless && m_footerHeight > m_bottom - m_top)
            for (const Band *b : bandsOf(BandKind::PageFooter))
                warnTooTall(*b);
        m_ctx.data = &data;
        m_ctx.variables = &report.variables;
        m_ctx.now = out.preparedAt;
        m_textCtx = m_ctx;
        m_textCtx.convertNulls = report.convertNulls;
        m_textCtx.totalPages = 0;
        for (const Band &b : page.bands) {
            m_stretching.push_back(BandStretch::canStretch(b));
            if (b.kind == BandKind::ReportSummary)
                m_collectAllRows = true;
        }
    }

    void leaveEmpty(int places) { m_emptyPlaces = std::max(0, places); }
    // Runs the template's script for each placement (nullptr: none).
    void setScript(PlacementScript *script) { m_script = script; }
    // Hands finished pages out as the layout goes (nullptr: all stay in the report).
    void setRelease(PageRelease *release) { m_release = release; }

    // pageRow: the record of a page that is printed once per record, -1 otherwise.
    void run(int pageRow = -1)
    {
        m_pageRow = pageRow;
        const std::vector<const Band *> dataBands
            = bandsOf(BandKind::MasterData, BandKind::DetailData);
        newPage(true);
        for (const Band *b : bandsOf(BandKind::ReportTitle))
            if (!m_page.titleBeforeHeader)
                placeFullWidth(*b, -1, 0);
        for (const Band *band : dataBands)
            printDataBand(*band, dataBands);
        for (const Band *b : bandsOf(BandKind::ReportSummary))
            placeFullWidth(
                *b, m_lastPlacedRow >= 0 ? m_lastPlacedRow : lastRow(), 0, true, &m_allRows);
        finishPage();
        releaseFinished(qsizetype(m_out.pages.size()));
    }

private:
    std::vector<const Band *> bandsOf(BandKind a, BandKind b = BandKind::Other) const
    {
        std::vector<const Band *> found;
        for (const Band &band : m_page.bands)
            if (shows(band) && (band.kind == a || band.kind == b))
                found.push_back(&band);
        return found;
    }

    // Whether a band prints: as the template says, or as the script set it.
    bool shows(const Band &band) const { return m_script ? m_script->showsBand(band) : band.visible; }

    const Band *childOf(const Band &band) const
    {
        if (band.childName.isEmpty())
            return nullptr;
        for (const Band &b : m_page.bands)
            if (b.kind == BandKind::Child && b.name == band.childName)
                return &b;
        return nullptr;
    }

    int lastRow() const { return m_data.rowCount() > 0 ? m_data.rowCount() - 1 : -1; }

    // Hands out the pages before end when they are being released as they are finished. Called
    // only where no band is staged but not yet added.
    void releaseFinished(qsizetype end)
    {
        if (m_release)
            m_release->pagesFinished(end, m_waitingForRow);
    }

    double footerTop() const
    {
        return m_endless ? std::numeric_limits<double>::infinity() : m_bottom - m_footerHeight;
    }

    bool fits(double height) const { return m_y + height <= footerTop() + 0.01; }

    // Nothing but the page header stands in the current column yet.
    bool columnIsFresh() const { return m_y <= m_columnTop + 0.01; }

    // A band that does not fit even on a fresh page is printed there anyway, cut off by the
    // paper; the user is told once per band.
    void warnTooTall(const Band &band)
    {
        if (m_warned.contains(&band))
            return;
        m_warned.insert(&band);
        m_out.warnings.append(QCoreApplication::translate(
            "Preparer", "Pás „%1“ se nevejde na stránku, tiskne se oříznutý.")
                                  .arg(band.name));
    }

    // Page headers and footers that are not printed on the first page are left out there.
    bool printsHere(const Band &band) const { return band.printOnFirstPage || m_pagesStarted > 1; }

    void newPage(bool first)
    {
        ++m_pagesStarted;
        m_pageRows.clear();
        PreparedPage p;
        p.page = &m_page;
        p.paperHeightMm = m_page.paperHeightMm;
        p.row = m_pageRow;
        p.firstBand = qsizetype(m_out.bands.size());
        m_out.pages.push_back(p);
        m_y = m_top;
        m_columnTop = m_top;
        m_column = 0;
        // What opens a page stays on it, cut off by the paper if it must: breaking the page
        // here would only open the next page the same way.
        if (first && m_page.titleBeforeHeader)
            for (const Band *b : bandsOf(BandKind::ReportTitle))
                placeFullWidth(*b, -1, 0, false);
        for (const Band *b : bandsOf(BandKind::PageHeader))
            if (printsHere(*b))
                placeFullWidth(*b, -1, 0, false);
        m_columnTop = m_y;
    }

    void finishPage()
    {
        double y = footerTop();
        if (m_endless) {
            y = m_y;
            for (const ReportObject &o : m_page.objects)
                y = std::max(y, m_top + o.top + o.height);
        }
        for (const Band *b : bandsOf(BandKind::PageFooter)) {
            if (!printsHere(*b))
                continue;
            Staged footer = stage(*b, m_out.pages.back().row, 0, nullptr, Stretch::Never);
            if (footer.hidden)
                continue;
            add(std::move(footer), m_left, y, &m_pageRows);
            y += b->height;
        }
        PreparedPage &p = m_out.pages.back();
        p.bandCount = qsizetype(m_out.bands.size()) - p.firstBand;
        // A page header on a page that holds no record shows the last record printed before.
        if (m_lastPlacedRow >= 0)
            giveRowToWaiting(m_lastPlacedRow);
        if (m_script)
            m_script->beforePage(p, p.row >= 0 ? p.row : lastRow() >= 0 ? 0 : -1);
        if (m_endless)
            p.paperHeightMm = std::max(1.0, Units::pixelsToMm(y) + m_page.bottomMarginMm);
    }

    enum class Stretch { Never, Grow, KeepHeight };

    // Readies a placement of band over row: runs the template's script for it and, when the band
    // stretches, lays its objects out over the record to learn its height. Title and header
    // bands, which get their record only later, are measured with the record that will most
    // likely follow them. rows: what the band's aggregates run over.
    Staged stage(const Band &band, int row, int line, const std::vector<int> *rows,
        Stretch stretch = Stretch::Grow)
    {
        Staged s;
        s.placed = PlacedBand { &band, 0, 0, row, line };
        s.height = band.height;
        if (m_script) {
            m_script->beforeBand(s.placed);
            s.hidden = !m_script->showsBand(band);
        }
        if (s.hidden || stretch == Stretch::Never || !m_stretching[size_t(&band - m_page.bands.data())])
            return s;
        m_textCtx.row = row >= 0   ? row
            : m_lastPlacedRow >= 0 ? std::min(m_lastPlacedRow + 1, lastRow())
            : lastRow() >= 0       ? 0
                                   : -1;
        m_textCtx.line = std::max(1, line);
        m_textCtx.page = int(m_out.pages.size());
        m_textCtx.aggregateRows = rows && !rows->empty() ? rows->data() : nullptr;
        m_textCtx.aggregateCount = rows ? qsizetype(rows->size()) : 0;
        m_stretch.layOut(
            s.placed, m_out, m_textCtx, stretch == Stretch::KeepHeight, s.boxes, &s.height);
        return s;
    }

    // Puts a staged band on the page with its top-left corner at x, y.
    void add(Staged &&staged, double x, double y, const std::vector<int> *rows = nullptr)
    {
        const int row = staged.placed.row;
        if (rows && !rows->empty()) {
            m_out.aggregates.push_back({ qsizetype(m_out.bands.size()),
                qsizetype(m_out.aggregateRows.size()), qsizetype(rows->size()) });
            m_out.aggregateRows.insert(m_out.aggregateRows.end(), rows->begin(), rows->end());
        }
        const qsizetype placed
            = m_release ? m_release->placedBands() : qsizetype(m_out.bands.size());
        if (placed >= RenderLimits::maxPlacedBands)
            throw TemplateError(QCoreApplication::translate(
                "Preparer", "Šablona by vytvořila příliš mnoho stránek (více než %1 pásů).")
                                    .arg(RenderLimits::maxPlacedBands));
        staged.placed.x = float(x);
        staged.placed.y = float(y);
        if (!staged.boxes.empty()) {
            m_out.stretched.push_back({ qsizetype(m_out.bands.size()),
                qsizetype(m_out.stretchedBoxes.size()), staged.height });
            m_out.stretchedBoxes.insert(
                m_out.stretchedBoxes.end(), staged.boxes.begin(), staged.boxes.end());
        }
        m_out.bands.push_back(staged.placed);
        PreparedPage &p = m_out.pages.back();
        if (p.row < 0 && row >= 0)
            p.row = row;
        // Bands that open a page or a list (title, page header, header) show the record that
        // follows them: they wait here until the first band with a record is placed.
        if (row < 0) {
            m_waitingForRow.push_back(m_out.bands.size() - 1);
        } else {
            giveRowToWaiting(row);
            m_lastPlacedRow = row;
        }
    }

    void giveRowToWaiting(int row)
    {
        for (size_t i : m_waitingForRow)
            m_out.bands[i].row = row;
        m_waitingForRow.clear();
    }

    // Title, header and summary bands with their child bands: page wide, starting a new page
    // when they do not fit and mayBreak.
    void placeFullWidth(const Band &first, int row, int line, bool mayBreak = true,
        const std::vector<int> *rows = nullptr)
    {
        // A chain of child bands ends after as many links as the page has bands, even when
        // it names itself or an earlier band.
        size_t links = 0;
        for (const Band *band = &first; band && links <= m_page.bands.size();
             band = childOf(*band), ++links) {
            Staged staged = stage(*band, row, line, rows);
            if (staged.hidden)
                break; // its child bands go with it
            const double height = staged.height;
            if (mayBreak && !fits(height) && !columnIsFresh()) {
                finishPage();
                newPage(false);
            }
            if (!fits(height))
                warnTooTall(*band);
            add(std::move(staged), m_left, m_y, rows);
            m_y += height;
        }
    }

    double columnLeft() const { return m_left + Units::mmToPixels(m_page.columnLeftMm(m_column)); }

    // Moves to the next page column, or to a new page after the last one.
    void nextColumn()
    {
        if (m_page.columns > 1 && m_column + 1 < m_page.columns) {
            ++m_column;
            m_y = m_columnTop;
            return;
        }
        finishPage();
        newPage(false);
    }

    bool passesFilter(const Band &band, int row, int line)
    {
        if (band.filter.trimmed().isEmpty())
            return true;
        m_ctx.row = row;
        m_ctx.line = line;
        try {
            const QVariant v = Expression::evaluate(band.filter, m_ctx);
            return v.toBool() || v.toString().compare(u"true", Qt::CaseInsensitive) == 0;
        } catch (const ExpressionError &) {
            return true; // a filter that cannot be read filters nothing
        }
    }

    // Header, footer and group bands belong to the data band they stand above or below in the
    // designer: a header to the first data band at or below it, a footer to the last one at or
    // above it.
    const Band *ownerOf(const Band &b, const std::vector<const Band *> &dataBands) const
    {
        const bool above = b.kind == BandKind::Header || b.kind == BandKind::GroupHeader;
        const Band *owner = nullptr;
        for (const Band *d : dataBands) {
            if (above && d->top >= b.top)
                return d;
            if (!above && d->top <= b.top)
                owner = d;
        }
        if (owner)
            return owner;
        return above ? dataBands.back() : dataBands.front();
    }

    std::vector<const Band *> ownBands(
        BandKind kind, const Band &data, const std::vector<const Band *> &dataBands) const
    {
        std::vector<const Band *> own;
        for (const Band *b : bandsOf(kind))
            if (ownerOf(*b, dataBands) == &data)
                own.push_back(b);
        return own;
    }

    QString groupValue(const Band &group, int row, int line)
    {
        m_ctx.row = row;
        m_ctx.line = line;
        try {
            return Expression::evaluate(group.condition, m_ctx).toString();
        } catch (const ExpressionError &) {
            return {}; // a condition that cannot be read makes one group
        }
    }

    void printDataBand(const Band &band, const std::vector<const Band *> &dataBands)
    {
        int rows = 0;
        bool bound = false;
        if (!band.dataSetName.isEmpty()) {
            if (!isBoundToList(band.dataSetName))
                throw TemplateError(
                    QCoreApplication::translate("Preparer", "Datová sada „%1“ neexistuje.")
                        .arg(band.dataSetName));
            rows = m_listNamed ? m_data.rowCount() : 0;
            bound = true;
        } else {
            rows = band.rowCount; // virtual records
            if (rows > RenderLimits::maxVirtualRows)
                throw TemplateError(QCoreApplication::translate(
                    "Preparer", "Pás „%1“ má tisknout %2 záznamů, nejvýše lze %3.")
                                        .arg(band.name)
                                        .arg(rows)
                                        .arg(RenderLimits::maxVirtualRows));
        }
        if (rows <= 0)
            return;
        for (const Band *b : ownBands(BandKind::Header, band, dataBands))
            placeFullWidth(*b, -1, 0);

        // Groups from the outermost in; footers stand in the opposite order below the band.
        std::vector<const Band *> groups;
        for (const Band *g : ownBands(BandKind::GroupHeader, band, dataBands))
            if (!g->condition.trimmed().isEmpty())
                groups.push_back(g);
        std::vector<const Band *> groupFooters(groups.size(), nullptr);
        const std::vector<const Band *> footers = ownBands(BandKind::GroupFooter, band, dataBands);
        for (size_t i = 0; i < footers.size() && i < groups.size(); ++i)
            groupFooters[groups.size() - 1 - i] = footers[i];
        std::vector<QString> groupValues(groups.size());
        std::vector<std::vector<int>> groupRows(groups.size());
        std::vector<int> bandRows; // for the band's footers, when it has any
        const std::vector<const Band *> ownFooters = ownBands(BandKind::Footer, band, dataBands);

        const int cells = std::max(1, band.columns);
        const double pitch = band.columnWidth + band.columnGap;
        const Band *child = childOf(band);
        // The height of a row of labels; a single column's stretches with each placement.
        double rowHeight = band.height + (child ? child->height : 0);
        const double rowNeeds = std::max(band.height, rowHeight);
        int line = 0;
        int cell = 0;
        int lastRowShown = -1;
        // A group band starts below a row of band columns that is not full.
        const auto endCellRow = [&] {
            if (cell != 0) {
                cell = 0;
                m_y += rowHeight;
            }
        };
        const auto closeGroups = [&](size_t from) {
            for (size_t k = groups.size(); k-- > from;) {
                if (groupFooters[k]) {
                    endCellRow();
                    placeFullWidth(*groupFooters[k], lastRowShown, line, true, &groupRows[k]);
                }
                groupRows[k].clear();
            }
        };
        // Places already used on the sheet: the labels start as far on as these would reach.
        for (int skip = bound ? std::exchange(m_emptyPlaces, 0) : 0; skip > 0; --skip) {
            if (cell == 0 && !fits(rowNeeds) && !columnIsFresh())
                nextColumn();
            if (++cell >= cells) {
                cell = 0;
                m_y += rowHeight;
            }
        }
        for (int r = 0; r < rows; ++r) {
            // The pages before the one being filled are done.
            releaseFinished(qsizetype(m_out.pages.size()) - 1);
            const int row = bound ? r : (m_data.rowCount() > 0 ? 0 : -1);
            if (bound && !passesFilter(band, row, line + 1))
                continue;
            if (!groups.empty()) {
                size_t changed = groups.size();
                for (size_t k = 0; k < groups.size(); ++k) {
                    const QString value = groupValue(*groups[k], row, line + 1);
                    if (changed == groups.size() && (line == 0 || value != groupValues[k]))
                        changed = k;
                    groupValues[k] = value;
                }
                if (changed < groups.size()) {
                    if (line > 0)
                        closeGroups(changed);
                    for (size_t k = changed; k < groups.size(); ++k) {
                        endCellRow();
                        placeFullWidth(*groups[k], row, line + 1);
                    }
                }
            }
            ++line;
            // A row of labels keeps its pitch: its labels' text grows at most to their bottom.
            const Stretch stretch = cells > 1 ? Stretch::KeepHeight : Stretch::Grow;
            Staged placed = stage(band, row, line, nullptr, stretch);
            if (placed.hidden)
                continue; // the script hid the band for this record
            Staged placedChild;
            if (child)
                placedChild = stage(*child, row, line, nullptr, stretch);
            if (placedChild.hidden)
                placedChild.height = 0;
            const double bandHeight = placed.height;
            if (cells == 1)
                rowHeight = bandHeight + (child ? placedChild.height : 0);
            if (cell == 0) {
                const double needs = cells == 1 ? rowHeight : rowNeeds;
                if (band.startNewPage && line > 1 && !(m_column == 0 && columnIsFresh())) {
                    finishPage();
                    newPage(false);
                } else if (!fits(needs) && !columnIsFresh()) {
                    nextColumn();
                }
                // A band taller than a fresh column is printed there anyway, cut off by the
                // paper.
                if (!fits(needs))
                    warnTooTall(band);
            }
            add(std::move(placed), columnLeft() + cell * pitch, m_y);
            if (child && !placedChild.hidden)
                add(std::move(placedChild), columnLeft() + cell * pitch, m_y + bandHeight);
            // The records aggregates run over, kept only for the bands that print them.
            if (bound) {
                if (!ownFooters.empty())
                    bandRows.push_back(row);
                m_pageRows.push_back(row);
                if (m_collectAllRows)
                    m_allRows.push_back(row);
                for (size_t k = 0; k < groups.size(); ++k)
                    if (groupFooters[k])
                        groupRows[k].push_back(row);
            }
            lastRowShown = row;
            if (++cell >= cells) {
                cell = 0;
                m_y += rowHeight;
            }
        }
        endCellRow();
        if (line > 0)
            closeGroups(0);
        for (const Band *b : ownFooters)
            placeFullWidth(
                *b, m_lastPlacedRow >= 0 ? m_lastPlacedRow : lastRow(), line, true, &bandRows);
    }

    const ReportPage &m_page;
    const DataSource &m_data;
    PreparedReport &m_out;
    const bool m_endless;
    const bool m_listNamed;
    ExpressionContext m_ctx;
    ExpressionContext m_textCtx; // what stretching text is measured with
    std::vector<bool> m_stretching; // per band of the page: whether it may stretch
    BandStretch m_stretch;
    double m_left = 0, m_top = 0, m_bottom = 0, m_footerHeight = 0;
    double m_y = 0, m_columnTop = 0;
    int m_column = 0;
    int m_pageRow = -1;
    int m_lastPlacedRow = -1;
    int m_pagesStarted = 0;
    // Records printed so far, for aggregates: on the page, in the whole report.
    std::vector<int> m_pageRows, m_allRows;
    bool m_collectAllRows = false; // the page has a summary band
    std::vector<size_t> m_waitingForRow;
    QSet<const Band *> m_warned;
    int m_emptyPlaces = 0; // label places to leave empty before the first list row
    PlacementScript *m_script = nullptr;
    PageRelease *m_release = nullptr;
};

// Whether anything in the template may show the number of all pages ([TotalPages], the
// script's TotalPages): read from every value of the file, so that nothing is missed.
bool asksForPageCount(const Report &report)
{
    std::vector<const Fr3Element *> open { &report.document.root };
    while (!open.empty()) {
        const Fr3Element *e = open.back();
        open.pop_back();
        for (const auto &[name, value] : e->attributes)
            if (value.contains(u"TotalPages", Qt::CaseInsensitive))
                return true;
        for (const Fr3Element &child : e->children)
            open.push_back(&child);
    }
    return false;
}

// Lays the report out; with release, hands its pages out as they are finished.
PreparedReport layOut(const Report &report, const DataSource &data, const QDateTime &now,
    int emptyPlaces, const Preparer::PageReady *ready, int pagesInAll)
{
    PreparedReport out;
    out.report = &report;
    out.data = &data;
    out.preparedAt = now;
    out.pagesInAll = pagesInAll;
    const std::unique_ptr<PlacementScript> script = PlacementScript::create(report, data, out);
    std::optional<PageRelease> release;
    if (ready) {
        release.emplace(out, *ready, data.rowCount());
        release->setScript(script.get());
    }
    for (const ReportPage &page : report.pages) {
        // Bands the layout has no place for are named rather than silently left out.
        for (const Band &b : page.bands)
            if (b.visible
                && (b.kind == BandKind::ColumnHeader || b.kind == BandKind::ColumnFooter
                    || b.kind == BandKind::Overlay || b.kind == BandKind::Other))
                out.warnings.append(
                    QCoreApplication::translate("Preparer", "Pás „%1“ (%2) se netiskne.")
                        .arg(b.name, b.className));
        if (!page.dataSetName.isEmpty() && !isBoundToList(page.dataSetName))
            throw TemplateError(
                QCoreApplication::translate("Preparer", "Datová sada „%1“ neexistuje.")
                    .arg(page.dataSetName));
        PageLayout layout(report, page, data, out);
        layout.setScript(script.get());
        layout.setRelease(release ? &*release : nullptr);
        if (page.dataSetName.isEmpty()) {
            layout.leaveEmpty(std::exchange(emptyPlaces, 0));
            layout.run();
        } else {
            // A page bound to the list is printed once per record.
            for (int row = 0; row < data.rowCount(); ++row)
                layout.run(row);
        }
    }
    // Objects on a page without a band show the first record.
    for (PreparedPage &p : out.pages)
        if (p.row < 0 && data.rowCount() > 0)
            p.row = 0;
    if (script)
        script->finish();
    // What would otherwise print blank or wrong on every label without a word.
    for (const QString &note : ReferenceCheck::unknownNames(report, data, now))
        out.warnings.append(note);
    // Pages handed out while they were laid out can no longer be looked over nor taken back.
    if (!release)
        ListCoverage::apply(report, data, out);
    if (release)
        release->finish();
    return out;
}

} // namespace

PreparedReport Preparer::prepare(
    const Report &report, const DataSource &data, const QDateTime &now, int emptyPlaces)
{
    return layOut(report, data, now, emptyPlaces, nullptr, -1);
}

PreparedReport Preparer::prepare(const Report &report, const DataSource &data,
    const PageReady &pageReady, const QDateTime &now, int emptyPlaces)
{
    // What shows the number of all pages needs it before the first page is handed out: a first
    // pass, handing out nothing, counts them.
    int pagesInAll = -1;
    if (asksForPageCount(report)) {
        const PageReady ignore = [](const PreparedReport &, int) { };
        pagesInAll = layOut(report, data, now, emptyPlaces, &ignore, -1).pageCount();
    }
    return layOut(report, data, now, emptyPlaces, &pageReady, pagesInAll);
}
