#include "templatereader.h"

#include "fr3class.h"
#include "fr3values.h"
#include "propdata.h"
#include "templateerror.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

using namespace Fr3Values;

namespace {

struct Context
{
    const Fr3Document *document = nullptr;
    bool fmx = false;
    QStringList *warnings = nullptr;
    QString folder; // the template's: linked pictures without a folder are looked for there
};

// The values of one element, read through its class's table: a missing or unreadable attribute
// gives the table's default.
class Attributes
{
public:
    Attributes(const Fr3Element &element, bool argb)
        : m_element(element)
        , m_class(Fr3Class::of(element.name))
        , m_argb(argb)
    { }

    bool has(QStringView name) const { return attribute(name).spellingIn(m_element); }
    double number(QStringView name) const { return read(name).toDouble(); }
    int integer(QStringView name) const { return read(name).toInt(); } // also enums and bit sets
    bool flag(QStringView name) const { return read(name).toBool(); }
    QColor colour(QStringView name) const { return read(name).value<QColor>(); }
    QString string(QStringView name) const { return read(name).toString(); }
    // As written (an enumeration the table may not list, such as a newer bar type).
    QString raw(QStringView name) const { return attribute(name).text(m_element); }

private:
    const Fr3Attribute &attribute(QStringView name) const
    {
        static const Fr3Attribute none;
        if (const Fr3Attribute *a = m_class.find(name))
            return *a;
        qWarning("TemplateReader: the table of %s lacks %s", qPrintable(m_element.name),
            qPrintable(name.toString()));
        return none;
    }
    QVariant read(QStringView name) const { return attribute(name).read(m_element, m_argb); }

    const Fr3Element &m_element;
    const Fr3Class &m_class;
    bool m_argb;
};

// Applying a style copies its font, fill and frame into the object, and the object's own values
// are what it prints with. Where an object names a style but leaves some of them out, the style
// gives them; an edit of the object's own font therefore wins over its style.
Fr3Element withStyle(const Fr3Element &e, const Context &ctx)
{
    const Fr3Element *style = ctx.document->styleOf(e);
    if (!style)
        return e;
    Fr3Element styled = e;
    for (const auto &a : style->attributes)
        if (a.first.compare(u"Name", Qt::CaseInsensitive) != 0 && !styled.has(a.first))
            styled.attributes.append(a);
    return styled;
}

ElementPath childPath(ElementPath path, int index)
{
    path.append(index);
    return path;
}

// The font an element has when neither it nor its parents say otherwise.
FontSpec reportFont()
{
    const Fr3Class &page = Fr3Class::of(u"TfrxReportPage");
    FontSpec font;
    font.family = page.find(u"Font.Name")->defaultValue.toString();
    font.heightPx = std::abs(page.find(u"Font.Height")->defaultValue.toDouble());
    font.style = page.find(u"Font.Style")->defaultValue.toInt();
    font.color = page.find(u"Font.Color")->defaultValue.value<QColor>();
    return font;
}

FontSpec readFont(const Attributes &a, const FontSpec &parent)
{
    // With ParentFont (the default) the designer writes the parent's font values anyway, so the
    // values present always win and the missing ones come from the band, page or report.
    FontSpec font = parent;
    if (a.has(u"Font.Name"))
        font.family = a.string(u"Font.Name");
    if (a.has(u"Font.Height"))
        font.heightPx = std::abs(a.number(u"Font.Height"));
    if (a.has(u"Font.Style"))
        font.style = a.integer(u"Font.Style");
    if (a.has(u"Font.Color"))
        font.color = a.colour(u"Font.Color");
    if (font.color.alpha() == 0)
        font.color = Qt::black;
    return font;
}

FrameSpec readFrame(const Attributes &a)
{
    FrameSpec frame;
    frame.lines = a.integer(u"Frame.Typ");
    frame.width = a.number(u"Frame.Width");
    frame.color = a.colour(u"Frame.Color");
    switch (a.integer(u"Frame.Style")) {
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

QColor readFill(const Attributes &a)
{
    return a.has(u"Fill.BackColor") ? a.colour(u"Fill.BackColor") : a.colour(u"Color");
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

// A picture the engine would leave blank is named, so that a label missing its picture does not
// pass unnoticed: pictures taken from a data field, links computed by an expression, stored
// pictures in a format the program cannot decode (metafiles, icons), linked files that are not
// there.
void warnAboutPicture(const ReportObject &o, const Context &ctx)
{
    if (!ctx.warnings)
        return;
    if (!o.dataField.isEmpty()) {
        ctx.warnings->append(QCoreApplication::translate("TemplateReader",
            "Obrázek %1 z datového pole „%2“ se netiskne, program obrázky z dat nezná.")
                                 .arg(o.name, o.dataField));
    } else if (o.fileLink.contains(u'[') || o.fileLink.contains(u'<')) {
        ctx.warnings->append(QCoreApplication::translate(
            "TemplateReader", "Obrázek %1 se netiskne: odkaz na soubor „%2“ je výraz.")
                                 .arg(o.name, o.fileLink));
    } else if (!o.imageData.isEmpty()) {
        QByteArray bytes = o.imageData;
        QBuffer buffer(&bytes);
        if (!QImageReader(&buffer).canRead())
            ctx.warnings->append(QCoreApplication::translate(
                "TemplateReader", "Obrázek %1 se netiskne: jeho formát program nezná.")
                                     .arg(o.name));
    } else if (!o.fileLink.isEmpty()) {
        // Looked for as the painter's picture cache looks for it.
        QString link = o.fileLink;
        link.replace(u'\\', u'/');
        QFileInfo file(link);
        if (file.isRelative() && !ctx.folder.isEmpty())
            file = QFileInfo(QDir(ctx.folder), file.filePath());
        if (!file.isFile())
            ctx.warnings->append(QCoreApplication::translate(
                "TemplateReader", "Obrázek %1 se netiskne: soubor „%2“ neexistuje.")
                                     .arg(o.name, QDir::toNativeSeparators(file.filePath())));
    }
}

// Stretching is read here rather than through the class tables, which the designer shows as
// properties. Unknown names keep the format's defaults.
StretchMode stretchModeOf(const QString &name)
{
    if (name == u"smActualHeight")
        return StretchMode::ActualHeight;
    if (name == u"smMaxHeight")
        return StretchMode::MaxHeight;
    return StretchMode::DontStretch;
}

ShiftMode shiftModeOf(const QString &name)
{
    if (name == u"smWhenOverlapped")
        return ShiftMode::WhenOverlapped;
    if (name == u"smDontShift")
        return ShiftMode::DontShift;
    return ShiftMode::Always;
}

ReportObject readObject(const Fr3Element &original, const ElementPath &path,
    const FontSpec &parentFont, const Context &ctx)
{
    const Fr3Element e = withStyle(original, ctx);
    const Attributes a(e, ctx.fmx);
    ReportObject o;
    o.className = e.name;
    o.kind = kindOf(e.name);
    o.path = path;
    o.name = a.string(u"Name");
    o.left = a.number(u"Left");
    o.top = a.number(u"Top");
    o.width = a.number(u"Width");
    o.height = a.number(u"Height");
    o.visible = a.flag(u"Visible");
    o.printable = a.flag(u"Printable");
    o.shiftMode = shiftModeOf(e.value(u"ShiftMode"));
    o.frame = readFrame(a);
    o.fill = readFill(a);
    o.font = readFont(a, parentFont);
    o.dataSetName = a.string(u"DataSetName");
    o.dataField = a.string(u"DataField");

    switch (o.kind) {
    case ObjectKind::Memo: {
        o.text = a.string(u"Text");
        o.hAlign = static_cast<HAlign>(a.integer(u"HAlign"));
        o.vAlign = static_cast<VAlign>(a.integer(u"VAlign"));
        o.rotation = a.number(u"Rotation");
        o.wordWrap = a.flag(u"WordWrap");
        o.clipped = a.flag(u"Clipped");
        o.autoWidth = a.flag(u"AutoWidth");
        o.shrinkToFit = toBool(e.value(TemplateReader::shrinkToFitAttribute), false);
        o.stretchMode = stretchModeOf(e.value(u"StretchMode"));
        o.allowExpressions = a.flag(u"AllowExpressions");
        o.hideZeros = a.flag(u"HideZeros");
        o.htmlTags = a.flag(u"AllowHTMLTags");
        o.gapX = a.number(u"GapX");
        o.gapY = a.number(u"GapY");
        o.lineSpacing = a.number(u"LineSpacing");
        o.charSpacing = a.number(u"CharSpacing");
        o.displayFormat.kind = static_cast<DisplayFormat::Kind>(a.integer(u"DisplayFormat.Kind"));
        o.displayFormat.formatStr = a.string(u"DisplayFormat.FormatStr");
        o.displayFormat.decimalSeparator = a.string(u"DisplayFormat.DecimalSeparator");
        o.displayFormat.thousandSeparator = a.string(u"DisplayFormat.ThousandSeparator");
        break;
    }
    case ObjectKind::Barcode:
    case ObjectKind::Barcode2D: {
        o.text = a.string(u"Text");
        o.hAlign = static_cast<HAlign>(a.integer(u"HAlign"));
        o.vAlign = static_cast<VAlign>(a.integer(u"VAlign"));
        o.rotation = a.number(u"Rotation");
        o.barType = a.raw(u"BarType");
        o.expression = a.string(u"Expression");
        o.zoom = a.number(u"Zoom");
        if (o.zoom <= 0)
            o.zoom = 1;
        o.showText = a.flag(u"ShowText");
        o.autoSize = a.flag(u"AutoSize");
        if (e.has(u"CalcCheckSum"))
            o.checkDigit = toBool(e.value(u"CalcCheckSum"), false)
                ? ReportObject::CheckDigit::Compute
                : ReportObject::CheckDigit::Given;
        o.wideBarRatio = toNumber(e.value(u"WideBarRatio"), 2);
        if (!(o.wideBarRatio >= 1 && o.wideBarRatio <= 10))
            o.wideBarRatio = 2;
        o.barColor = a.colour(u"ColorBar");
        if (o.barColor.alpha() == 0)
            o.barColor = Qt::black;
        // A bar code's font height is its own default, not its band's.
        if (!a.has(u"Font.Height"))
            o.font.heightPx = std::abs(a.number(u"Font.Height"));
        if (o.kind == ObjectKind::Barcode2D) {
            if (a.has(u"HexData"))
                o.text = a.string(u"HexData");
            o.errorLevel = a.raw(u"BarProperties.ErrorLevels");
            o.pixelSize = a.number(u"BarProperties.PixelSize");
            o.quietZone = a.integer(u"BarProperties.QuietZone");
        }
        break;
    }
    case ObjectKind::Picture:
        // The picture's bytes have no default: no picture.
        o.imageData = PropData::readPicture(e.value(u"Picture.PropData"));
        o.fileLink = a.string(u"FileLink");
        o.stretched = a.flag(u"Stretched");
        o.keepAspectRatio = a.flag(u"KeepAspectRatio");
        o.center = a.flag(u"Center");
        warnAboutPicture(o, ctx);
        break;
    case ObjectKind::Line:
        o.diagonal = a.flag(u"Diagonal");
        break;
    case ObjectKind::Shape:
        o.shape = static_cast<ReportObject::Shape>(a.integer(u"Shape"));
        o.curve = a.number(u"Curve");
        break;
    case ObjectKind::Gradient:
        o.beginColor = a.colour(u"BeginColor");
        o.endColor = a.colour(u"EndColor");
        o.gradientStyle = static_cast<ReportObject::GradientStyle>(a.integer(u"Style"));
        break;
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

Band readBand(
    const Fr3Element &e, const ElementPath &path, const FontSpec &pageFont, const Context &ctx)
{
    const Attributes a(e, ctx.fmx);
    Band band;
    band.className = e.name;
    band.kind = bandKindOf(e.name);
    band.path = path;
    band.name = a.string(u"Name");
    band.top = a.number(u"Top");
    band.width = a.number(u"Width");
    band.height = a.number(u"Height");
    band.visible = a.flag(u"Visible");
    band.startNewPage = a.flag(u"StartNewPage");
    band.stretched = toBool(e.value(u"Stretched"), false);
    band.childName = a.string(u"Child");
    band.printOnFirstPage = toBool(e.value(u"PrintOnFirstPage"), true);
    if (band.kind == BandKind::GroupHeader)
        band.condition = e.value(u"Condition");
    if (band.isData()) {
        band.columns = std::max(1, a.integer(u"Columns"));
        band.columnWidth = a.number(u"ColumnWidth");
        band.columnGap = a.number(u"ColumnGap");
        band.dataSetName = a.string(u"DataSetName");
        band.rowCount = a.integer(u"RowCount");
        band.filter = a.string(u"Filter");
    }
    const FontSpec font = readFont(a, pageFont);
    for (int i = 0; i < e.children.size(); ++i)
        band.objects.push_back(readObject(e.children[i], childPath(path, i), font, ctx));
    return band;
}

ReportPage readPage(
    const Fr3Element &e, const ElementPath &path, const FontSpec &reportFont, const Context &ctx)
{
    const Attributes a(e, ctx.fmx);
    ReportPage page;
    page.path = path;
    page.name = a.string(u"Name");
    page.paperWidthMm = a.number(u"PaperWidth");
    page.paperHeightMm = a.number(u"PaperHeight");
    page.paperSize = a.integer(u"PaperSize");
    page.landscape = a.integer(u"Orientation") == 1;
    page.leftMarginMm = a.number(u"LeftMargin");
    page.rightMarginMm = a.number(u"RightMargin");
    page.topMarginMm = a.number(u"TopMargin");
    page.bottomMarginMm = a.number(u"BottomMargin");
    page.columns = std::max(1, a.integer(u"Columns"));
    page.columnWidthMm = a.number(u"ColumnWidth");
    for (const QString &line : toLines(a.string(u"ColumnPositions.Text"))) {
        bool ok = false;
        const double v = toNumber(line, 0, &ok);
        if (ok)
            page.columnPositionsMm.append(v);
    }
    page.dataSetName = a.string(u"DataSetName");
    page.visible = a.flag(u"Visible");
    page.titleBeforeHeader = a.flag(u"TitleBeforeHeader");
    page.frame = readFrame(a);
    page.fill = readFill(a);
    const FontSpec font = readFont(a, reportFont);
    for (int i = 0; i < e.children.size(); ++i) {
        const Fr3Element &c = e.children[i];
        if (isBand(c.name))
            page.bands.push_back(readBand(c, childPath(path, i), font, ctx));
        else
            page.objects.push_back(readObject(c, childPath(path, i), font, ctx));
    }
    // Bands print by kind, then top to bottom as the designer placed them; the file order is not
    // the print order.
    std::stable_sort(page.bands.begin(), page.bands.end(), [](const Band &first, const Band &second) {
        if (first.kind != second.kind)
            return first.kind < second.kind;
        return first.top < second.top;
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

// Paper from 1 mm to 5 m: anything else (negative, not a number, astronomically large) would
// give pages that no printer, PDF or picture can hold.
void checkPaper(const ReportPage &page, const QString &fileName)
{
    constexpr double smallestMm = 1, largestMm = 5000;
    const auto fits
        = [](double mm) { return std::isfinite(mm) && mm >= smallestMm && mm <= largestMm; };
    if (fits(page.paperWidthMm) && fits(page.paperHeightMm))
        return;
    throw TemplateError(QCoreApplication::translate("TemplateReader",
        "Šablona %1: rozměr papíru stránky „%2“ (%3 × %4 mm) je mimo rozsah 1 mm až 5 m.")
                            .arg(QDir::toNativeSeparators(fileName), page.name)
                            .arg(page.paperWidthMm)
                            .arg(page.paperHeightMm));
}

void rebuildModel(Report &report)
{
    const Fr3Element &root = report.document.root;
    const Attributes a(root, false);
    report.pages.clear();
    report.warnings.clear();
    report.dataSetNames.clear();
    report.variables.clear();
    report.fmx = a.flag(u"ReportOptions.IsFMXReport");
    report.script = a.string(u"ScriptText.Text");
    // Only where the template says so: an empty price otherwise prints empty, as it always has.
    report.convertNulls = toBool(root.value(u"EngineOptions.ConvertNulls"), false);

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

    if (!report.document.legacyCodePage.isEmpty())
        report.warnings.append(QCoreApplication::translate("TemplateReader",
            "Šablona uvádí kódování UTF-8, ale obsahuje znaky starého kódování Windows; čte se "
            "jako %1.")
                                   .arg(QString::fromLatin1(report.document.legacyCodePage)));
    const Context ctx { &report.document, report.fmx, &report.warnings,
        QFileInfo(QDir::fromNativeSeparators(report.fileName)).path() };
    const FontSpec font = reportFont();
    for (int i = 0; i < root.children.size(); ++i) {
        const Fr3Element &c = root.children[i];
        if (c.name == u"TfrxReportPage") {
            ReportPage page = readPage(c, { i }, font, ctx);
            checkPaper(page, report.fileName);
            if (page.visible)
                report.pages.push_back(std::move(page));
        }
    }
    // The script runs while the labels are laid out (PlacementScript), which warns about what
    // of it is left out.
    if (a.flag(u"DotMatrixReport"))
        report.warnings.append(QCoreApplication::translate(
            "TemplateReader", "Jehličkové sestavy se tisknou jako běžné."));
}

namespace {

bool isInherited(const Fr3Element &e)
{
    return e.name.compare(u"inherited", Qt::CaseInsensitive) == 0;
}

// Lays an inherited template's elements over its parent's: an "inherited" element changes the
// attributes of the parent's component of the same name and merges its children the same way;
// any other element is new and is added where it stands.
void overlay(Fr3Element &target, const Fr3Element &changes, Fr3Element &parentRoot)
{
    for (const auto &a : changes.attributes)
        if (a.first.compare(u"ParentReport", Qt::CaseInsensitive) != 0)
            target.set(a.first, a.second);
    for (const Fr3Element &c : changes.children) {
        if (!isInherited(c)) {
            target.children.append(c);
            continue;
        }
        const QString name = c.value(u"Name");
        Fr3Element *same = name.isEmpty() ? nullptr : target.findByName(name);
        if (!same)
            same = name.isEmpty() ? nullptr : parentRoot.findByName(name);
        if (same)
            overlay(*same, c, parentRoot);
    }
}

// The document of an inherited template merged with its parent, which lies in the same folder
// (a parent named with a folder is looked for there by its file name too). Parents may inherit
// in turn, up to a depth that also ends a chain of templates naming each other.
Fr3Document withParent(Fr3Document child, const QString &fileName, int depth)
{
    const QString parentName = child.root.value(u"ParentReport");
    const QString shortName
        = QDir::fromNativeSeparators(parentName).section(u'/', -1).section(u'\\', -1);
    const QString folder = QFileInfo(QDir::fromNativeSeparators(fileName)).path();
    const QString parentPath = QDir(folder).filePath(shortName);
    if (shortName.isEmpty() || !QFileInfo(parentPath).isFile())
        throw TemplateError(QCoreApplication::translate("TemplateReader",
            "Šablona %1 je odvozená ze šablony „%2“, která vedle ní není (hledáno %3).")
                                .arg(QDir::toNativeSeparators(fileName), parentName,
                                    QDir::toNativeSeparators(parentPath)));
    if (depth >= 8)
        throw TemplateError(QCoreApplication::translate(
            "TemplateReader", "Šablona %1: šablony se dědí v kruhu nebo příliš hluboko.")
                                .arg(QDir::toNativeSeparators(fileName)));
    Fr3Document parent = Fr3Document::parse(TemplateReader::readFile(parentPath), parentPath);
    if (isInherited(parent.root))
        parent = withParent(std::move(parent), parentPath, depth + 1);
    Fr3Element merged = parent.root;
    overlay(merged, child.root, merged);
    merged.name = parent.root.name;
    parent.root = std::move(merged);
    return parent;
}

} // namespace

Report read(const QByteArray &bytes, const QString &fileName)
{
    Report report;
    report.fileName = fileName;
    report.document = Fr3Document::parse(bytes, fileName);
    if (isInherited(report.document.root))
        report.document = withParent(std::move(report.document), fileName, 0);
    rebuildModel(report);
    return report;
}

QByteArray readFile(const QString &path)
{
    // A template deleted after the list was filled is named rather than read as empty.
    if (!QFile::exists(path))
        throw TemplateError(QCoreApplication::translate("TemplateReader", "Šablona %1 neexistuje.")
                                .arg(QDir::toNativeSeparators(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(
            QCoreApplication::translate("TemplateReader", "Šablonu %1 nelze otevřít: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
    // Reading one byte more than the limit lets the parser refuse a file that is too large
    // without reading all of it.
    return file.read(Fr3Document::maxFileSize + 1);
}

Report load(const QString &path)
{
    return read(readFile(path), QDir::toNativeSeparators(path));
}

}
