#include "objectfactory.h"

#include "fieldedits.h"
#include "fontresolver.h"
#include "fr3class.h"
#include "objectedits.h"
#include "units.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace DesignerObjects {

namespace {

// A text that a field or a click makes: 40 mm wide and at least one line of the designer's font
// high, as the engine lays that line out.
QSizeF textSizeMm()
{
    return { 40, std::max(6.0, Units::pixelsToMm(fieldHeightPx())) };
}

// A click without a drag gives the object the size a shop would usually start from.
QRectF sized(const CanvasCreation &creation)
{
    if (!creation.rect.isEmpty())
        return creation.rect;
    QSizeF mm = textSizeMm();
    if (creation.kind.startsWith(barcodePrefix))
        mm = TemplateEdits::isTwoDimensional(creation.kind.mid(barcodePrefix.size()))
            ? QSizeF(20, 20)
            : QSizeF(40, 15);
    else if (creation.kind == picture || creation.kind == ellipse || creation.kind == rectangle
        || creation.kind == roundRectangle || creation.kind == gradient)
        mm = QSizeF(30, 20);
    return QRectF(creation.rect.topLeft(),
        QSizeF(Units::mmToPixels(mm.width()), Units::mmToPixels(mm.height())));
}

// A field dropped near the bottom of its band goes up until its line fits in the band, where
// the band is high enough.
QRectF insideBand(const Fr3Document &document, const CanvasCreation &creation, QRectF rect)
{
    const Fr3Element *container = document.root.at(creation.containerPath);
    const Fr3Attribute *height
        = container ? Fr3Class::of(container->name).find(u"Height") : nullptr;
    if (!container || !height || Fr3Class::of(container->name).find(u"PaperWidth"))
        return rect;
    const double bandHeight = height->read(*container, false).toDouble();
    if (rect.bottom() > bandHeight && rect.height() <= bandHeight)
        rect.moveBottom(bandHeight);
    return rect;
}

} // namespace

double fieldHeightPx()
{
    // Measured at 96 dpi, where one template pixel is one device pixel.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    const FontSpec designerFont; // Arial 10 pt, as a new text object gets it
    const QFontMetricsF metrics(
        FontResolver::font(designerFont, designerFont.heightPx, &device), &device);
    const double gapY = 1; // a text object's default space above and below its text
    return std::ceil(metrics.height() + 2 * gapY);
}

ObjectFactory factory(std::function<QByteArray()> pictureBytes)
{
    return [pictureBytes](Fr3Document &d, const CanvasCreation &c, QString *name) -> bool {
        QRectF rect = sized(c);
        if (c.kind == CanvasCreation::droppedField) {
            rect = insideBand(d, c, rect);
            if (!c.field.isEmpty()
                && c.dataSet.compare(TemplateEdits::listDataSet(), Qt::CaseInsensitive) == 0)
                return TemplateEdits::addField(d, c.container, rect, c.field, name);
            return TemplateEdits::addText(d, c.container, rect, c.text, name);
        }
        if (c.kind == text)
            return TemplateEdits::addText(d, c.container, rect, QString(), name);
        if (c.kind.startsWith(barcodePrefix))
            return TemplateEdits::addBarcode(
                d, c.container, rect, c.kind.mid(barcodePrefix.size()), name);
        if (c.kind == picture) {
            const QByteArray bytes = pictureBytes ? pictureBytes() : QByteArray();
            return !bytes.isEmpty() && TemplateEdits::addPicture(d, c.container, rect, bytes, name);
        }
        if (c.kind == line) {
            QLineF l = c.line;
            if (l.length() < 1)
                l = QLineF(rect.topLeft(), QPointF(rect.right(), rect.top()));
            return TemplateEdits::addLine(d, c.container, l, name);
        }
        if (c.kind == rectangle)
            return TemplateEdits::addShape(
                d, c.container, rect, TemplateEdits::ShapeKind::Rectangle, name);
        if (c.kind == roundRectangle)
            return TemplateEdits::addShape(
                d, c.container, rect, TemplateEdits::ShapeKind::RoundRectangle, name);
        if (c.kind == ellipse)
            return TemplateEdits::addShape(
                d, c.container, rect, TemplateEdits::ShapeKind::Ellipse, name);
        if (c.kind == gradient)
            return TemplateEdits::addGradient(d, c.container, rect, name);
        return false;
    };
}

}
