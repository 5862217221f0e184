/*
 * Builds a ReportTable from a prepared report. build collects each page's printed objects and
 * derives one shared list of column edges from the left edges on all pages. It then sizes each
 * column up to the next edge and groups each page's objects into rows and cells. columnEdges,
 * columnOf and lastColumnBefore all work on that sorted edge list. layOutRows relies on the
 * objects of a page arriving in reading order.
 */
#include "tablelayout.h"

#include "printedvalues.h"

#include <algorithm>

namespace TableLayout {

namespace {

// Positions closer than this are the same edge: computed band positions differ in the last bits.
constexpr double sameEdgeMm = 0.1;
// Extents that meet within this do not overlap, and a gap this small is no gap.
constexpr double touchMm = 0.05;

// Each left edge is compared with the last edge kept, not the last one seen, so a run of close
// edges collapses to its lowest. For example, lefts 10, 10.05 and 10.12 give edges 10 and 10.12.
// Pages without objects give no edges.
std::vector<double> columnEdges(const std::vector<TablePage> &pages)
{
    std::vector<double> lefts;
    for (const TablePage &page : pages)
        for (const PrintedObject &o : page.objects)
            lefts.push_back(o.mm.left());
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> edges;
    for (const double left : lefts)
        if (edges.empty() || left - edges.back() > sameEdgeMm)
            edges.push_back(left);
    return edges;
}

// Picks the last edge at or below left + sameEdgeMm, and a left before the first edge still maps
// to column 0. With edges 10 and 20, a left of 19.95 gives column 1, since 20 ≤ 20.05.
int columnOf(const std::vector<double> &edges, double left)
{
    const auto after = std::upper_bound(edges.begin(), edges.end(), left + sameEdgeMm);
    return std::max(0, int(after - edges.begin()) - 1);
}

// The last column that starts before right.
int lastColumnBefore(const std::vector<double> &edges, double right)
{
    // Only edges below right - sameEdgeMm count, so an object ending at a column's start does not
    // reach into it. With edges 10, 20 and 30, a right of 30.05 gives column 1.
    const auto at = std::lower_bound(edges.begin(), edges.end(), right - sameEdgeMm);
    return std::max(0, int(at - edges.begin()) - 1);
}

void layOutRows(TablePage &page, const std::vector<double> &edges, const Options &options)
{
    // Objects come in reading order, sorted by their tops: a row grows while the next object
    // starts above its bottom.
    const std::vector<PrintedObject> &objects = page.objects;
    // The bottom of the current row so far. The first object always opens a row, whatever this
    // holds.
    double bottom = 0;
    std::vector<std::vector<int>> members;
    for (int i = 0; i < int(objects.size()); ++i) {
        const QRectF &r = objects[size_t(i)].mm;
        // An object opens a new row when its top is no more than touchMm above the row's bottom,
        // so an overlap smaller than touchMm does not join rows.
        if (page.rows.empty() || r.top() >= bottom - touchMm) {
            if (options.emptyLines) {
                // The first gap runs from the page top at 0 and later ones from the previous row's
                // bottom. Only a gap wider than touchMm becomes a row.
                const double gapTop = page.rows.empty() ? 0 : bottom;
                if (r.top() - gapTop > touchMm) {
                    page.rows.push_back({ gapTop, r.top() - gapTop, {} });
                    members.emplace_back();
                }
            }
            // The height starts at 0 and is set from bottom on the next lines, for every member
            // added.
            page.rows.push_back({ r.top(), 0, {} });
            members.emplace_back();
            bottom = r.bottom();
        }
        // The bottom grows with every member, so a tall object pulls later, shorter objects into
        // its row.
        bottom = std::max(bottom, r.bottom());
        page.rows.back().heightMm = bottom - page.rows.back().topMm;
        members.back().push_back(i);
    }

    // members runs parallel to page.rows, with gap rows holding none, so the same index addresses
    // both.
    for (size_t row = 0; row < page.rows.size(); ++row) {
        std::vector<int> &inRow = members[row];
        // Stable, so objects with equal lefts keep their reading order.
        std::stable_sort(inRow.begin(), inRow.end(), [&](int a, int b) {
            return objects[size_t(a)].mm.left() < objects[size_t(b)].mm.left();
        });
        std::vector<TableCell> &cells = page.rows[row].cells;
        for (const int index : inRow) {
            const int column = columnOf(edges, objects[size_t(index)].mm.left());
            // Since columns grow with left, objects of one column are neighbours in the sorted row
            // and merge into one cell.
            if (cells.empty() || cells.back().column != column)
                cells.push_back({ column, 1, {} });
            cells.back().objects.push_back(index);
        }
        for (size_t c = 0; c < cells.size(); ++c) {
            TableCell &cell = cells[c];
            // Within a cell, top to bottom, as the lines read.
            std::stable_sort(cell.objects.begin(), cell.objects.end(), [&](int a, int b) {
                return objects[size_t(a)].mm.top() < objects[size_t(b)].mm.top();
            });
            double right = 0;
            for (const int index : cell.objects)
                right = std::max(right, objects[size_t(index)].mm.right());
            // A span stops before the next cell's column, or at the last column, and is never
            // below 1. For example, a cell at column 2 reaching edge 5, with the next cell at
            // column 4, gets span 2.
            const int limit = c + 1 < cells.size() ? cells[c + 1].column : int(edges.size());
            cell.span = std::clamp(lastColumnBefore(edges, right) - cell.column + 1, 1,
                std::max(1, limit - cell.column));
        }
    }
}

bool isPageHeaderOrFooter(BandKind band)
{
    return band == BandKind::PageHeader || band == BandKind::PageFooter;
}

} // namespace

ReportTable build(
    const PreparedReport &prepared, const Options &options, const ExportProgress &progress)
{
    ReportTable table;
    PrintedValues values(prepared);
    // All pages are collected first, because the column edges need every page's objects before any
    // row can be laid out.
    const int pages = prepared.pageCount();
    table.pages.reserve(size_t(pages));
    for (int page = 0; page < pages; ++page) {
        reportProgress(progress, page, pages);
        TablePage laid;
        laid.page = page;
        const PreparedPage &preparedPage = prepared.pages[size_t(page)];
        // The width comes from the page's definition, the height from the prepared page itself.
        laid.paperMm = QSizeF(preparedPage.page->paperWidthMm, preparedPage.paperHeightMm);
        laid.objects = values.page(page);
        // Header and footer objects are dropped before the edges are derived, so they open no
        // columns.
        if (options.suppressPageHeadersFooters)
            std::erase_if(
                laid.objects, [](const PrintedObject &o) { return isPageHeaderOrFooter(o.band); });
        table.pages.push_back(std::move(laid));
    }
    reportProgress(progress, pages, pages);

    table.columnLeftMm = columnEdges(table.pages);
    double right = 0;
    for (const TablePage &page : table.pages)
        for (const PrintedObject &o : page.objects)
            right = std::max(right, o.mm.right());
    for (size_t c = 0; c < table.columnLeftMm.size(); ++c) {
        // Each column reaches to the next edge. The last one reaches to the rightmost object edge,
        // but is at least 1 mm wide. For example, edges 10 and 50 with objects ending at 50.5 give
        // widths 40 and 1.
        const double next = c + 1 < table.columnLeftMm.size()
            ? table.columnLeftMm[c + 1]
            : std::max(right, table.columnLeftMm[c] + 1);
        table.columnWidthMm.push_back(next - table.columnLeftMm[c]);
    }
    for (TablePage &page : table.pages)
        layOutRows(page, table.columnLeftMm, options);
    return table;
}

}
