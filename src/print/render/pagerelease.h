#pragma once

#include "preparedreport.h"

#include <functional>
#include <vector>

class PlacementScript;

// Hands the pages of a report being laid out to their consumer as soon as nothing later can change
// them, in order, and then forgets their placements (bands, aggregate rows, grown boxes, script
// copies): a long list is written out while it is laid out, holding about one page at a time.
// The page entries themselves stay (a few dozen bytes a page), their placements emptied.
class PageRelease
{
public:
    // Told of each final page; prepared holds that page's placements while it runs.
    using PageReady = std::function<void(const PreparedReport &prepared, int page)>;

    PageRelease(PreparedReport &out, PageReady ready, int rowCount);

    void setScript(PlacementScript *script) { m_script = script; }

    // The pages before finishedEnd are complete; no placement is being readied outside the
    // report. waiting: placements still to get their record (the title or header before a page's
    // first record), by index in the report's bands, in order; the pages that hold them stay
    // until they have it. The indices are shifted as bands are dropped.
    void pagesFinished(qsizetype finishedEnd, std::vector<size_t> &waiting);
    // The layout is over: hands out the pages left.
    void finish();

    // Placements laid out so far, including those already dropped.
    qsizetype placedBands() const { return m_droppedBands + qsizetype(m_out.bands.size()); }

private:
    void dropBands(qsizetype count, std::vector<size_t> &waiting);
    void dropScripted();

    PreparedReport &m_out;
    PageReady m_ready;
    int m_rowCount = 0;
    PlacementScript *m_script = nullptr;
    qsizetype m_nextPage = 0; // the first page not handed out yet
    qsizetype m_droppedBands = 0;
};
