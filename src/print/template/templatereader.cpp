#include "templatereader.h"

#include "fr3values.h"
#include "propdata.h"
#include "templateerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

using namespace Fr3Values;

namespace {

struct Context
{
    bool fmx = false;
    QStringList *warnings = nullptr;
    QList<const Fr3Element *> styles; // <Styles> items: a named set of font, fill and frame
};

// An object that names a style takes the style's font, fill and frame over its own.
Fr3Element withStyle(const Fr3Element &e, const Context &ctx)
{
    const QString name = e.value(u"Style");
    if (name.isEmpty())
        return e;
    for (const Fr3Element *style : ctx.styles) {
        if (style->value(u"Name").compare(name, Qt::CaseInsensitive) != 0)
            continue;
        Fr3Element styled = e;
        for (const auto &a : style->attributes)
            if (a.first.compare(u"Name", Qt::CaseInsensitive) != 0)
                styled.set(a.first, a.second);
        if (style->has(u"Font.Name"))
            styled.set(QStringLiteral("ParentFont"), QStringLiteral("False"));
        return styled;
    }
    return e;
}

double num(const Fr3Element &e, QStringView name, double fallback)
{
    return toNumber(e.value(name), fallback);
}

bool flag(const Fr3Element &e, QStringView name, bool fallback)
{
    return toBool(e.value(name), fallback);
}

FontSpec readFont(const Fr3Element &e, const FontSpec &parent, const Context &ctx)
{
    // With ParentFont (the default) the designer writes the parent's font values anyway, so the
    // values present always win and the missing ones come from the band, page or report.
    FontSpec font = parent;
    if (e.has(u"Font.Name"))
        font.family = e.value(u"Font.Name");
    if (e.has(u"Font.Height"))
        font.heightPx = std::abs(num(e, u"Font.Height", -13));
    if (e.has(u"Font.Style"))
        font.style = e.value(u"Font.Style").toInt();
    if (e.has(u"Font.Color"))
        font.color = toColor(e.value(u"Font.Color"), Qt::black, ctx.fmx);
    if (font.color.alpha() == 0)
        font.color = Qt::black;
    return font;
}

FrameSpec readFrame(const Fr3Element &e, const Context &ctx)
{
    FrameSpec frame;
    frame.lines = e.value(u"Frame.Typ").toInt();
    frame.width = num(e, u"Frame.Width", 1);
    frame.color = toColor(e.value(u"Frame.Color"), Qt::black, ctx.fmx);
    static const QStringList styles
        = { "fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble" };
    switch (toEnum(e.value(u"Frame.Style"), styles, 0)) {
    case 1:
        frame.style = Qt::DashLine;
        break;
    case 2:
        frame.style = Qt::DotLine;
        break;
    case 3:
        frame.style = Qt::DashDotLine;
        break;
    case 4:
        frame.style = Qt::DashDotDotLine;
        break;
    case 5:
        frame.doubleLine = true;
        break;
    default:
        break;
    }
    return frame;
}

QColor readFill(const Fr3Element &e, const Context &ctx)
{
    if (e.has(u"Fill.BackColor"))
        return toColor(e.value(u"Fill.BackColor"), Qt::transparent, ctx.fmx);
    return toColor(e.value(u"Color"), Qt::transparent, ctx.fmx);
}

QString memoText(const Fr3Element &e)
{
    for (QStringView name : { u"Text", u"Memo.Text", u"Memo.UTF8W", u"Memo.UTF8" })
        if (e.has(name))
            return e.value(name);
    return {};
}

ObjectKind kindOf(const QString &className)
{
    if (className == u"TfrxMemoView" || className == u"TfrxSysMemoView"
        || className == u"TfrxDMPMemoView")
        return ObjectKind::Memo;
    if (className == u"TfrxBarCodeView")
        return ObjectKind::Barcode;
    if (className == u"TfrxBarcode2DView")
        return ObjectKind::Barcode2D;
    if (className == u"TfrxPictureView")
        return ObjectKind::Picture;
    if (className == u"TfrxLineView")
        return ObjectKind::Line;
    if (className == u"TfrxShapeView")
        return ObjectKind::Shape;
    if (className == u"TfrxGradientView")
        return ObjectKind::Gradient;
    return ObjectKind::Unsupported;
}

QString fromUtf16Hex(const QString &hex)
{
    const QByteArray bytes = PropData::fromHex(hex);
    return QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
}

ReportObject readObject(const Fr3Element &original, const FontSpec &parentFont, const Context &ctx)
{
    const Fr3Element e = withStyle(original, ctx);
    ReportObject o;
    o.className = e.name;
    o.kind = kindOf(e.name);
    o.name = e.value(u"Name");
    o.left = num(e, u"Left", 0);
    o.top = num(e, u"Top", 0);
    o.width = num(e, u"Width", 0);
    o.height = num(e, u"Height", 0);
    o.visible = flag(e, u"Visible", true);
    o.printable = flag(e, u"Printable", true);
    o.frame = readFrame(e, ctx);
    o.fill = readFill(e, ctx);
    o.font = readFont(e, parentFont, ctx);
    o.dataSetName = e.value(u"DataSetName");
    o.dataField = e.value(u"DataField");
    o.rotation = num(e, u"Rotation", 0);
    o.text = memoText(e);
    static const QStringList hAligns = { "haLeft", "haRight", "haCenter", "haBlock" };
    static const QStringList vAligns = { "vaTop", "vaBottom", "vaCenter" };
    o.hAlign = static_cast<HAlign>(toEnum(e.value(u"HAlign"), hAligns, 0));
    o.vAlign = static_cast<VAlign>(toEnum(e.value(u"VAlign"), vAligns, 0));

    switch (o.kind) {
    case ObjectKind::Memo: {
        o.wordWrap = flag(e, u"WordWrap", true);
        o.clipped = flag(e, u"Clipped", true);
        o.autoWidth = flag(e, u"AutoWidth", false);
        o.allowExpressions = flag(e, u"AllowExpressions", true);
        o.hideZeros = flag(e, u"HideZeros", false);
        o.htmlTags = flag(e, u"AllowHTMLTags", false);
        o.gapX = num(e, u"GapX", 2);
        o.gapY = num(e, u"GapY", 1);
        o.lineSpacing = num(e, u"LineSpacing", 2);
        o.charSpacing = num(e, u"CharSpacing", 0);
        static const QStringList kinds = { "fkText", "fkNumeric", "fkDateTime", "fkBoolean" };
        o.displayFormat.kind
            = static_cast<DisplayFormat::Kind>(toEnum(e.value(u"DisplayFormat.Kind"), kinds, 0));
        o.displayFormat.formatStr = e.value(u"DisplayFormat.FormatStr");
        o.displayFormat.decimalSeparator = e.value(u"DisplayFormat.DecimalSeparator");
        o.displayFormat.thousandSeparator = e.value(u"DisplayFormat.ThousandSeparator");
        break;
    }
    case ObjectKind::Barcode:
    case ObjectKind::Barcode2D: {
        o.barType = e.value(u"BarType",
            o.kind == ObjectKind::Barcode ? QStringLiteral("bcCode39")
                                          : QStringLiteral("bcCodeQR"));
        o.expression = e.value(u"Expression");
        o.zoom = num(e, u"Zoom", 1);
        if (o.zoom <= 0)
            o.zoom = 1;
        o.showText = flag(e, u"ShowText", o.kind == ObjectKind::Barcode);
        o.autoSize = flag(e, u"AutoSize", true);
        o.barColor = toColor(e.value(u"ColorBar"), Qt::black, ctx.fmx);
        if (o.barColor.alpha() == 0)
            o.barColor = Qt::black;
        if (e.has(u"HexData"))
            o.text = fromUtf16Hex(e.value(u"HexData"));
        o.errorLevel = e.value(u"BarProperties.ErrorLevels");
        o.pixelSize = num(e, u"BarProperties.PixelSize", 4);
        o.quietZone = e.value(u"BarProperties.QuietZone").toInt();
        // A bar code's font is Arial 9 pt unless the template says otherwise.
        if (!e.has(u"Font.Height"))
            o.font.heightPx = 12;
        break;
    }
    case ObjectKind::Picture:
        o.imageData = PropData::readPicture(e.value(u"Picture.PropData"));
        o.fileLink = e.value(u"FileLink");
        o.stretched = flag(e, u"Stretched", true);
        o.keepAspectRatio = flag(e, u"KeepAspectRatio", true);
        o.center = flag(e, u"Center", false);
        break;
    case ObjectKind::Line:
        o.diagonal = flag(e, u"Diagonal", false);
        break;
    case ObjectKind::Shape: {
        static const QStringList shapes = { "skRectangle", "skRoundRectangle", "skEllipse",
            "skTriangle", "skDiamond", "skDiagonal1", "skDiagonal2" };
        o.shape = static_cast<ReportObject::Shape>(toEnum(e.value(u"Shape"), shapes, 0));
        o.curve = num(e, u"Curve", 0);
        break;
    }
    case ObjectKind::Gradient: {
        o.beginColor = toColor(e.value(u"BeginColor"), Qt::white, ctx.fmx);
        o.endColor = toColor(e.value(u"EndColor"), Qt::white, ctx.fmx);
        static const QStringList styles = { "gsHorizontal", "gsVertical", "gsElliptic",
            "gsRectangle", "gsVertCenter", "gsHorizCenter" };
        o.gradientStyle
            = static_cast<ReportObject::GradientStyle>(toEnum(e.value(u"Style"), styles, 0));
        break;
    }
    case ObjectKind::Unsupported:
        if (ctx.warnings)
            ctx.warnings->append(
                QCoreApplication::translate("TemplateReader", "Objekt %1 (%2) se netiskne.")
                    .arg(o.name, o.className));
        break;
    }
    return o;
}

BandKind bandKindOf(const QString &className)
{
    static const QList<QPair<QString, BandKind>> kinds = {
        { "TfrxReportTitle", BandKind::ReportTitle },
        { "TfrxPageHeader", BandKind::PageHeader },
        { "TfrxColumnHeader", BandKind::ColumnHeader },
        { "TfrxHeader", BandKind::Header },
        { "TfrxGroupHeader", BandKind::GroupHeader },
        { "TfrxMasterData", BandKind::MasterData },
        { "TfrxDetailData", BandKind::DetailData },
        { "TfrxSubdetailData", BandKind::DetailData },
        { "TfrxGroupFooter", BandKind::GroupFooter },
        { "TfrxFooter", BandKind::Footer },
        { "TfrxChild", BandKind::Child },
        { "TfrxColumnFooter", BandKind::ColumnFooter },
        { "TfrxReportSummary", BandKind::ReportSummary },
        { "TfrxPageFooter", BandKind::PageFooter },
        { "TfrxOverlay", BandKind::Overlay },
    };
    for (const auto &k : kinds)
        if (k.first == className)
            return k.second;
    if (className.startsWith(u"TfrxDataBand"))
        return BandKind::DetailData;
    return BandKind::Other;
}

bool isBand(const QString &className)
{
    return bandKindOf(className) != BandKind::Other;
}

Band readBand(const Fr3Element &e, const FontSpec &pageFont, const Context &ctx)
{
    Band band;
    band.className = e.name;
    band.kind = bandKindOf(e.name);
    band.name = e.value(u"Name");
    band.top = num(e, u"Top", 0);
    band.width = num(e, u"Width", 0);
    band.height = num(e, u"Height", 0);
    band.visible = flag(e, u"Visible", true);
    band.startNewPage = flag(e, u"StartNewPage", false);
    band.columns = std::max(1, e.value(u"Columns").toInt());
    band.columnWidth = num(e, u"ColumnWidth", 0);
    band.columnGap = num(e, u"ColumnGap", 0);
    band.dataSetName = e.value(u"DataSetName");
    band.rowCount = e.value(u"RowCount").toInt();
    band.childName = e.value(u"Child");
    band.filter = e.value(u"Filter");
    const FontSpec font = readFont(e, pageFont, ctx);
    for (const auto &c : e.children)
        band.objects.push_back(readObject(c, font, ctx));
    return band;
}

ReportPage readPage(const Fr3Element &e, const FontSpec &reportFont, const Context &ctx)
{
    ReportPage page;
    page.name = e.value(u"Name");
    page.paperWidthMm = num(e, u"PaperWidth", 210);
    page.paperHeightMm = num(e, u"PaperHeight", 297);
    page.paperSize = e.value(u"PaperSize", QStringLiteral("9")).toInt();
    page.landscape = toEnum(e.value(u"Orientation"), { "poPortrait", "poLandscape" }, 0) == 1;
    page.leftMarginMm = num(e, u"LeftMargin", 0);
    page.rightMarginMm = num(e, u"RightMargin", 0);
    page.topMarginMm = num(e, u"TopMargin", 0);
    page.bottomMarginMm = num(e, u"BottomMargin", 0);
    page.columns = std::max(1, e.value(u"Columns").toInt());
    page.columnWidthMm = num(e, u"ColumnWidth", 0);
    for (const QString &line : toLines(e.value(u"ColumnPositions.Text"))) {
        bool ok = false;
        const double v = toNumber(line, 0, &ok);
        if (ok)
            page.columnPositionsMm.append(v);
    }
    page.dataSetName = e.value(u"DataSetName");
    page.visible = flag(e, u"Visible", true);
    page.titleBeforeHeader = flag(e, u"TitleBeforeHeader", true);
    page.frame = readFrame(e, ctx);
    page.fill = readFill(e, ctx);
    const FontSpec font = readFont(e, reportFont, ctx);
    for (const auto &c : e.children) {
        if (isBand(c.name))
            page.bands.push_back(readBand(c, font, ctx));
        else
            page.objects.push_back(readObject(c, font, ctx));
    }
    // Bands print by kind, then top to bottom as the designer placed them; the file order is not
    // the print order.
    std::stable_sort(page.bands.begin(), page.bands.end(), [](const Band &a, const Band &b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.top < b.top;
    });
    return page;
}

} // namespace

double ReportPage::columnLeftMm(int column) const
{
    if (column < columnPositionsMm.size() && columns > 1)
        return columnPositionsMm[column];
    return column * columnWidthMm;
}

namespace TemplateReader {

void rebuildModel(Report &report)
{
    const Fr3Element &root = report.document.root;
    report.pages.clear();
    report.warnings.clear();
    report.dataSetNames.clear();
    report.variables.clear();
    report.fmx = toBool(root.value(u"ReportOptions.IsFMXReport"), false);
    report.script = root.value(u"ScriptText.Text");

    if (root.has(u"PropData")) {
        const auto lists = PropData::readReportLists(root.value(u"PropData"));
        report.dataSetNames = lists.dataSetNames;
        report.variables = lists.variables;
    }
    for (const auto &c : root.children) {
        if (c.name.compare(u"Datasets", Qt::CaseInsensitive) == 0) {
            for (const auto &item : c.children)
                if (!item.value(u"DataSetName").isEmpty())
                    report.dataSetNames.append(item.value(u"DataSetName"));
        } else if (c.name.compare(u"Variables", Qt::CaseInsensitive) == 0) {
            for (const auto &item : c.children)
                report.variables.append({ item.value(u"Name"), item.value(u"Value") });
        }
    }
    report.dataSetNames.removeDuplicates();

    Context ctx { report.fmx, &report.warnings, {} };
    if (const Fr3Element *styles = root.child(u"Styles"))
        for (const Fr3Element &item : styles->children)
            ctx.styles.append(&item);
    const FontSpec reportFont;
    for (const auto &c : root.children) {
        if (c.name == u"TfrxReportPage") {
            ReportPage page = readPage(c, reportFont, ctx);
            if (page.visible)
                report.pages.push_back(std::move(page));
        }
    }
    // Scripts are kept for saving but never run; say so when one does more than nothing.
    QString body = report.script;
    body.remove(QRegularExpression(QStringLiteral(R"re(//[^\n]*)re")));
    body = body.simplified().toLower();
    if (!body.isEmpty() && body != u"begin end." && body != u"begin end")
        report.warnings.append(
            QCoreApplication::translate("TemplateReader", "Skript šablony se nespouští."));
    if (toBool(root.value(u"DotMatrixReport"), false))
        report.warnings.append(QCoreApplication::translate(
            "TemplateReader", "Jehličkové sestavy se tisknou jako běžné."));
}

Report read(const QByteArray &bytes, const QString &fileName)
{
    Report report;
    report.fileName = fileName;
    report.document = Fr3Document::parse(bytes, fileName);
    rebuildModel(report);
    return report;
}

Report load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(
            QCoreApplication::translate("TemplateReader", "Šablonu %1 nelze otevřít: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
    return read(file.readAll(), QDir::toNativeSeparators(path));
}

}
