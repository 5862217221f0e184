/*
 * Runs the template's script while labels are laid out. create skips a body that is empty or only
 * "begin end". The constructor runs the main block once and stores its changes at the head of
 * PreparedReport::scripted. beforeBand and beforePage run the OnBeforePrint handlers for pages and
 * bands where any exist. Each placement's changes are appended as a new range, unless they match
 * the last range and reuse it through m_lastFirst and m_lastCount. finish passes the script's
 * warning on.
 */
#include "placementscript.h"

#include "templateerror.h"

#include <QCoreApplication>
#include <limits>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PlacementScript", text);
}

// Changed copies the script may leave: far beyond a label list's needs, and within the ranges
// a placement keeps.
constexpr size_t maxScriptedObjects = 5000000;

} // namespace

std::unique_ptr<PlacementScript> PlacementScript::create(
    const Report &report, const DataSource &data, PreparedReport &out)
{
    QString body = report.script;
    body.remove(u'\r');
    // Whitespace runs collapse and case is dropped, so "Begin\n  End." becomes "begin end." and
    // counts as nothing to run.
    const QString plain = body.simplified().toLower();
    if (plain.isEmpty() || plain == u"begin end." || plain == u"begin end")
        return nullptr;
    return std::make_unique<PlacementScript>(report, data, out);
}

PlacementScript::PlacementScript(const Report &report, const DataSource &data, PreparedReport &out)
    : m_script(report.script, report.fileName)
    , m_host(report)
    , m_out(out)
{
    m_host.context().data = &data;
    m_host.context().now = out.preparedAt;
    collectHandlers(report);
    m_host.beginReport();
    m_script.runMain(m_host);
    m_base = m_host.takeChanges();
    // The main block's changes lead scripted, so printed() finds them through reportWideScripted
    // after any placement range.
    m_out.scripted = m_base;
    m_out.reportWideScripted = qint32(m_base.size());
}

void PlacementScript::collectHandlers(const Report &report)
{
    const Fr3Element &root = report.document.root;
    // An object marks its band or page as scripted, so that band or page runs its handlers even
    // when it has none of its own.
    const auto note = [&](const void *item, const ElementPath &path, const void *owner) {
        const Fr3Element *e = root.at(path);
        const QString handler = e ? e->value(u"OnBeforePrint") : QString();
        if (!m_script.hasHandler(handler))
            return;
        m_handlers.insert(item, handler);
        m_scripted.insert(owner);
    };
    for (const ReportPage &page : report.pages) {
        note(&page, page.path, &page);
        for (const ReportObject &o : page.objects)
            note(&o, o.path, &page);
        for (const Band &band : page.bands) {
            note(&band, band.path, &band);
            for (const ReportObject &o : band.objects)
                note(&o, o.path, &band);
        }
    }
}

void PlacementScript::runHandlers(const QString &own, const std::vector<ReportObject> &objects,
    int row, int line, qint32 *first, qint32 *count)
{
    ExpressionContext &context = m_host.context();
    context.row = row;
    context.line = line;
    // The count of prepared pages, which already includes the page being filled.
    context.page = int(m_out.pages.size());
    m_host.begin(&objects, &m_base);
    // The page's or band's own handler runs first, then its objects' handlers in their order.
    m_script.run(own, m_host);
    for (const ReportObject &o : objects)
        m_script.run(handlerOf(&o), m_host);
    std::vector<ScriptedObject> changes = m_host.takeChanges();
    // With no changes the placement keeps the range it already holds.
    if (changes.empty())
        return;
    // Labels mostly come out alike (the same objects hidden, the same text with its fields
    // still to fill in): such a placement shares the copies of the one before.
    if (sameAsLast(changes)) {
        *first = m_lastFirst;
        *count = m_lastCount;
        return;
    }
    // Checked before appending: 4999990 copies stored plus 20 new ones throws.
    if (m_out.scripted.size() + changes.size() > maxScriptedObjects)
        throw TemplateError(
            tr("Skript šablony mění příliš mnoho objektů (více než %1).").arg(maxScriptedObjects));
    *first = m_lastFirst = qint32(m_out.scripted.size());
    *count = m_lastCount = qint32(changes.size());
    for (ScriptedObject &c : changes)
        m_out.scripted.push_back(std::move(c));
}

bool PlacementScript::sameAsLast(const std::vector<ScriptedObject> &changes) const
{
    // A range of another length never matches. As changes is never empty here, the initial count
    // of 0 never matches either.
    if (m_lastCount != qint32(changes.size()))
        return false;
    for (size_t i = 0; i < changes.size(); ++i) {
        const ScriptedObject &a = changes[i];
        // m_lastFirst must track the copies' current position, which copiesDropped keeps in step
        // when earlier copies are removed.
        const ScriptedObject &b = m_out.scripted[size_t(m_lastFirst) + i];
        if (a.design != b.design || !ObjectScriptHost::sameSettable(a.printed, b.printed))
            return false;
    }
    return true;
}

void PlacementScript::beforeBand(PlacedBand &placed)
{
    if (!m_scripted.contains(placed.band))
        return;
    runHandlers(handlerOf(placed.band), placed.band->objects, placed.row, placed.line,
        &placed.firstScripted, &placed.scriptedCount);
}

void PlacementScript::beforePage(PreparedPage &page, int row)
{
    if (!m_scripted.contains(page.page))
        return;
    runHandlers(
        handlerOf(page.page), page.page->objects, row, 1, &page.firstScripted, &page.scriptedCount);
}

void PlacementScript::finish()
{
    const QString warning = m_script.takeWarning();
    if (!warning.isEmpty())
        m_out.warnings.append(warning);
}
