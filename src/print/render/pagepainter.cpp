#include "pagepainter.h"

#include "barcodepainter.h"
#include "datasource.h"
#include "textexpander.h"
#include "textpainter.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QPen framePen(const FrameSpec &frame, double unit)
{
    QPen pen(frame.color, std::max(0.1, frame.width) * unit, frame.style);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void drawFrame(QPainter &painter, const QRectF &r, const FrameSpec &frame, double unit)
{
    if (!frame.lines || frame.color.alpha() == 0)
        return;
    painter.setPen(framePen(frame, unit));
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
    painter.setPen(o.frame.color.alpha() ? framePen(o.frame, unit) : QPen(Qt::NoPen));
    painter.setBrush(o.fill.alpha() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
    switch (o.shape) {
    case ReportObject::Rectangle:
        painter.drawRect(r);
        break;
    case ReportObject::RoundRectangle: {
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
    default: {
        QRadialGradient g(r.center(), std::max(r.width(), r.height()) / 2);
        g.setColorAt(0, o.beginColor);
        g.setColorAt(1, o.endColor);
        brush = g;
    }
    }
    painter.fillRect(r, brush);
}

} // namespace

PagePainter::PagePainter(const PreparedReport &prepared)
    : m_prepared(prepared)
{ }

QSizeF PagePainter::paperSizeMm(int page) const
{
    const ReportPage *p = m_prepared.pages.at(page).page;
    return { p->paperWidthMm, p->paperHeightMm };
}

QImage PagePainter::pictureOf(const ReportObject &o) const
{
    const auto hit = m_pictures.constFind(&o);
    if (hit != m_pictures.constEnd())
        return *hit;
    QImage image;
    if (!o.imageData.isEmpty()) {
        image.loadFromData(o.imageData);
    } else if (!o.fileLink.isEmpty()) {
        // A link without a folder is looked for beside the template.
        QString path = o.fileLink;
        path.replace(u'\\', u'/');
        QFileInfo info(path);
        if (info.isRelative() && m_prepared.report)
            info = QFileInfo(QFileInfo(m_prepared.report->fileName).dir(), path);
        image.load(info.filePath());
    }
    m_pictures.insert(&o, image);
    return image;
}

void PagePainter::paintObject(
    QPainter &painter, const Device &device, const ReportObject &o, const Placement &at) const
{
    if (!o.visible || !o.printable)
        return;
    const double u = device.unit;
    QRectF box((at.x + o.left) * u, (at.y + o.top) * u, o.width * u, o.height * u);
    ExpressionContext ctx;
    ctx.data = m_prepared.data;
    ctx.row = at.row;
    ctx.line = at.line;
    ctx.page = at.page + 1;
    ctx.totalPages = m_prepared.pageCount();
    ctx.now = m_prepared.preparedAt;
    ctx.variables = m_prepared.report ? &m_prepared.report->variables : nullptr;

    painter.save();
    switch (o.kind) {
    case ObjectKind::Memo: {
        const QString text = TextExpander::expand(o, ctx);
        if (o.autoWidth)
            box.setWidth(TextPainter::naturalWidth(painter, text, o, u));
        if (o.fill.alpha())
            painter.fillRect(box, o.fill);
        TextPainter::paint(painter, box, text, o, u);
        drawFrame(painter, box, o.frame, u);
        break;
    }
    case ObjectKind::Barcode:
    case ObjectKind::Barcode2D: {
        if (o.fill.alpha())
            painter.fillRect(box, o.fill);
        QString error;
        const QString data = TextExpander::barcodeData(o, ctx, &error);
        if (!error.isEmpty()) {
            ReportObject marker;
            marker.text = QStringLiteral("[?%1]").arg(error);
            marker.font.color = QColor(200, 0, 0);
            marker.font.heightPx = 9;
            TextPainter::paint(painter, box, marker.text, marker, u);
        } else {
            BarcodePainter::paint(painter, box, o, data, { u, device.raster });
        }
        drawFrame(painter, box, o.frame, u);
        break;
    }
    case ObjectKind::Picture: {
        const QImage image = pictureOf(o);
        if (o.fill.alpha())
            painter.fillRect(box, o.fill);
        if (!image.isNull()) {
            QRectF target = box;
            if (!o.stretched) {
                target.setSize(QSizeF(image.width() * u, image.height() * u));
            } else if (o.keepAspectRatio) {
                QSizeF size = image.size();
                size.scale(box.size(), Qt::KeepAspectRatio);
                target.setSize(size);
            }
            if (o.center)
                target.moveCenter(box.center());
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(target, image);
        }
        drawFrame(painter, box, o.frame, u);
        break;
    }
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
        break;
    }
    painter.restore();
}

void PagePainter::paint(
    QPainter &painter, int pageIndex, double deviceUnitsPerPixel, bool raster) const
{
    const PreparedPage &page = m_prepared.pages.at(pageIndex);
    const Device device { deviceUnitsPerPixel, raster };
    const double u = deviceUnitsPerPixel;
    const QRectF paper(0, 0, page.page->paperWidthPx() * u, page.page->paperHeightPx() * u);

    painter.save();
    // Objects may reach beyond their band and into the margins; only the paper cuts them.
    painter.setClipRect(paper, Qt::IntersectClip);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (page.page->fill.alpha())
        painter.fillRect(paper, page.page->fill);

    for (qsizetype i = page.firstBand; i < page.firstBand + page.bandCount; ++i) {
        const PlacedBand &placed = m_prepared.bands[size_t(i)];
        for (const ReportObject &o : placed.band->objects)
            paintObject(
                painter, device, o, { placed.x, placed.y, placed.row, placed.line, pageIndex });
    }
    const double mm = 96.0 / 25.4;
    for (const ReportObject &o : page.page->objects)
        paintObject(painter, device, o,
            { page.page->leftMarginMm * mm, page.page->topMarginMm * mm, page.row, 1, pageIndex });
    if (page.page->frame.lines) {
        const QRectF printable(page.page->leftMarginMm * mm * u, page.page->topMarginMm * mm * u,
            (page.page->paperWidthMm - page.page->leftMarginMm - page.page->rightMarginMm) * mm * u,
            (page.page->paperHeightMm - page.page->topMarginMm - page.page->bottomMarginMm) * mm
                * u);
        drawFrame(painter, printable, page.page->frame, u);
    }
    painter.restore();
}
