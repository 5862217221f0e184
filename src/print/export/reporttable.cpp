/*
 * Builds what a laid-out table cell shows from its page's objects, and adds up the column widths
 * into the table's width.
 */
#include "reporttable.h"

#include <numeric>

QString TablePage::text(const TableCell &cell) const
{
    // One object's text passes unchanged, even when empty; with several, the empty texts are
    // skipped before joining.
    if (cell.objects.size() == 1)
        return objects[size_t(cell.objects.front())].text;
    QStringList lines;
    for (const int index : cell.objects)
        if (!objects[size_t(index)].text.isEmpty())
            lines.append(objects[size_t(index)].text);
    return lines.join(u'\n');
}

const std::optional<PrintedNumber> &TablePage::number(const TableCell &cell) const
{
    static const std::optional<PrintedNumber> none;
    return cell.objects.size() == 1 ? objects[size_t(cell.objects.front())].number : none;
}

double ReportTable::widthMm() const
{
    return std::accumulate(columnWidthMm.begin(), columnWidthMm.end(), 0.0);
}
