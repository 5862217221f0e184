/*
 * Builds, once per process, the attribute table of every template class the reader knows, and maps
 * class names to those tables. Each table is a list assembled from small builders. view() gives
 * what drawn objects share, and memo(), barcode(), picture() and the rest start from it and pass
 * their own entries through with(), which replaces same-named entries in place and appends new
 * ones. Fr3ClassTables holds one Fr3Class per table plus a name-to-table hash. Each Fr3Class
 * indexes its attributes by name and alias for the lookups in of() and find().
 */
#include "fr3class.h"

#include <QColor>

namespace {

using T = Fr3Attribute::Type;

// Fills every field but aliases and writeDefault, which stay empty and false until always() or the
// caller sets them.
Fr3Attribute attribute(const char *name, const char *key, T type, const QVariant &defaultValue,
    const QStringList &names = {})
{
    Fr3Attribute a;
    a.name = QString::fromLatin1(name);
    a.key = QString::fromLatin1(key);
    a.type = type;
    a.defaultValue = defaultValue;
    a.names = names;
    return a;
}

// The format writes these even when they hold their default, or their default is not known.
Fr3Attribute always(Fr3Attribute a)
{
    a.writeDefault = true;
    return a;
}

// Later entries replace earlier ones of the same name, where they stand.
QList<Fr3Attribute> with(QList<Fr3Attribute> table, const QList<Fr3Attribute> &more)
{
    // Matching is by exact name, so a replacement keeps the position of the entry it replaces and
    // the panel order stays that of the base table. Names not yet present go to the end, in the
    // order given.
    for (const Fr3Attribute &a : more) {
        auto same = std::find_if(
            table.begin(), table.end(), [&](const Fr3Attribute &b) { return b.name == a.name; });
        if (same != table.end())
            *same = a;
        else
            table.append(a);
    }
    return table;
}

// Enum values are indices into these lists, so haCenter is 2 and vaBottom is 1.
const QStringList hAligns = { "haLeft", "haRight", "haCenter", "haBlock" };
const QStringList vAligns = { "vaTop", "vaBottom", "vaCenter" };

// A font missing from an element is its parent's (band, page, report), and the format writes a
// font as a whole: never left out. The defaults are the report's font.
QList<Fr3Attribute> font(double height = -13)
{
    // The height is a parameter so that bar codes can reuse the block with their own default of
    // -12 instead of the report's -13.
    return {
        always(attribute("Font.Name", "fontName", T::Text, QStringLiteral("Arial"))),
        always(attribute("Font.Height", "fontHeight", T::Number, height)),
        always(attribute("Font.Style", "fontStyle", T::BitSet, 0,
            { "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" })),
        always(attribute("Font.Color", "fontColor", T::Colour, QColor(Qt::black))),
    };
}

QList<Fr3Attribute> frame()
{
    // Frame.Typ is a bit set, lowest bit first: ftLeft is 1, ftRight 2, ftTop 4 and ftBottom 8, so
    // a frame on the left and bottom is 9.
    return {
        attribute(
            "Frame.Typ", "frameLines", T::BitSet, 0, { "ftLeft", "ftRight", "ftTop", "ftBottom" }),
        attribute("Frame.Width", "frameWidth", T::Pixels, 1.0),
        attribute("Frame.Color", "frameColor", T::Colour, QColor(Qt::black)),
        attribute("Frame.Style", "frameStyle", T::Enum, 0,
            { "fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble" }),
    };
}

// Color in old files, Fill.BackColor from version 5 on; the latter wins when both are there.
QList<Fr3Attribute> fill()
{
    // Both are separate entries, neither an alias of the other, so each is found, read and written
    // on its own.
    return {
        attribute("Color", "color", T::Colour, QColor(Qt::transparent)),
        attribute("Fill.BackColor", "fillColor", T::Colour, QColor(Qt::transparent)),
    };
}

Fr3Attribute parentFont()
{
    // Defaults to true. Fr3Document::setAttribute writes it as false whenever a Font.* attribute
    // of an element with this entry changes.
    return attribute("ParentFont", "parentFont", T::Bool, true);
}

QList<Fr3Attribute> view()
{
    // Name and geometry are marked always, so every object keeps them even at zero or empty.
    QList<Fr3Attribute> table = {
        always(attribute("Name", "name", T::Text, QString())),
        always(attribute("Left", "left", T::Pixels, 0.0)),
        always(attribute("Top", "top", T::Pixels, 0.0)),
        always(attribute("Width", "width", T::Pixels, 0.0)),
        always(attribute("Height", "height", T::Pixels, 0.0)),
        attribute("Visible", "visible", T::Bool, true),
        attribute("Printable", "printable", T::Bool, true),
        attribute("DataSetName", "dataSet", T::Text, QString()),
        attribute("DataField", "dataField", T::Text, QString()),
        // The name of an item of the report's <Styles>.
        attribute("Style", "style", T::Text, QString()),
    };
    // The order of appending is the panel's order: frame, fill, font, then ParentFont.
    table += frame();
    table += fill();
    table += font();
    table += parentFont();
    return table;
}

QList<Fr3Attribute> memo()
{
    // Text may also be found under three older spellings, which findIn tries in this order and
    // only after the plain name.
    Fr3Attribute text = attribute("Text", "text", T::Text, QString());
    text.aliases = QStringList { "Memo.Text", "Memo.UTF8W", "Memo.UTF8" };
    // None of these names is in view(), so with() only appends them after the shared attributes.
    return with(view(),
        {
            text,
            attribute("HAlign", "hAlign", T::Enum, 0, hAligns),
            attribute("VAlign", "vAlign", T::Enum, 0, vAligns),
            attribute("Rotation", "rotation", T::Number, 0.0),
            attribute("WordWrap", "wordWrap", T::Bool, true),
            // Our own: the font shrinks until the whole text fits (other programs ignore it).
            attribute("LemmikShrinkToFit", "shrinkToFit", T::Bool, false),
            // Grows with its text in a band that stretches.
            attribute("StretchMode", "stretchMode", T::Enum, 0,
                { "smDontStretch", "smActualHeight", "smMaxHeight" }),
            attribute("Clipped", "clipped", T::Bool, true),
            attribute("AutoWidth", "autoWidth", T::Bool, false),
            attribute("AllowExpressions", "allowExpressions", T::Bool, true),
            attribute("HideZeros", "hideZeros", T::Bool, false),
            attribute("AllowHTMLTags", "htmlTags", T::Bool, false),
            attribute("GapX", "gapX", T::Pixels, 2.0),
            attribute("GapY", "gapY", T::Pixels, 1.0),
            attribute("LineSpacing", "lineSpacing", T::Pixels, 2.0),
            attribute("CharSpacing", "charSpacing", T::Pixels, 0.0),
            attribute("DisplayFormat.Kind", "formatKind", T::Enum, 0,
                { "fkText", "fkNumeric", "fkDateTime", "fkBoolean" }),
            attribute("DisplayFormat.FormatStr", "format", T::Text, QString()),
            attribute("DisplayFormat.DecimalSeparator", "decimalSeparator", T::Text, QString()),
            attribute("DisplayFormat.ThousandSeparator", "thousandSeparator", T::Text, QString()),
        });
}

// What 1-D and 2-D codes share. A bar code's font is Arial 9 pt unless the template says
// otherwise, whatever its band's font.
QList<Fr3Attribute> barcodeCommon(const QStringList &barTypes, int defaultType)
{
    // The inner with() first lets font(-12) overwrite view()'s four Font.* entries where they
    // stand. The outer one then appends the bar code entries.
    return with(with(view(), font(-12)),
        {
            always(attribute("BarType", "barType", T::Enum, defaultType, barTypes)),
            attribute("Expression", "expression", T::Text, QString()),
            attribute("Text", "text", T::Text, QString()),
            always(attribute("Zoom", "zoom", T::Number, 1.0)),
            attribute("AutoSize", "autoSize", T::Bool, true),
            attribute("ColorBar", "barColor", T::Colour, QColor(Qt::black)),
            attribute("HAlign", "hAlign", T::Enum, 0, hAligns),
            attribute("VAlign", "vAlign", T::Enum, 0, vAligns),
            attribute("Rotation", "rotation", T::Number, 0.0),
        });
}

QList<Fr3Attribute> barcode()
{
    // Bar types are written by name; these ordinals are this table's own, not the format's.
    const QStringList types
        = { "bcCode_2_5_interleaved", "bcCode_2_5_industrial", "bcCode_2_5_matrix", "bcCode39",
              "bcCode39Extended", "bcCode128A", "bcCode128B", "bcCode128C", "bcCode93",
              "bcCode93Extended", "bcCodeMSI", "bcCodePostNet", "bcCodeCodabar", "bcCodeEAN8",
              "bcCodeEAN13", "bcCodeUPC_A", "bcCodeUPC_E0", "bcCodeUPC_E1", "bcCodeUPC_Supp2",
              "bcCodeUPC_Supp5", "bcCodeEAN128A", "bcCodeEAN128B", "bcCodeEAN128C", "bcCode128" };
    // indexOf makes the default follow the list: bcCode39 is fourth, so the default ordinal is 3,
    // and reordering the list moves it with the name.
    return with(barcodeCommon(types, int(types.indexOf("bcCode39"))),
        { attribute("ShowText", "showText", T::Bool, true) });
}

QList<Fr3Attribute> barcode2D()
{
    const QStringList types = { "bcCodeQR", "bcCodePDF417", "bcCodeDataMatrix", "bcCodeAztec" };
    // ShowText replaces the 1-D entry in place with a false default that is always written.
    // HexData is appended and holds the text as UTF-16LE hex.
    return with(barcodeCommon(types, 0),
        {
            // The static text; "Text" is only read when a writer left this out.
            attribute("HexData", "hexText", T::Utf16Text, QString()),
            always(attribute("ShowText", "showText", T::Bool, false)),
            // No error level written: the encoder's own choice.
            always(attribute("BarProperties.ErrorLevels", "errorLevel", T::Enum, QVariant(),
                { "ecL", "ecM", "ecQ", "ecH" })),
            always(attribute("BarProperties.PixelSize", "pixelSize", T::Number, 4.0)),
            always(attribute("BarProperties.QuietZone", "quietZone", T::Integer, 0)),
        });
}

QList<Fr3Attribute> picture()
{
    return with(view(),
        {
            attribute("FileLink", "fileLink", T::Text, QString()),
            attribute("Stretched", "stretched", T::Bool, true),
            attribute("KeepAspectRatio", "keepAspectRatio", T::Bool, true),
            attribute("Center", "center", T::Bool, false),
        });
}

QList<Fr3Attribute> line()
{
    return with(view(), { attribute("Diagonal", "diagonal", T::Bool, false) });
}

QList<Fr3Attribute> shape()
{
    return with(view(),
        {
            attribute("Shape", "shape", T::Enum, 0,
                { "skRectangle", "skRoundRectangle", "skEllipse", "skTriangle", "skDiamond",
                    "skDiagonal1", "skDiagonal2" }),
            attribute("Curve", "curve", T::Number, 0.0),
        });
}

// Because with() matches by name, this Style entry replaces view()'s text Style where it stands.
// Fr3Document::styleOf only follows a Style of type Text, so it finds no named style for
// gradients.
QList<Fr3Attribute> gradient()
{
    // Here Style is the gradient's direction, not a link to a named style.
    return with(view(),
        {
            always(attribute("BeginColor", "beginColor", T::Colour, QColor(Qt::white))),
            always(attribute("EndColor", "endColor", T::Colour, QColor(Qt::white))),
            attribute("Style", "gradientStyle", T::Enum, 0,
                { "gsHorizontal", "gsVertical", "gsElliptic", "gsRectangle", "gsVertCenter",
                    "gsHorizCenter" }),
        });
}

// Band Top is only the designer's position; it orders bands of one kind.
QList<Fr3Attribute> band()
{
    // A band has a vertical position and size but no Left, and it carries no frame or fill, only
    // the font block.
    QList<Fr3Attribute> table = {
        always(attribute("Name", "name", T::Text, QString())),
        always(attribute("Top", "top", T::Pixels, 0.0)),
        always(attribute("Width", "width", T::Pixels, 0.0)),
        always(attribute("Height", "height", T::Pixels, 0.0)),
        attribute("Visible", "visible", T::Bool, true),
        attribute("StartNewPage", "startNewPage", T::Bool, false),
        // Grows with the text objects in it that stretch.
        attribute("Stretched", "bandStretched", T::Bool, false),
        attribute("Child", "child", T::Text, QString()),
    };
    table += font();
    table += parentFont();
    return table;
}

QList<Fr3Attribute> dataBand()
{
    // These names are new to band(), so they are appended after ParentFont; a data band's Columns
    // is an Integer defaulting to 0.
    return with(band(),
        {
            attribute("DataSetName", "dataSet", T::Text, QString()),
            attribute("RowCount", "rowCount", T::Integer, 0),
            attribute("Columns", "columns", T::Integer, 0),
            attribute("ColumnWidth", "columnWidth", T::Pixels, 0.0),
            attribute("ColumnGap", "columnGap", T::Pixels, 0.0),
            attribute("Filter", "filter", T::Text, QString()),
        });
}

// Paper and margins are always written.
QList<Fr3Attribute> page()
{
    // Page lengths are Millimetres, unlike the Pixels of bands and objects. Most are marked
    // always, while Orientation, Columns and Visible are dropped at their defaults.
    QList<Fr3Attribute> table = {
        always(attribute("Name", "name", T::Text, QString())),
        always(attribute("PaperWidth", "paperWidth", T::Millimetres, 210.0)),
        always(attribute("PaperHeight", "paperHeight", T::Millimetres, 297.0)),
        always(attribute("PaperSize", "paperSize", T::Integer, 9)),
        attribute("Orientation", "orientation", T::Enum, 0, { "poPortrait", "poLandscape" }),
        always(attribute("LeftMargin", "leftMargin", T::Millimetres, 0.0)),
        always(attribute("RightMargin", "rightMargin", T::Millimetres, 0.0)),
        always(attribute("TopMargin", "topMargin", T::Millimetres, 0.0)),
        always(attribute("BottomMargin", "bottomMargin", T::Millimetres, 0.0)),
        attribute("Columns", "columns", T::Integer, 0),
        always(attribute("ColumnWidth", "columnWidth", T::Millimetres, 0.0)),
        always(attribute("ColumnPositions.Text", "columnPositions", T::Text, QString())),
        attribute("DataSetName", "dataSet", T::Text, QString()),
        attribute("Visible", "visible", T::Bool, true),
        attribute("TitleBeforeHeader", "titleBeforeHeader", T::Bool, true),
    };
    // A page gets frame, fill and font but no ParentFont entry, so changing a page's font never
    // writes ParentFont.
    table += frame();
    table += fill();
    table += font();
    return table;
}

QList<Fr3Attribute> report()
{
    // The root holds only the script and two flags. IsFMXReport is what Fr3Document::argbColours
    // reads to choose ARGB colour text.
    return {
        always(attribute("ScriptText.Text", "script", T::Text, QString())),
        attribute("ReportOptions.IsFMXReport", "fmx", T::Bool, false),
        attribute("DotMatrixReport", "dotMatrix", T::Bool, false),
    };
}

} // namespace

// All tables are members of one static object, so the pointers in byClass stay valid for the
// program's life.
struct Fr3ClassTables
{
    Fr3Class report { ::report() };
    Fr3Class page { ::page() };
    Fr3Class band { ::band() };
    Fr3Class dataBand { ::dataBand() };
    Fr3Class view { ::view() };
    Fr3Class memo { ::memo() };
    Fr3Class barcode { ::barcode() };
    Fr3Class barcode2D { ::barcode2D() };
    Fr3Class picture { ::picture() };
    Fr3Class line { ::line() };
    Fr3Class shape { ::shape() };
    Fr3Class gradient { ::gradient() };
    // Lookups here are exact. All band kinds share one table, and the three data band kinds share
    // another.
    QHash<QString, const Fr3Class *> byClass {
        { "TfrxReport", &report },
        { "TfrxReportPage", &page },
        { "TfrxReportTitle", &band },
        { "TfrxPageHeader", &band },
        { "TfrxColumnHeader", &band },
        { "TfrxHeader", &band },
        { "TfrxGroupHeader", &band },
        { "TfrxGroupFooter", &band },
        { "TfrxFooter", &band },
        { "TfrxChild", &band },
        { "TfrxColumnFooter", &band },
        { "TfrxReportSummary", &band },
        { "TfrxPageFooter", &band },
        { "TfrxOverlay", &band },
        { "TfrxMasterData", &dataBand },
        { "TfrxDetailData", &dataBand },
        { "TfrxSubdetailData", &dataBand },
        { "TfrxMemoView", &memo },
        { "TfrxSysMemoView", &memo },
        { "TfrxDMPMemoView", &memo },
        { "TfrxBarCodeView", &barcode },
        { "TfrxBarcode2DView", &barcode2D },
        { "TfrxPictureView", &picture },
        { "TfrxLineView", &line },
        { "TfrxShapeView", &shape },
        { "TfrxGradientView", &gradient },
    };

    static const Fr3ClassTables &instance()
    {
        // Built on first use. C++ runs the initialisation of a function-local static once, even
        // when threads reach it together.
        static const Fr3ClassTables tables;
        return tables;
    }
};

Fr3Class::Fr3Class(QList<Fr3Attribute> attributes)
    : m_attributes(std::move(attributes))
{
    // Each attribute is indexed under its name and under each alias. QHash::insert replaces on a
    // repeated key, so a later attribute with the same spelling would own it.
    for (qsizetype i = 0; i < m_attributes.size(); ++i) {
        m_index.insert(m_attributes[i].name, i);
        for (const QString &alias : m_attributes[i].aliases)
            m_index.insert(alias, i);
    }
}

const Fr3Class &Fr3Class::of(QStringView className)
{
    const auto &tables = Fr3ClassTables::instance();
    // fromRawData wraps the view's characters without copying them, just for the hash lookup.
    if (const Fr3Class *c
        = tables.byClass.value(QString::fromRawData(className.data(), className.size())))
        return *c;
    // Data bands 4 to 6 of old reports.
    if (className.startsWith(u"TfrxDataBand"))
        return tables.dataBand;
    // Any other unknown class gets the plain view table, so an unfamiliar object still reads with
    // position, size, frame, fill and font.
    return tables.view;
}

const Fr3Attribute *Fr3Class::find(QStringView attribute) const
{
    // The exact spelling is one hash lookup. Only when it misses does find walk every name and
    // alias with sameName, so a spelling that differs only in case still resolves, at the cost of
    // a linear scan.
    const auto exact = m_index.constFind(QString::fromRawData(attribute.data(), attribute.size()));
    if (exact != m_index.constEnd())
        return &m_attributes.at(*exact);
    for (auto i = m_index.constBegin(); i != m_index.constEnd(); ++i)
        if (Fr3Element::sameName(i.key(), attribute))
            return &m_attributes.at(i.value());
    return nullptr;
}
