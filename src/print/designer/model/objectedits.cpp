#include "objectedits.h"

#include "componentnames.h"
#include "components.h"
#include "fr3class.h"
#include "newelements.h"
#include "picturepropdata.h"

#include <cmath>

namespace TemplateEdits {

namespace {

bool finite(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

// Adds a new element of className to the container, make() filling in what its kind needs; the
// common part of every add.
template<typename Make>
bool place(Fr3Document &document, const QString &container, const QString &className,
    const QRectF &rect, QString *name, Make make)
{
    const std::optional<Component> target = findContainer(document.root, container);
    if (!target || !finite(rect))
        return false;
    const QString newName = uniqueName(document.root, nameStem(className));
    Fr3Element element = newComponent(document, className, newName, rect);
    if (!make(element))
        return false;
    document.root.at(target->path)->children.append(element);
    if (name)
        *name = newName;
    return true;
}

// digits followed by their GS1 check digit (EAN, UPC).
QString withCheckDigit(const QString &digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int weight = (digits.size() - i) % 2 ? 3 : 1; // the rightmost digit weighs 3
        sum += digits[i].digitValue() * weight;
    }
    return digits + QString::number((10 - sum % 10) % 10);
}

// GS1-128 under the name every version of the format knows; its code set C suits the digits
// that GS1 data mostly is.
constexpr const char *offered[] = {
    "bcCodeEAN13",
    "bcCodeEAN8",
    "bcCodeUPC_A",
    "bcCodeUPC_E0",
    "bcCode128A",
    "bcCode128B",
    "bcCode128C",
    "bcCode128",
    "bcCodeEAN128C",
    "bcCode39",
    "bcCode_2_5_interleaved",
    "bcCodeCodabar",
    "bcCodeQR",
    "bcCodeDataMatrix",
    "bcCodePDF417",
};

// A design-time sample that the type can encode, so the new code shows bars at once.
QString sampleFor(const QString &barType)
{
    if (barType.compare(u"bcCodeEAN13", Qt::CaseInsensitive) == 0)
        return withCheckDigit(QStringLiteral("859000000000"));
    if (barType.compare(u"bcCodeEAN8", Qt::CaseInsensitive) == 0)
        return withCheckDigit(QStringLiteral("8590123"));
    if (barType.compare(u"bcCodeUPC_A", Qt::CaseInsensitive) == 0)
        return withCheckDigit(QStringLiteral("03600029145"));
    if (barType.startsWith(u"bcCodeUPC_E", Qt::CaseInsensitive))
        return QStringLiteral("01234565"); // 0 123456, check digit of its UPC-A form
    // GS1 data is application identifiers with their values: (01) and a GTIN-14.
    if (barType.startsWith(u"bcCodeEAN128", Qt::CaseInsensitive))
        return QStringLiteral("(01)") + withCheckDigit(QStringLiteral("0859000000000"));
    if (barType.compare(u"bcCodeUPC_Supp2", Qt::CaseInsensitive) == 0)
        return QStringLiteral("12");
    if (barType.compare(u"bcCodeUPC_Supp5", Qt::CaseInsensitive) == 0)
        return QStringLiteral("12345");
    return QStringLiteral("12345678");
}

// The static text of a 2-D code: the hex of its UTF-16LE bytes.
QString utf16Hex(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// The names the bar-code classes of the format accept, in the attribute tables.
QStringList knownBarTypes(QStringView className)
{
    const Fr3Attribute *a = Fr3Class::of(className).find(u"BarType");
    return a ? a->names : QStringList();
}

} // namespace

bool addText(Fr3Document &document, const QString &container, const QRectF &rect,
    const QString &text, QString *name)
{
    return place(document, container, QStringLiteral("TfrxMemoView"), rect.normalized(), name,
        [&](Fr3Element &e) {
            setDesignerFont(document, e);
            e.set(QStringLiteral("Frame.Typ"), QStringLiteral("0"));
            // A new text object keeps its own font rather than taking its band's.
            e.set(QStringLiteral("ParentFont"), QStringLiteral("False"));
            e.set(QStringLiteral("Text"), text);
            return true;
        });
}

QStringList offeredBarTypes()
{
    QStringList types;
    for (const char *type : offered)
        types.append(QString::fromLatin1(type));
    return types;
}

bool isTwoDimensional(const QString &barType)
{
    for (const QString &t : knownBarTypes(u"TfrxBarcode2DView"))
        if (t.compare(barType, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool addBarcode(Fr3Document &document, const QString &container, const QRectF &rect,
    const QString &barType, QString *name)
{
    const bool twoD = isTwoDimensional(barType);
    const QString className
        = twoD ? QStringLiteral("TfrxBarcode2DView") : QStringLiteral("TfrxBarCodeView");
    QString spelling;
    for (const QString &t : knownBarTypes(className))
        if (t.compare(barType, Qt::CaseInsensitive) == 0)
            spelling = t;
    if (spelling.isEmpty())
        return false;
    return place(document, container, className, rect.normalized(), name, [&](Fr3Element &e) {
        // The bars are scaled into the rectangle the user drew (AutoSize off), one module per
        // pixel at zoom 1.
        e.set(QStringLiteral("AutoSize"), QStringLiteral("False"));
        e.set(QStringLiteral("BarType"), spelling);
        e.set(QStringLiteral("Frame.Typ"), QStringLiteral("0"));
        e.set(QStringLiteral("Rotation"), QStringLiteral("0"));
        if (twoD) {
            if (spelling == u"bcCodeQR") {
                e.set(QStringLiteral("BarProperties.Encoding"), QStringLiteral("qrAuto"));
                e.set(QStringLiteral("BarProperties.QuietZone"), QStringLiteral("0"));
                e.set(QStringLiteral("BarProperties.ErrorLevels"), QStringLiteral("ecM"));
                e.set(QStringLiteral("BarProperties.PixelSize"), QStringLiteral("4"));
            }
            e.set(QStringLiteral("ShowText"), QStringLiteral("False"));
            e.set(QStringLiteral("HexData"), utf16Hex(sampleFor(spelling)));
        } else {
            e.set(QStringLiteral("TestLine"), QStringLiteral("False"));
            e.set(QStringLiteral("Text"), sampleFor(spelling));
            e.set(QStringLiteral("WideBarRatio"), QStringLiteral("2"));
        }
        e.set(QStringLiteral("Zoom"), QStringLiteral("1"));
        // A bar code's human-readable text has its own font, Arial 9 pt, whatever the band's.
        setDesignerFont(document, e, 12);
        e.set(QStringLiteral("Font.Color"), colour(document, Qt::black));
        return true;
    });
}

bool addPicture(Fr3Document &document, const QString &container, const QRectF &rect,
    const QByteArray &imageFile, QString *name)
{
    // The picture is stored as hex, twice its size; the template must stay small enough to be
    // read again.
    if (imageFile.size() * 2 > Fr3Document::maxFileSize)
        return false;
    const QString propData = PicturePropData::encode(imageFile, document.argbColours());
    if (propData.isEmpty()
        || document.serialize().size() + propData.size() + 1024 > Fr3Document::maxFileSize)
        return false;
    return place(document, container, QStringLiteral("TfrxPictureView"), rect.normalized(), name,
        [&](Fr3Element &e) {
            e.set(QStringLiteral("Frame.Typ"), QStringLiteral("0"));
            e.set(QStringLiteral("Picture.PropData"), propData);
            return true;
        });
}

bool addLine(Fr3Document &document, const QString &container, const QLineF &line, QString *name)
{
    QLineF l = line;
    const bool horizontal = l.dy() == 0;
    const bool vertical = l.dx() == 0 && !horizontal;
    // Straight lines run right or down from their Left and Top; a diagonal keeps its direction
    // in the signs of its width and height.
    if ((horizontal && l.dx() < 0) || (vertical && l.dy() < 0))
        l = QLineF(l.p2(), l.p1());
    const QRectF rect(l.p1(), QSizeF(l.dx(), l.dy()));
    return place(
        document, container, QStringLiteral("TfrxLineView"), rect, name, [&](Fr3Element &e) {
            e.set(QStringLiteral("Color"), QStringLiteral("0"));
            if (!horizontal && !vertical)
                e.set(QStringLiteral("Diagonal"), QStringLiteral("True"));
            e.set(
                QStringLiteral("Frame.Typ"), vertical ? QStringLiteral("1") : QStringLiteral("4"));
            return true;
        });
}

bool addShape(Fr3Document &document, const QString &container, const QRectF &rect, ShapeKind shape,
    QString *name)
{
    return place(document, container, QStringLiteral("TfrxShapeView"), rect.normalized(), name,
        [&](Fr3Element &e) {
            e.set(QStringLiteral("Frame.Typ"), QStringLiteral("0"));
            if (shape == ShapeKind::RoundRectangle)
                e.set(QStringLiteral("Shape"), QStringLiteral("skRoundRectangle"));
            else if (shape == ShapeKind::Ellipse)
                e.set(QStringLiteral("Shape"), QStringLiteral("skEllipse"));
            return true;
        });
}

bool addGradient(Fr3Document &document, const QString &container, const QRectF &rect, QString *name)
{
    return place(document, container, QStringLiteral("TfrxGradientView"), rect.normalized(), name,
        [&](Fr3Element &e) {
            e.set(QStringLiteral("BeginColor"), colour(document, Qt::white));
            e.set(QStringLiteral("EndColor"), colour(document, QColor(218, 214, 182)));
            e.set(QStringLiteral("Style"), QStringLiteral("gsHorizontal"));
            return true;
        });
}

}
