/*
 * Builds new template elements in the style of the document they join: numbers use the document's
 * decimal separator through Fr3Values, and colours use its kind of colour. newComponent gives the
 * bare element with its name and geometry, and setDesignerFont then adds the font attributes to
 * it, so callers create an element first and set its font afterwards.
 */
#include "newelements.h"

#include "fr3values.h"

namespace TemplateEdits {

QString number(const Fr3Document &document, double value)
{
    return Fr3Values::fromNumber(value, document.decimalComma);
}

QString colour(const Fr3Document &document, const QColor &color)
{
    return Fr3Values::fromColor(color, document.argbColours());
}

Fr3Element newComponent(
    const Fr3Document &document, const QString &className, const QString &name, const QRectF &rect)
{
    Fr3Element e;
    e.name = className;
    // The rectangle is written as given, without normalising, so a negative width stays negative
    // in the attribute.
    e.attributes = {
        { QStringLiteral("Name"), name },
        { QStringLiteral("Left"), number(document, rect.x()) },
        { QStringLiteral("Top"), number(document, rect.y()) },
        { QStringLiteral("Width"), number(document, rect.width()) },
        { QStringLiteral("Height"), number(document, rect.height()) },
    };
    return e;
}

void setDesignerFont(const Fr3Document &document, Fr3Element &element, double heightPx)
{
    element.set(QStringLiteral("Font.Charset"), QStringLiteral("1"));
    // Window text: the system colour the format's designer writes; reports of the FMX designer
    // have no system colours and store opaque black.
    element.set(QStringLiteral("Font.Color"),
        document.argbColours() ? colour(document, Qt::black) : QStringLiteral("-16777208"));
    // The height is stored negated, so heightPx 13 becomes -13 in the document's number style.
    element.set(QStringLiteral("Font.Height"), number(document, -heightPx));
    element.set(QStringLiteral("Font.Name"), QStringLiteral("Arial"));
    element.set(QStringLiteral("Font.Style"), QStringLiteral("0"));
}

}
