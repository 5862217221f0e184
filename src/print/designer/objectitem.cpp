#include "objectitem.h"

#include "barcodepainter.h"
#include "barcodetype.h"
#include "designerscene.h"
#include "textpainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>

namespace {

// Data of barType's kind that it can encode: zeros for codes with a check digit (which is then
// computed), digits for the rest.
QString standIn(const QString &barType, const QString &fallback)
{
    const BarcodeType *type = BarcodeTypes::find(barType);
    if (!type)
        return fallback;
    const QString data = type->rule == BarcodeType::DataRule::CheckDigit
        ? QString(type->checkedLength - 1, u'0')
        : QStringLiteral("12345678");
    QString error;
    return BarcodePainter::moduleWidth(barType, data, &error) >= 0 ? data : fallback;
}

// What an object shows while the designer shows expressions rather than values: a text object
// its text ([frxDBDataset1."nazev"]), a bar code its design-time sample.
QString designValue(const ReportObject &o)
{
    if (o.kind == ObjectKind::Memo) {
        if (o.text.isEmpty() && !o.dataField.isEmpty())
            return QStringLiteral("[%1.\"%2\"]").arg(o.dataSetName, o.dataField);
        return o.text;
    }
    if (o.kind == ObjectKind::Barcode || o.kind == ObjectKind::Barcode2D) {
        // A code that prints a field or an expression shows its design-time sample; when that is
        // missing or its type cannot encode it, a stand-in of the type, so the bars can be laid
        // out. A code that prints its Text shows the Text, error and all, as it would print.
        const bool bound = !o.dataField.isEmpty() || !o.expression.isEmpty();
        QString error;
        if (!bound || BarcodePainter::moduleWidth(o.barType, o.text, &error) >= 0)
            return o.text;
        return standIn(o.barType, o.text);
    }
    return QString();
}

// Objects whose frame does not show their extent get a faint outline, so that an empty text or
// a frameless picture can still be found and grabbed.
bool needsOutline(const ReportObject &o)
{
    if (o.kind == ObjectKind::Line || o.kind == ObjectKind::Shape)
        return false;
    return (o.frame.lines & 15) != 15;
}

// A line is grabbed within this distance (template pixels) of its stroke, and an object thinner
// than twice that across its whole width or height.
constexpr double lineSlop = 3;

// How far painting may reach beyond the box: frames, and sizes that follow the content.
double overhangOf(const ReportObject &o)
{
    double overhang = std::max(1.0, o.frame.width) + 2;
    if ((o.kind == ObjectKind::Barcode || o.kind == ObjectKind::Barcode2D) && o.autoSize) {
        overhang += std::max(std::abs(o.width), std::abs(o.height));
    } else if (o.kind == ObjectKind::Barcode && o.showText) {
        // The leading digit of an EAN-13 or UPC stands left of the bars, outside the box, as it
        // prints: about a ninth of the symbol's width.
        overhang += std::max(12.0 * o.zoom, std::abs(o.width) / 8);
    } else if (o.kind == ObjectKind::Memo && o.autoWidth) {
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter measure(&probe);
        const double natural = TextPainter::naturalWidth(measure, designValue(o), o, 1);
        overhang += std::max(0.0, natural - o.width);
    }
    return overhang;
}

} // namespace

ObjectItem::ObjectItem()
{
    // Painting through the engine is the costly part of a repaint; a drag only moves the cached
    // pictures.
    setCacheMode(DeviceCoordinateCache);
}

void ObjectItem::setObject(const ReportObject &object, const QPointF &origin,
    const QString &container, const ElementPath &containerPath)
{
    const QSizeF size(object.width, object.height);
    const double overhang = overhangOf(object);
    if (size != m_size || overhang != m_overhang)
        prepareGeometryChange();
    m_object = object;
    m_origin = origin;
    m_container = container;
    m_containerPath = containerPath;
    m_size = size;
    m_overhang = overhang;
    setPos(origin + QPointF(object.left, object.top));
}

QRectF ObjectItem::modelRect() const
{
    return QRectF(m_object.left, m_object.top, m_object.width, m_object.height);
}

QRectF ObjectItem::shownRect() const
{
    return QRectF(pos() - m_origin, m_size);
}

QRectF ObjectItem::sceneBox() const
{
    return box().normalized().translated(pos());
}

QLineF ObjectItem::sceneLine() const
{
    const QPointF start = pos();
    const ReportObject &o = m_object;
    if (o.diagonal)
        return QLineF(start, start + QPointF(m_size.width(), m_size.height()));
    if (std::abs(m_size.height()) < std::abs(m_size.width()))
        return QLineF(start, start + QPointF(m_size.width(), 0));
    return QLineF(start, start + QPointF(0, m_size.height()));
}

void ObjectItem::showRect(const QRectF &rect)
{
    if (rect.size() != m_size) {
        prepareGeometryChange();
        m_size = rect.size();
    }
    setPos(m_origin + rect.topLeft());
}

void ObjectItem::resetGeometry()
{
    showRect(modelRect());
}

QRectF ObjectItem::box() const
{
    return QRectF(QPointF(0, 0), m_size);
}

QRectF ObjectItem::boundingRect() const
{
    return box().normalized().adjusted(-m_overhang, -m_overhang, m_overhang, m_overhang);
}

QPainterPath ObjectItem::shape() const
{
    QPainterPath path;
    if (isLine()) {
        const QLineF line = sceneLine().translated(-pos());
        path.moveTo(line.p1());
        path.lineTo(line.p2());
        QPainterPathStroker stroker;
        stroker.setWidth(2 * lineSlop);
        return stroker.createStroke(path);
    }
    QRectF grab = box().normalized();
    if (grab.width() < 2 * lineSlop)
        grab.adjust(grab.width() / 2 - lineSlop, 0, lineSlop - grab.width() / 2, 0);
    if (grab.height() < 2 * lineSlop)
        grab.adjust(0, grab.height() / 2 - lineSlop, 0, lineSlop - grab.height() / 2);
    path.addRect(grab);
    return path;
}

void ObjectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const auto *canvas = qobject_cast<DesignerScene *>(scene());
    if (!canvas)
        return;
    const QTransform t = painter->worldTransform();
    // The engine paints in device units with a unit per template pixel, as it does for a printer:
    // text sizes are then exact at every zoom rather than rounded to whole template pixels.
    const bool upright = t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0;
    const double unit = upright ? t.m11() : 1;
    ReportObject shown = m_object;
    shown.width = m_size.width();
    shown.height = m_size.height();

    painter->save();
    QRectF device = box();
    if (upright) {
        device
            = QRectF(t.map(QPointF(0, 0)), QSizeF(m_size.width() * unit, m_size.height() * unit));
        painter->resetTransform();
    }
    if (!m_object.visible)
        painter->setOpacity(0.35);
    const ObjectPainter::Device target { unit, true };
    if (const ExpressionContext *context = canvas->sampleContext())
        canvas->objectPainter().paint(*painter, device, shown, *context, target);
    else
        canvas->objectPainter().paintValue(*painter, device, shown, designValue(shown), target);
    if (needsOutline(m_object)) {
        painter->setOpacity(1);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(device.normalized());
    }
    painter->restore();
}
