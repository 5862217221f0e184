#pragma once

#include "objectscripthost.h"
#include "preparedreport.h"
#include "templatescript.h"

#include <QSet>
#include <limits>
#include <memory>

class DataSource;

// The template's script while its labels are laid out. Before a band, a page's objects or an
// object is placed, its OnBeforePrint handler runs over that placement's record and may change
// the visibility, text and colours of the objects printed there, for that placement only. The
// script's main block runs once before the first page, and what it changes holds for the whole
// report. A band hidden by the script (Band.Visible := False) is left out from then on.
class PlacementScript
{
public:
    // nullptr when the template's script has nothing to run and nothing to warn about.
    static std::unique_ptr<PlacementScript> create(
        const Report &report, const DataSource &data, PreparedReport &out);

    PlacementScript(const Report &report, const DataSource &data, PreparedReport &out);

    // Runs the handlers of the band just placed (and of its objects).
    void beforeBand(PlacedBand &placed);
    // Whether band prints, as the template and the script so far say.
    bool showsBand(const Band &band) const { return m_host.showsBand(band); }
    // Runs the handlers of a page and of its objects placed without a band, over row.
    void beforePage(PreparedPage &page, int row);
    // Adds the warning about the script, if any, to the report's warnings.
    void finish();

    // Where the copies start that the next placement may share with the last one (past every
    // index when there are none): pages handed out early (PageRelease) keep them.
    qint32 sharedCopies() const
    {
        return m_lastCount > 0 ? m_lastFirst : std::numeric_limits<qint32>::max();
    }
    // count copies before those were dropped from the report.
    void copiesDropped(qint32 count)
    {
        if (m_lastCount > 0)
            m_lastFirst -= count;
    }

private:
    void collectHandlers(const Report &report);
    QString handlerOf(const void *item) const { return m_handlers.value(item); }
    void runHandlers(const QString &own, const std::vector<ReportObject> &objects, int row,
        int line, qint32 *first, qint32 *count);

    bool sameAsLast(const std::vector<ScriptedObject> &changes) const;

    TemplateScript m_script;
    ObjectScriptHost m_host;
    PreparedReport &m_out;
    QHash<const void *, QString> m_handlers; // page, band or object -> its OnBeforePrint
    QSet<const void *> m_scripted; // pages and bands where some handler runs
    std::vector<ScriptedObject> m_base; // what the main block changed
    qint32 m_lastFirst = 0, m_lastCount = 0; // the copies of the last placement that had any
};
