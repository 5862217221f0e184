#include "pagerelease.h"

#include "placementscript.h"

#include <algorithm>
#include <limits>

PageRelease::PageRelease(PreparedReport &out, PageReady ready, int rowCount)
    : m_out(out)
    , m_ready(std::move(ready))
    , m_rowCount(rowCount)
{ }

void PageRelease::pagesFinished(qsizetype finishedEnd, std::vector<size_t> &waiting)
{
    std::vector<PreparedPage> &pages = m_out.pages;
    qsizetype end = std::min(finishedEnd, qsizetype(pages.size()));
    if (end <= m_nextPage)
        return;
    if (!waiting.empty()) {
        const qsizetype firstWaiting = qsizetype(waiting.front());
        end = m_nextPage;
        while (end < finishedEnd
            && pages[size_t(end)].firstBand + pages[size_t(end)].bandCount <= firstWaiting)
            ++end;
        if (end == m_nextPage)
            return;
    }
    for (qsizetype i = m_nextPage; i < end; ++i) {
        PreparedPage &page = pages[size_t(i)];
        // Objects on a page without a band show the first record, as in a report laid out whole.
        if (page.row < 0 && m_rowCount > 0)
            page.row = 0;
        m_ready(m_out, int(i));
    }
    const qsizetype bandEnd
        = end < qsizetype(pages.size()) ? pages[size_t(end)].firstBand : qsizetype(m_out.bands.size());
    for (qsizetype i = m_nextPage; i < end; ++i) {
        PreparedPage &page = pages[size_t(i)];
        page.firstBand = page.bandCount = 0;
        page.firstScripted = page.scriptedCount = 0;
    }
    m_nextPage = end;
    dropBands(bandEnd, waiting);
    dropScripted();
}

void PageRelease::finish()
{
    std::vector<size_t> none;
    pagesFinished(qsizetype(m_out.pages.size()), none);
}

namespace {

// Drops the entries of ranges (in the order of their bands) that belong to the first count
// bands, with the items they point at, and moves the rest down.
template<typename Range, typename Item>
void dropRanges(std::vector<Range> &ranges, std::vector<Item> &items, qsizetype count)
{
    const auto kept = std::find_if(
        ranges.begin(), ranges.end(), [&](const Range &r) { return r.band >= count; });
    const qsizetype itemsEnd = kept == ranges.end() ? qsizetype(items.size()) : kept->first;
    ranges.erase(ranges.begin(), kept);
    items.erase(items.begin(), items.begin() + itemsEnd);
    for (Range &r : ranges) {
        r.band -= count;
        r.first -= itemsEnd;
    }
}

}

void PageRelease::dropBands(qsizetype count, std::vector<size_t> &waiting)
{
    if (count <= 0)
        return;
    m_out.bands.erase(m_out.bands.begin(), m_out.bands.begin() + count);
    m_droppedBands += count;
    for (size_t i = size_t(m_nextPage); i < m_out.pages.size(); ++i)
        m_out.pages[i].firstBand -= count;
    for (size_t &w : waiting)
        w -= size_t(count);
    dropRanges(m_out.aggregates, m_out.aggregateRows, count);
    dropRanges(m_out.stretched, m_out.stretchedBoxes, count);
}

// The script's copies of objects that only dropped placements used; what the script changed for
// the whole report stays, and so do the copies the next placement may share with the last one.
void PageRelease::dropScripted()
{
    const qint32 reportWide = m_out.reportWideScripted;
    qint32 keepFrom = qint32(m_out.scripted.size());
    if (keepFrom <= reportWide)
        return;
    const auto keep = [&](qint32 first, qint32 count) {
        if (count > 0)
            keepFrom = std::min(keepFrom, first);
    };
    for (const PlacedBand &b : m_out.bands)
        keep(b.firstScripted, b.scriptedCount);
    for (size_t i = size_t(m_nextPage); i < m_out.pages.size(); ++i)
        keep(m_out.pages[i].firstScripted, m_out.pages[i].scriptedCount);
    if (m_script)
        keepFrom = std::min(keepFrom, m_script->sharedCopies());
    const qint32 dropped = keepFrom - reportWide;
    if (dropped <= 0)
        return;
    m_out.scripted.erase(
        m_out.scripted.begin() + reportWide, m_out.scripted.begin() + keepFrom);
    const auto move = [&](qint32 &first, qint32 count) {
        if (count > 0)
            first -= dropped;
    };
    for (PlacedBand &b : m_out.bands)
        move(b.firstScripted, b.scriptedCount);
    for (size_t i = size_t(m_nextPage); i < m_out.pages.size(); ++i)
        move(m_out.pages[i].firstScripted, m_out.pages[i].scriptedCount);
    if (m_script)
        m_script->copiesDropped(dropped);
}
