/*
 * Paints one template object into a box given in device units, with unit converting template
 * pixels into device units. paint expands a text object's text or a bar code's data from the
 * expression context first; paintValue takes a value that is already expanded. Both dispatch on
 * the object's kind to text, bar code, picture, line, shape, gradient or an unsupported-object
 * marker. Fills are drawn before the content and frames after it, so a frame lies on top.
 */
#include "objectpainter.h"

#include "fontresolver.h"
#include "painterstate.h"
#include "textexpander.h"
#include "textpainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

QPen framePen(const FrameSpec &frame, double unit)
{
    // The width is at least 0.1 template pixel before scaling. For example, a width of 0 at unit
    // 3.125 gives 0.3125 device units. Flat caps end lines exactly at the box edges, and miter
    // joins keep corners square.
    QPen pen(frame.color, std::max(0.1, frame.width) * unit, frame.style);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void drawFrame(QPainter &painter, const QRectF &r, const FrameSpec &frame, double unit)
{
    // No frame lines, or a fully transparent frame colour, draws nothing.
    if (!frame.lines || frame.color.alpha() == 0)
        return;
    painter.setPen(framePen(frame, unit));
    // With all four low line bits set, one rectangle is drawn so its corners join. The empty brush
    // keeps it from covering what was painted inside.
    if ((frame.lines & 15) == 15) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        return;
    }
    if (frame.lines & FrameSpec::Left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.lines & FrameSpec::Right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (frame.lines & FrameSpec::Top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame.lines & FrameSpec::Bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawShape(QPainter &painter, const QRectF &r, const ReportObject &o, double unit)
{
    // Only the frame colour's alpha decides the outline; the frame's line bits are not consulted
    // for shapes.
    painter.setPen(o.frame.color.alpha() ? framePen(o.frame, unit) : QPen(Qt::NoPen));
    painter.setBrush(o.fill.alpha() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
    switch (o.shape) {
    case ReportObject::Rectangle:
        painter.drawRect(r);
        break;
    case ReportObject::RoundRectangle: {
        // The radius is the shorter side divided by 8, times curve/2 when curve is positive. For
        // example, an 80×40 box with curve 4 gives 40/8 × 2 = 10.
        const double radius = std::min(r.width(), r.height()) / 8 * (o.curve > 0 ? o.curve / 2 : 1);
        painter.drawRoundedRect(r, radius, radius);
        break;
    }
    case ReportObject::Ellipse:
        painter.drawEllipse(r);
        break;
    case ReportObject::Triangle:
        painter.drawPolygon(
            QPolygonF({ QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft() }));
        break;
    case ReportObject::Diamond:
        painter.drawPolygon(
            QPolygonF({ QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y()) }));
        break;
    case ReportObject::Diagonal1:
        painter.drawLine(r.bottomLeft(), r.topRight());
        break;
    case ReportObject::Diagonal2:
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
}

void drawGradient(QPainter &painter, const QRectF &r, const ReportObject &o)
{
    QBrush brush;
    switch (o.gradientStyle) {
    case ReportObject::Horizontal: {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, o.beginColor);
        g.setColorAt(1, o.endColor);
        brush = g;
        break;
    }
    case ReportObject::Vertical: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, o.beginColor);
        g.setColorAt(1, o.endColor);
        brush = g;
        break;
    }
    // The centre styles put the end colour at both edges and the begin colour halfway.
    case ReportObject::VertCenter:
    case ReportObject::HorizCenter: {
        const bool vertical = o.gradientStyle == ReportObject::VertCenter;
        QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
        g.setColorAt(0, o.endColor);
        g.setColorAt(0.5, o.beginColor);
        g.setColorAt(1, o.endColor);
        brush = g;
        break;
    }
    // Any other style is radial from the box centre, with a radius of half the longer side.
    default: {
        QRadialGradient g(r.center(), std::max(r.width(), r.height()) / 2);
        g.setColorAt(0, o.beginColor);
        g.setColorAt(1, o.endColor);
        brush = g;
    }
    }
    painter.fillRect(r, brush);
}

// How a value that cannot be had shows in place of a bar code: as in text, "[?reason]" in red.
const ReportObject &errorMarker()
{
    // The marker is built once and otherwise uses the default object's settings.
    static const ReportObject marker = [] {
        ReportObject m;
        m.font.color = QColor(200, 0, 0);
        m.font.heightPx = 9;
        return m;
    }();
    return marker;
}

} // namespace

void ObjectPainter::paintFrame(
    QPainter &painter, const QRectF &r, const FrameSpec &frame, double unit)
{
    drawFrame(painter, r, frame, unit);
}

void ObjectPainter::setPictureFolder(const QString &folder)
{
    m_pictures.setFolder(folder);
}

void ObjectPainter::paint(QPainter &painter, const QRectF &box, const ReportObject &o,
    const ExpressionContext &context, const Device &device) const
{
    // Kinds other than text and bar codes have no expanded value, so they go to paintValue with an
    // empty one.
    switch (o.kind) {
    case ObjectKind::Memo:
        paintText(painter, box, o, TextExpander::expand(o, context), device.unit);
        break;
    case ObjectKind::Barcode:
    case ObjectKind::Barcode2D: {
        QString error;
        const QString data = TextExpander::barcodeData(o, context, &error);
        paintBarcode(painter, box, o, data, error, device);
        break;
    }
    default:
        paintValue(painter, box, o, QString(), device);
    }
}

void ObjectPainter::paintValue(QPainter &painter, const QRectF &box, const ReportObject &o,
    const QString &value, const Device &device) const
{
    const double u = device.unit;
    // Text and bar codes return here before save(), since their own painters keep the painter's
    // state themselves.
    if (o.kind == ObjectKind::Memo) {
        paintText(painter, box, o, value, u);
        return;
    }
    if (o.kind == ObjectKind::Barcode || o.kind == ObjectKind::Barcode2D) {
        paintBarcode(painter, box, o, value, QString(), device);
        return;
    }
    painter.save();
    switch (o.kind) {
    case ObjectKind::Memo:
    case ObjectKind::Barcode:
    case ObjectKind::Barcode2D:
        break;
    case ObjectKind::Picture:
        paintPicture(painter, box, o, u);
        break;
    case ObjectKind::Line: {
        painter.setPen(framePen(o.frame, u));
        const QPointF start = box.topLeft();
        if (o.diagonal)
            painter.drawLine(start, QPointF(start.x() + o.width * u, start.y() + o.height * u));
        else if (std::abs(o.height) < std::abs(o.width))
            painter.drawLine(start, QPointF(start.x() + o.width * u, start.y()));
        else
            painter.drawLine(start, QPointF(start.x(), start.y() + o.height * u));
        break;
    }
    case ObjectKind::Shape:
        painter.setRenderHint(QPainter::Antialiasing, true);
        drawShape(painter, box, o, u);
        break;
    case ObjectKind::Gradient:
        drawGradient(painter, box, o);
        drawFrame(painter, box, o.frame, u);
        break;
    case ObjectKind::Unsupported:
        // Unsupported objects stay blank unless showing them was turned on.
        if (m_showUnsupported)
            paintUnsupported(painter, box, o, u);
        break;
    }
    painter.restore();
}

void ObjectPainter::paintText(
    QPainter &painter, QRectF box, const ReportObject &o, const QString &text, double u) const
{
    const PainterState kept(painter);
    // For example, a centred 100-wide box with 140-wide text moves its left edge 20 to the left.
    // Right alignment moves it the whole 40, and left alignment keeps it in place.
    if (o.autoWidth) {
        // The box takes the text's width about the edge or centre its alignment keeps.
        const double width = TextPainter::naturalWidth(painter, text, o, u);
        const double grow = width - box.width();
        if (o.hAlign == HAlign::Center)
            box.setLeft(box.left() - grow / 2);
        else if (o.hAlign == HAlign::Right)
            box.setLeft(box.left() - grow);
        box.setWidth(width);
    }
    if (o.fill.alpha())
        painter.fillRect(box, o.fill);
    TextPainter::paint(painter, box, text, o, u);
    drawFrame(painter, box, o.frame, u);
}

void ObjectPainter::paintBarcode(QPainter &painter, const QRectF &box, const ReportObject &o,
    const QString &data, const QString &error, const Device &device) const
{
    const PainterState kept(painter);
    if (o.fill.alpha())
        painter.fillRect(box, o.fill);
    // A failed value replaces the bar code with the "[?reason]" text in the red marker style.
    if (!error.isEmpty())
        TextPainter::paint(
            painter, box, QStringLiteral("[?%1]").arg(error), errorMarker(), device.unit);
    else
        m_barcodes.paint(painter, box, o, data, { device.unit, device.raster });
    drawFrame(painter, box, o.frame, device.unit);
}

void ObjectPainter::paintPicture(
    QPainter &painter, const QRectF &box, const ReportObject &o, double u) const
{
    const QImage image = m_pictures.picture(o);
    if (o.fill.alpha())
        painter.fillRect(box, o.fill);
    if (!image.isNull()) {
        QRectF target = box;
        // An unstretched picture keeps its pixel size times unit; a stretched one with kept aspect
        // ratio is scaled to fit inside the box; a stretched one without it fills the whole box.
        if (!o.stretched) {
            target.setSize(QSizeF(image.width() * u, image.height() * u));
        } else if (o.keepAspectRatio) {
            QSizeF size = image.size();
            size.scale(box.size(), Qt::KeepAspectRatio);
            target.setSize(size);
        }
        // Without centring, the picture keeps the box's top-left corner.
        if (o.center)
            target.moveCenter(box.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, image);
    }
    drawFrame(painter, box, o.frame, u);
}

void ObjectPainter::paintUnsupported(
    QPainter &painter, const QRectF &box, const ReportObject &o, double u) const
{
    const QColor grey(128, 128, 128);
    painter.setPen(QPen(grey, std::max(1.0, u)));
    painter.setBrush(QBrush(grey, Qt::BDiagPattern));
    painter.drawRect(box);
    // The marker is a grey hatched box with the object's class name centred and word-wrapped in
    // it, at 11 template pixels in the default font.
    painter.setFont(FontResolver::font(FontSpec(), 11 * u, painter.device()));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, o.className);
}
