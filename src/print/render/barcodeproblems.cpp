/*
 * Finds the labels whose bar code data cannot be encoded. It walks a prepared report page by page,
 * expanding each visible, printable bar code object's data in its band's or page's expression
 * context and encoding it without drawing. Failures are grouped by item text and reason, and each
 * group counts its labels. find checks every page in one pass, while PageByPage checks pages as
 * they are handed to it. notes and labelCount summarize the groups.
 */
#include "barcodeproblems.h"

#include "barcodeencoder.h"
#include "barcodetype.h"
#include "datasource.h"
#include "expression.h"
#include "textexpander.h"
#include "valueformat.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("BarcodeProblems", text);
}

QString fieldText(const DataSource *data, int row, const char *field)
{
    // With no data source or a negative row, the text is empty, so itemText falls back to its
    // wording without that part.
    if (!data || row < 0)
        return {};
    const int index = data->fieldIndex(QString::fromLatin1(field));
    return index < 0 ? QString() : ValueFormat::toText(data->value(row, index)).trimmed();
}

// "Mléko (kód 8590001000035)", or what of it the record has.
QString itemText(const DataSource *data, int row)
{
    const QString name = fieldText(data, row, "nazev");
    const QString code = fieldText(data, row, "kod");
    if (name.isEmpty() && code.isEmpty())
        return tr("položka bez názvu a kódu");
    if (code.isEmpty())
        return tr("„%1“").arg(name);
    if (name.isEmpty())
        return tr("kód %1").arg(code);
    return tr("„%1“ (kód %2)").arg(name, code);
}

bool hasCode(const std::vector<ReportObject> &objects)
{
    return std::any_of(objects.begin(), objects.end(), [](const ReportObject &o) {
        return o.kind == ObjectKind::Barcode || o.kind == ObjectKind::Barcode2D;
    });
}

class Finder
{
public:
    explicit Finder(const PreparedReport &prepared)
        : m_prepared(prepared)
    {
        // Only report-wide values are set here; page() overwrites page, row, line and the
        // aggregate fields before each check.
        m_context.data = prepared.data;
        m_context.totalPages = prepared.totalPages();
        m_context.now = prepared.preparedAt;
        m_context.variables = prepared.report ? &prepared.report->variables : nullptr;
        m_context.convertNulls = prepared.report && prepared.report->convertNulls;
    }

    // Checks the labels of page p.
    void page(int p)
    {
        const PreparedPage &page = m_prepared.pages[size_t(p)];
        m_context.page = p + 1;
        const std::vector<AggregateRange> &ranges = m_prepared.aggregates;
        // lower_bound needs the ranges sorted by band. The iterator then only moves forward as i
        // grows, so each band finds its range without a new search. For example, with ranges at
        // bands 3 and 7 and a page starting at band 5, it starts at 7 and matches when i reaches
        // 7.
        auto range = std::lower_bound(ranges.begin(), ranges.end(), page.firstBand,
            [](const AggregateRange &r, qsizetype band) { return r.band < band; });
        for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i) {
            const PlacedBand &placed = m_prepared.bands[size_t(i)];
            // The iterator is advanced before bands without codes are skipped, so it stays in step
            // with i.
            while (range != ranges.end() && range->band < i)
                ++range;
            if (!hasCode(placed.band->objects))
                continue;
            m_context.row = placed.row;
            m_context.line = placed.line;
            // Cleared for every band, so a band with no range of its own does not see the previous
            // band's aggregate rows.
            m_context.aggregateRows = nullptr;
            m_context.aggregateCount = 0;
            if (range != ranges.end() && range->band == i) {
                m_context.aggregateRows = m_prepared.aggregateRows.data() + range->first;
                m_context.aggregateCount = range->count;
            }
            for (const ReportObject &object : placed.band->objects)
                check(m_prepared.printed(placed, object), placed.row);
        }
        if (!hasCode(page.page->objects))
            return;
        m_context.row = page.row;
        m_context.line = 1;
        m_context.aggregateRows = nullptr;
        m_context.aggregateCount = 0;
        for (const ReportObject &object : page.page->objects)
            check(m_prepared.printed(page, object), page.row);
    }

    std::vector<BarcodeProblem> take() { return std::move(m_found); }

private:
    void check(const ReportObject &o, int row)
    {
        if ((o.kind != ObjectKind::Barcode && o.kind != ObjectKind::Barcode2D) || !o.visible
            || !o.printable)
            return;
        QString error;
        const QString data = TextExpander::barcodeData(o, m_context, &error);
        // Expansion errors and empty data are not reported as encoding problems.
        if (!error.isEmpty() || data.isEmpty())
            return;
        const BarcodeType *type = BarcodeTypes::find(o.barType);
        if (!type)
            return; // told once for the template, not per label
        const QString reason = BarcodeEncoder::encode(
            *type, data, false, o.errorLevel, &m_code, o.wideBarRatio, o.checkDigit);
        if (reason.isEmpty())
            return;
        const QString item = itemText(m_prepared.data, row);
        // The newline joins item and reason into one key, so the same reason for the same item on
        // many labels makes one entry whose label count grows.
        const QString key = item + u'\n' + reason;
        const auto known = m_index.constFind(key);
        if (known != m_index.constEnd()) {
            ++m_found[*known].labels;
            return;
        }
        // The index is taken before push_back, so size() is the position of the entry being added.
        m_index.insert(key, m_found.size());
        m_found.push_back({ row, item, reason, 1 });
    }

    const PreparedReport &m_prepared;
    ExpressionContext m_context;
    EncodedBarcode m_code;
    std::vector<BarcodeProblem> m_found;
    QHash<QString, size_t> m_index;
};

} // namespace

namespace BarcodeProblems {

std::vector<BarcodeProblem> find(const PreparedReport &prepared)
{
    Finder finder(prepared);
    for (int p = 0; p < prepared.pageCount(); ++p)
        finder.page(p);
    return finder.take();
}

struct PageByPage::Found : Finder
{
    using Finder::Finder;
};

PageByPage::PageByPage() = default;
PageByPage::~PageByPage() = default;

void PageByPage::check(const PreparedReport &prepared, int page)
{
    // Prepared reports are told apart by address: the first call, or a report at another address,
    // starts a new Finder with a fresh context.
    if (!m_found || m_checked != &prepared) {
        std::vector<BarcodeProblem> earlier = m_found ? m_found->take() : m_earlier;
        m_earlier = std::move(earlier);
        m_found = std::make_unique<Found>(prepared);
        m_checked = &prepared;
    }
    m_found->page(page);
}

std::vector<BarcodeProblem> PageByPage::problems()
{
    // Earlier problems come first, then the current finder's; both are moved out.
    std::vector<BarcodeProblem> all = std::move(m_earlier);
    if (m_found)
        for (BarcodeProblem &p : m_found->take())
            all.push_back(std::move(p));
    return all;
}

QStringList notes(const std::vector<BarcodeProblem> &problems)
{
    QStringList out;
    for (const BarcodeProblem &p : problems)
        out.append(tr("Položka %1, štítků: %2 – %3").arg(p.item).arg(p.labels).arg(p.reason));
    return out;
}

int labelCount(const std::vector<BarcodeProblem> &problems)
{
    // Sums the label counts of all groups, e.g. groups of 3 and 2 labels give 5.
    int labels = 0;
    for (const BarcodeProblem &p : problems)
        labels += p.labels;
    return labels;
}

}
