#include "bandedits.h"

#include "componentnames.h"
#include "components.h"
#include "fieldedits.h"
#include "fr3class.h"
#include "newelements.h"
#include "units.h"

#include <algorithm>
#include <cmath>

namespace TemplateEdits {

namespace {

// Where the designer shows a band of a class among the others, top to bottom.
int stackOrder(QStringView className)
{
    static const QStringList order = { "TfrxReportTitle", "TfrxPageHeader", "TfrxColumnHeader",
        "TfrxHeader", "TfrxGroupHeader", "TfrxMasterData", "TfrxDetailData", "TfrxSubdetailData",
        "TfrxDataBand", "TfrxGroupFooter", "TfrxFooter", "TfrxColumnFooter", "TfrxReportSummary",
        "TfrxChild", "TfrxPageFooter", "TfrxOverlay" };
    for (int i = 0; i < order.size(); ++i)
        if (className.startsWith(order[i]))
            return i;
    return int(order.size());
}

bool isDataBand(QStringView className)
{
    return className == u"TfrxMasterData" || className == u"TfrxDetailData"
        || className == u"TfrxSubdetailData" || className.startsWith(u"TfrxDataBand");
}

// The designer leaves 5 mm above the first band and 6 mm between bands for their captions.
constexpr double firstTop = 18.89765;
constexpr double bandGap = 22.67718;

double attributeOf(const Fr3Element &e, QStringView name)
{
    const Fr3Attribute *a = Fr3Class::of(e.name).find(name);
    return a ? a->read(e, false).toDouble() : 0.0;
}

double pageWidthPx(const Fr3Element &page, bool dataBand)
{
    const int columns = std::max(1, int(attributeOf(page, u"Columns")));
    const double columnWidth = attributeOf(page, u"ColumnWidth");
    if (dataBand && columns > 1 && columnWidth > 0)
        return Units::mmToPixels(columnWidth);
    return Units::mmToPixels(attributeOf(page, u"PaperWidth") - attributeOf(page, u"LeftMargin")
        - attributeOf(page, u"RightMargin"));
}

// Places the new band (child index added of the page) after the bands that show above it and
// moves the bands below down where they would overlap; the others keep their Top.
void stack(Fr3Document &document, const ElementPath &page, int added)
{
    const Fr3Element p = *std::as_const(document.root).at(page); // a copy: the tree changes below
    struct Entry
    {
        int index;
        int order;
        double top;
    };
    QList<Entry> bands;
    for (int i = 0; i < p.children.size(); ++i)
        if (i != added && isBandClass(p.children[i].name))
            bands.append({ i, stackOrder(p.children[i].name), attributeOf(p.children[i], u"Top") });
    std::stable_sort(bands.begin(), bands.end(), [](const Entry &a, const Entry &b) {
        return a.order != b.order ? a.order < b.order : a.top < b.top;
    });
    const int order = stackOrder(p.children[added].name);
    const auto at
        = std::find_if(bands.begin(), bands.end(), [&](const Entry &e) { return e.order > order; });
    bands.insert(at, { added, order, -1 });

    double y = firstTop;
    for (const Entry &e : bands) {
        const double top = e.index == added ? y : std::max(e.top, y);
        if (top != e.top)
            document.setAttribute(page + ElementPath { e.index }, u"Top", top);
        y = top + attributeOf(p.children[e.index], u"Height") + bandGap;
    }
}

} // namespace

QString bandClass(BandType type)
{
    switch (type) {
    case BandType::ReportTitle:
        return QStringLiteral("TfrxReportTitle");
    case BandType::PageHeader:
        return QStringLiteral("TfrxPageHeader");
    case BandType::MasterData:
        return QStringLiteral("TfrxMasterData");
    case BandType::PageFooter:
        return QStringLiteral("TfrxPageFooter");
    case BandType::ReportSummary:
        return QStringLiteral("TfrxReportSummary");
    }
    return {};
}

bool addBand(
    Fr3Document &document, const QString &page, BandType type, double heightPx, QString *name)
{
    const std::optional<Component> target = findContainer(document.root, page);
    if (!target || target->role != Role::Page || !std::isfinite(heightPx) || heightPx <= 0)
        return false;
    const QString className = bandClass(type);
    const bool data = type == BandType::MasterData;
    const QString newName = uniqueName(document.root, nameStem(className));
    const double width = pageWidthPx(*document.root.at(target->path), data);

    // Only what every version of the format knows: the fill attributes of version 5 on would be
    // unknown to the readers of older templates.
    Fr3Element band;
    band.name = className;
    band.attributes = {
        { QStringLiteral("Name"), newName },
        { QStringLiteral("Frame.Typ"), QStringLiteral("0") },
        { QStringLiteral("Height"), number(document, heightPx) },
        { QStringLiteral("Left"), QStringLiteral("0") },
        { QStringLiteral("Top"), number(document, firstTop) },
        { QStringLiteral("Width"), number(document, width) },
    };
    if (data) {
        band.set(QStringLiteral("DataSet"), listDataSet());
        band.set(QStringLiteral("DataSetName"), listDataSet());
        band.set(QStringLiteral("RowCount"), QStringLiteral("0"));
    }
    // In the file after the bands that show above it, before those below and the objects.
    Fr3Element &p = *document.root.at(target->path);
    const int order = stackOrder(className);
    int index = 0;
    for (int i = 0; i < p.children.size(); ++i)
        if (isBandClass(p.children[i].name) && stackOrder(p.children[i].name) <= order)
            index = i + 1;
    p.children.insert(index, band);
    stack(document, target->path, index);
    if (data)
        ensureDataSet(document);
    if (name)
        *name = newName;
    return true;
}

bool setBandColumns(
    Fr3Document &document, const QString &band, int columns, double columnWidthPx, double gapPx)
{
    const std::optional<Component> target = findContainer(document.root, band);
    if (!target || target->role != Role::Band || columns < 1 || !std::isfinite(columnWidthPx)
        || !std::isfinite(gapPx) || columnWidthPx < 0 || gapPx < 0)
        return false;
    const Fr3Element e = *std::as_const(document.root).at(target->path); // as it was
    if (!isDataBand(e.name))
        return false;
    if (columnWidthPx == 0)
        columnWidthPx = std::max(0.0, (attributeOf(e, u"Width") - (columns - 1) * gapPx) / columns);
    bool changed = false;
    const auto put = [&](QStringView attribute, double value) {
        if (attributeOf(e, attribute) != value)
            changed = document.setAttribute(target->path, attribute, value) || changed;
    };
    // One column is what a missing Columns means too.
    if (std::max(1, int(attributeOf(e, u"Columns"))) != columns)
        changed = document.setAttribute(target->path, u"Columns", columns) || changed;
    put(u"ColumnWidth", columns > 1 ? columnWidthPx : attributeOf(e, u"ColumnWidth"));
    put(u"ColumnGap", columns > 1 ? gapPx : attributeOf(e, u"ColumnGap"));
    return changed;
}

bool fitBandsToPage(Fr3Document &document, const QString &page)
{
    const std::optional<Component> target = findContainer(document.root, page);
    if (!target || target->role != Role::Page)
        return false;
    const Fr3Element p = *std::as_const(document.root).at(target->path); // as it was
    bool changed = false;
    for (int i = 0; i < p.children.size(); ++i) {
        const Fr3Element &b = p.children[i];
        if (!isBandClass(b.name))
            continue;
        const double width = pageWidthPx(p, isDataBand(b.name));
        // Stored widths are rounded; a difference below a hundredth of a pixel is none.
        if (std::abs(attributeOf(b, u"Width") - width) > 0.01)
            changed = document.setAttribute(target->path + ElementPath { i }, u"Width", width)
                || changed;
    }
    return changed;
}

}
