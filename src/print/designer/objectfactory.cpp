#include "objectfactory.h"

#include "fieldedits.h"
#include "objectedits.h"
#include "units.h"

namespace DesignerObjects {

namespace {

// A click without a drag gives the object the size a shop would usually start from.
QRectF sized(const CanvasCreation &creation)
{
    if (!creation.rect.isEmpty())
        return creation.rect;
    QSizeF mm(40, 6);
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

} // namespace

ObjectFactory factory(std::function<QByteArray()> pictureBytes)
{
    return [pictureBytes](Fr3Document &d, const CanvasCreation &c, QString *name) -> bool {
        const QRectF rect = sized(c);
        if (c.kind == CanvasCreation::droppedField) {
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
