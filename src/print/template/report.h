#pragma once

#include "fr3document.h"
#include "listdataset.h"
#include "units.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

// The model of one template. Lengths are template pixels (1/96 inch) unless the name says mm.
// The model is read from Report::document, the file's element tree, which is what gets written
// back: an editor changes attributes there (Fr3Document::setAttribute) and re-reads the model
// (TemplateReader::rebuildModel), so everything the model does not understand survives a save
// untouched. Every page, band and object knows its element by path (and by component name), so
// an edit of a model node finds its way back to the file.

struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double heightPx = 13; // character height in pixels at 96 dpi
    int style = 0; // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    QColor color = Qt::black;
};

struct FrameSpec
{
    enum Line { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    int lines = 0;
    double width = 1;
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    bool doubleLine = false;
};

enum class HAlign { Left, Right, Center, Block };
enum class VAlign { Top, Bottom, Center };

struct DisplayFormat
{
    enum Kind { Text, Numeric, DateTime, Boolean };
    Kind kind = Text;
    QString formatStr;
    QString decimalSeparator; // empty: the program's locale
    QString thousandSeparator;
};

// How a text object in a stretched band grows with its text: not at all, to the height its text
// needs, or to the height its text needs and then to the bottom of the grown band.
enum class StretchMode { DontStretch, ActualHeight, MaxHeight };
// How an object moves when an object above it in its band grows: by that growth always, only
// when the grown object would reach into it, or never.
enum class ShiftMode { Always, WhenOverlapped, DontShift };

enum class ObjectKind { Memo, Barcode, Barcode2D, Picture, Line, Shape, Gradient, Unsupported };

struct ReportObject
{
    ObjectKind kind = ObjectKind::Unsupported;
    QString className;
    QString name;
    ElementPath path; // of its element in Report::document.root
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool printable = true;
    ShiftMode shiftMode = ShiftMode::Always;
    FrameSpec frame;
    QColor fill = Qt::transparent;
    FontSpec font;
    QString dataSetName;
    QString dataField;

    // Text (and the design-time sample of a bar code).
    QString text;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool clipped = true;
    bool autoWidth = false;
    bool shrinkToFit = false; // the font shrinks until the text fits the box (our own attribute)
    StretchMode stretchMode = StretchMode::DontStretch;
    bool allowExpressions = true;
    bool hideZeros = false;
    bool htmlTags = false; // <b>, <i>, <u>, <s>, <font color> in the text
    double rotation = 0; // degrees, counter-clockwise
    double gapX = 2, gapY = 1, lineSpacing = 2, charSpacing = 0;
    DisplayFormat displayFormat;

    // Bar codes.
    QString barType;
    QString expression;
    double zoom = 1;
    bool showText = true;
    bool autoSize = true;
    // Codes whose last digit is a check digit (EAN, UPC): CalcCheckSum="True" computes it from
    // the other digits, "False" takes the data as holding it and verifies it; without the
    // attribute it is computed when the data are one digit short.
    enum class CheckDigit { Auto, Compute, Given };
    CheckDigit checkDigit = CheckDigit::Auto;
    QColor barColor = Qt::black;
    QString errorLevel; // 2-D: ecL, ecM, ecQ, ecH
    double pixelSize = 4; // 2-D: template pixels per module at zoom 1
    int quietZone = 0;
    double wideBarRatio = 2; // two-width codes: narrow elements in a wide bar or space

    // Pictures.
    QByteArray imageData; // BMP, JPEG or PNG bytes
    QString fileLink;
    bool stretched = true, keepAspectRatio = true, center = false;

    // Lines and shapes.
    bool diagonal = false;
    enum Shape { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };
    Shape shape = Rectangle;
    double curve = 0;

    // Gradients.
    QColor beginColor = Qt::white, endColor = Qt::white;
    enum GradientStyle { Horizontal, Vertical, Elliptic, Rectangular, VertCenter, HorizCenter };
    GradientStyle gradientStyle = Horizontal;
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    Header,
    GroupHeader,
    MasterData,
    DetailData,
    GroupFooter,
    Footer,
    Child,
    ColumnFooter,
    ReportSummary,
    PageFooter,
    Overlay,
    Other
};

struct Band
{
    BandKind kind = BandKind::Other;
    QString className;
    QString name;
    ElementPath path; // of its element in Report::document.root
    double top = 0, width = 0, height = 0;
    bool visible = true;
    bool startNewPage = false;
    bool stretched = false; // grows with the text objects in it that stretch
    int columns = 1;
    double columnWidth = 0, columnGap = 0;
    QString dataSetName;
    int rowCount = 0;
    QString childName;
    QString filter;
    QString condition; // group header: a new group starts where its value changes
    bool printOnFirstPage = true; // page header and footer
    std::vector<ReportObject> objects;

    bool isData() const { return kind == BandKind::MasterData || kind == BandKind::DetailData; }
};

struct ReportPage
{
    QString name;
    ElementPath path; // of its element in Report::document.root
    double paperWidthMm = 210, paperHeightMm = 297;
    double leftMarginMm = 0, rightMarginMm = 0, topMarginMm = 0, bottomMarginMm = 0;
    bool landscape = false;
    int paperSize = 9;
    int columns = 1;
    double columnWidthMm = 0;
    QList<double> columnPositionsMm;
    QString dataSetName;
    bool visible = true;
    bool titleBeforeHeader = true;
    FrameSpec frame;
    QColor fill = Qt::transparent;
    std::vector<Band> bands; // in print order
    std::vector<ReportObject> objects; // placed on the page without a band

    double paperWidthPx() const { return Units::mmToPixels(paperWidthMm); }
    double paperHeightPx() const { return Units::mmToPixels(paperHeightMm); }
    double columnLeftMm(int column) const;
};

struct Report
{
    Fr3Document document; // the file as read: written back on save
    QString fileName;
    // The data sets the template names in its list; a report built in code names the label list.
    QStringList dataSetNames { listDataSetName };
    QList<QPair<QString, QString>> variables; // name -> expression
    QString script; // kept, never run
    bool fmx = false;
    bool convertNulls = false; // EngineOptions.ConvertNulls written True: empty numbers as zero
    std::vector<ReportPage> pages;
    QStringList warnings; // parts of the template that are kept but not printed
};
