#include "labelplaces.h"

#include "datasource.h"
#include "listdataset.h"
#include "preparer.h"

#include <QDateTime>

namespace {

bool isList(const QString &dataSet)
{
    return dataSet.compare(listDataSetName, Qt::CaseInsensitive) == 0;
}

// Rows with the list's fields and no values: a sheet is laid out over them as over the list.
class BlankRows : public DataSource
{
public:
    explicit BlankRows(int count)
        : m_count(count)
    { }
    int rowCount() const override { return m_count; }
    QStringList fieldNames() const override
    {
        return { QStringLiteral("id"), QStringLiteral("kod"), QStringLiteral("kods"),
            QStringLiteral("nazev"), QStringLiteral("cena"), QStringLiteral("text1"),
            QStringLiteral("text2"), QStringLiteral("text3"), QStringLiteral("text4"),
            QStringLiteral("text5") };
    }
    QVariant value(int, int) const override { return {}; }

private:
    int m_count;
};

// List labels placed on the first page.
int onFirstPage(const PreparedReport &prepared)
{
    if (prepared.pages.empty())
        return 0;
    const PreparedPage &page = prepared.pages.front();
    int labels = 0;
    for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i) {
        const PlacedBand &placed = prepared.bands[size_t(i)];
        if (placed.row >= 0 && placed.band->isData() && isList(placed.band->dataSetName))
            ++labels;
    }
    return labels;
}

} // namespace

namespace LabelPlaces {

bool readsList(const Report &report)
{
    for (const ReportPage &page : report.pages) {
        if (isList(page.dataSetName))
            return true;
        for (const Band &band : page.bands)
            if (band.isData() && isList(band.dataSetName))
                return true;
    }
    return false;
}

int perSheet(const Report &report)
{
    if (!readsList(report))
        return 0;
    // More rows until they reach past the first page: then it is as full as a sheet gets.
    for (int rows = 64; rows <= 65536; rows *= 4) {
        const BlankRows blank(rows);
        const PreparedReport prepared = Preparer::prepare(report, blank, QDateTime());
        if (prepared.pageCount() > 1 || rows == 65536)
            return onFirstPage(prepared);
    }
    return 0;
}

}
