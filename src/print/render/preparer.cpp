#include "preparer.h"

#include "datasource.h"
#include "expression.h"
#include "templateerror.h"

#include <QCoreApplication>
#include <QObject>

namespace {

const QString boundName = QStringLiteral("frxDBDataset1");

bool isBoundToList(const QString &name)
{
    return name.compare(boundName, Qt::CaseInsensitive) == 0;
}

// Lays out one template page; the state of the page being filled lives here.
class PageLayout
{
public:
    PageLayout(
        const Report &report, const ReportPage &page, const DataSource &data, PreparedReport &out)
        : m_report(report)
        , m_page(page)
        , m_data(data)
        , m_out(out)
    {
        const double mm = 96.0 / 25.4;
        m_left = page.leftMarginMm * mm;
        m_top = page.topMarginMm * mm;
        m_bottom = page.paperHeightPx() - page.bottomMarginMm * mm;
        for (const Band &b : page.bands)
            if (b.kind == BandKind::PageFooter && b.visible)
                m_footerHeight += b.height;
        m_ctx.data = &data;
        m_ctx.variables = &report.variables;
        m_ctx.now = out.preparedAt;
    }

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
            printDataBand(*band);
        for (const Band *b : bandsOf(BandKind::ReportSummary))
            placeFullWidth(*b, lastRow(), 0);
        finishPage();
    }

private:
    std::vector<const Band *> bandsOf(BandKind a, BandKind b = BandKind::Other) const
    {
        std::vector<const Band *> found;
        for (const Band &band : m_page.bands)
            if (band.visible && (band.kind == a || band.kind == b))
                found.push_back(&band);
        return found;
    }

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

    double footerTop() const { return m_bottom - m_footerHeight; }

    void newPage(bool first)
    {
        PreparedPage p;
        p.page = &m_page;
        p.row = m_pageRow;
        p.firstBand = qsizetype(m_out.bands.size());
        m_out.pages.push_back(p);
        m_pageStart = m_out.bands.size();
        m_y = m_top;
        m_column = 0;
        if (first && m_page.titleBeforeHeader)
            for (const Band *b : bandsOf(BandKind::ReportTitle))
                placeFullWidth(*b, -1, 0);
        for (const Band *b : bandsOf(BandKind::PageHeader))
            placeFullWidth(*b, -1, 0);
        m_columnTop = m_y;
    }

    void finishPage()
    {
        double y = footerTop();
        for (const Band *b : bandsOf(BandKind::PageFooter)) {
            add(*b, m_left, y, m_out.pages.back().row, 0);
            y += b->height;
        }
        PreparedPage &p = m_out.pages.back();
        p.bandCount = qsizetype(m_out.bands.size()) - p.firstBand;
    }

    void add(const Band &band, double x, double y, int row, int line)
    {
        m_out.bands.push_back({ &band, float(x), float(y), row, line });
        PreparedPage &p = m_out.pages.back();
        if (p.row < 0 && row >= 0)
            p.row = row;
    }

    bool pageIsEmpty() const { return m_out.bands.size() == m_pageStart && m_y <= m_top; }

    // Title, header and summary bands: page wide, starting a new page when they do not fit.
    void placeFullWidth(const Band &band, int row, int line)
    {
        if (m_y + band.height > footerTop() + 0.01 && m_y > m_columnTop) {
            finishPage();
            newPage(false);
        }
        add(band, m_left, m_y, row, line);
        m_y += band.height;
        if (const Band *child = childOf(band))
            placeFullWidth(*child, row, line);
    }

    double columnLeft() const { return m_left + m_page.columnLeftMm(m_column) * 96.0 / 25.4; }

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

    // Places a band (with its band columns) in the current page column.
    void placeInColumn(const Band &band, double xOffset, int row, int line)
    {
        const bool fits = m_y + band.height <= footerTop() + 0.01;
        // A band taller than a fresh column is printed there anyway, cut off by the paper.
        if (!fits && !(m_y <= m_columnTop + 0.01))
            nextColumn();
        add(band, columnLeft() + xOffset, m_y, row, line);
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

    void printDataBand(const Band &band)
    {
        int rows = 0;
        bool bound = false;
        if (!band.dataSetName.isEmpty()) {
            if (!isBoundToList(band.dataSetName))
                throw TemplateError(
                    QCoreApplication::translate("Preparer", "Datová sada „%1“ neexistuje.")
                        .arg(band.dataSetName));
            rows = m_data.rowCount();
            bound = true;
        } else {
            rows = band.rowCount; // virtual records
        }
        if (rows <= 0)
            return;
        for (const Band *b : bandsOf(BandKind::Header))
            placeFullWidth(*b, -1, 0);

        const int cells = std::max(1, band.columns);
        const double pitch = band.columnWidth + band.columnGap;
        const Band *child = childOf(band);
        const double rowHeight = band.height + (child ? child->height : 0);
        int line = 0;
        int cell = 0;
        for (int r = 0; r < rows; ++r) {
            const int row = bound ? r : (m_data.rowCount() > 0 ? 0 : -1);
            if (bound && !passesFilter(band, row, line + 1))
                continue;
            ++line;
            if (cell == 0 && m_y + rowHeight > footerTop() + 0.01 && m_y > m_columnTop + 0.01)
                nextColumn();
            if (band.startNewPage && line > 1 && cell == 0) {
                finishPage();
                newPage(false);
            }
            placeInColumn(band, cell * pitch, row, line);
            if (child)
                add(*child, columnLeft() + cell * pitch, m_y + band.height, row, line);
            if (++cell >= cells) {
                cell = 0;
                m_y += rowHeight;
            }
        }
        if (cell != 0)
            m_y += rowHeight;
        for (const Band *b : bandsOf(BandKind::Footer))
            placeFullWidth(*b, lastRow(), line);
    }

    const Report &m_report;
    const ReportPage &m_page;
    const DataSource &m_data;
    PreparedReport &m_out;
    ExpressionContext m_ctx;
    double m_left = 0, m_top = 0, m_bottom = 0, m_footerHeight = 0;
    double m_y = 0, m_columnTop = 0;
    int m_column = 0;
    int m_pageRow = -1;
    size_t m_pageStart = 0;
};

} // namespace

PreparedReport Preparer::prepare(const Report &report, const DataSource &data, const QDateTime &now)
{
    PreparedReport out;
    out.report = &report;
    out.data = &data;
    out.preparedAt = now;
    for (const ReportPage &page : report.pages) {
        if (!page.dataSetName.isEmpty() && !isBoundToList(page.dataSetName))
            throw TemplateError(
                QCoreApplication::translate("Preparer", "Datová sada „%1“ neexistuje.")
                    .arg(page.dataSetName));
        if (page.dataSetName.isEmpty()) {
            PageLayout(report, page, data, out).run();
        } else {
            // A page bound to the list is printed once per record.
            for (int row = 0; row < data.rowCount(); ++row)
                PageLayout(report, page, data, out).run(row);
        }
    }
    // Objects on a page without a band show the first record.
    for (PreparedPage &p : out.pages)
        if (p.row < 0 && data.rowCount() > 0)
            p.row = 0;
    return out;
}
