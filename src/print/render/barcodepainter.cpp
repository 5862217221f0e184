#include "barcodepainter.h"

#include "fontresolver.h"
#include "measuredfont.h"
#include "painterstate.h"
#include "quarterturn.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

// The reason in place of the code, in red in a red frame: as large as reads well (9 pixels), and
// smaller until all of it fits the box, so that nothing of it is cut off.
void drawError(QPainter &painter, const QRectF &box, const QString &message, double unit)
{
    painter.save();
    painter.setPen(QPen(QColor(200, 0, 0), std::max(1.0, unit)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    const QRectF area = box.adjusted(unit, unit, -unit, -unit);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    QFont f;
    for (double px = 9; px >= 3; px -= 0.5) {
        f = FontResolver::font(FontSpec(), px * unit, painter.device());
        const QFontMetricsF metrics(f, painter.device());
        const QRectF needed = metrics.boundingRect(area, flags, message);
        if (needed.width() <= area.width() + 0.01 && needed.height() <= area.height() + 0.01)
            break;
    }
    painter.setFont(f);
    painter.drawText(area, flags | Qt::TextDontClip, message);
    painter.restore();
}

// True when t maps rectangles to rectangles: scaling, moving and quarter turns only.
bool keepsRectangles(const QTransform &t)
{
    if (t.type() == QTransform::TxProject)
        return false;
    return (qFuzzyIsNull(t.m12()) && qFuzzyIsNull(t.m21()))
        || (qFuzzyIsNull(t.m11()) && qFuzzyIsNull(t.m22()));
}

// Device dots per painter unit along the painter's x axis.
double dotsAcross(const QTransform &toDevice)
{
    const QPointF step = toDevice.map(QPointF(1, 0)) - toDevice.map(QPointF(0, 0));
    return std::hypot(step.x(), step.y());
}

QString unknownTypeError(const QString &barType)
{
    return QCoreApplication::translate("BarcodePainter", "Čárový kód: neznámý druh kódu %1")
        .arg(barType);
}

} // namespace

int BarcodePainter::moduleWidth(
    const QString &barType, const QString &data, QString *error, double wideBarRatio)
{
    const BarcodeType *type = BarcodeTypes::find(barType);
    if (!type) {
        *error = unknownTypeError(barType);
        return -1;
    }
    EncodedBarcode code;
    *error = BarcodeEncoder::encode(*type, data, false, QString(), &code, wideBarRatio);
    return error->isEmpty() ? int(std::lround(code.width())) : -1;
}

QString BarcodePainter::paint(QPainter &painter, const QRectF &objectBox, const ReportObject &o,
    const QString &data, const Geometry &g)
{
    if (data.isEmpty())
        return {};
    const BarcodeType *type = BarcodeTypes::find(o.barType);
    QString error = type ? BarcodeEncoder::encode(*type, data, o.showText, o.errorLevel, &m_code,
                        o.wideBarRatio, o.checkDigit)
                         : unknownTypeError(o.barType);
    if (!error.isEmpty()) {
        drawError(painter, objectBox, error, g.deviceUnitsPerPixel);
        return error;
    }

    const PainterState kept(painter);
    const QuarterTurn turn(objectBox, o.rotation);
    // An unturned code is laid out where its box stands rather than moving the painter: each
    // change of a PDF painter's transform writes the page's graphics state again.
    const bool unturned = turn.transform().type() <= QTransform::TxTranslate;
    if (!unturned)
        turn.apply(painter);

    BarcodeLayout::Frame frame;
    frame.box = turn.localBox().size();
    frame.unit = g.deviceUnitsPerPixel;
    MeasuredFont::Handle font;
    if (!m_code.texts.empty()) {
        font = MeasuredFont::of(
            o.font, o.font.heightPx * g.deviceUnitsPerPixel, 0, painter.device());
        frame.textHeight = font->metrics().height();
        frame.textDescent = font->metrics().descent();
        for (const EncodedBarcode::Text &t : m_code.texts)
            frame.textWidths.push_back(font->width(t.text));
    }
    if (g.raster)
        frame.minModule = 1 / std::max(1e-9, dotsAcross(painter.deviceTransform()));
    m_layout.compute(m_code, o, type->twoDimensional, frame);
    if (unturned)
        m_layout.moveBy(QPointF(turn.transform().dx(), turn.transform().dy()));

    drawBars(painter, *type, o.barColor, g.raster);
    if (font && !m_layout.texts.empty())
        drawTexts(painter, *font, o.font.color);
    return {};
}

void BarcodePainter::drawBars(
    QPainter &painter, const BarcodeType &type, const QColor &color, bool raster)
{
    const DotGrid::Measure measure
        = type.twoWidths ? DotGrid::Measure::Widths : DotGrid::Measure::Edges;
    // The caller keeps the painter's state (PainterState): no saved state per code. Hints are
    // set only when they change, as each setting makes a PDF painter write its brush again.
    if (painter.testRenderHint(QPainter::Antialiasing))
        painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QTransform toDevice = painter.deviceTransform();
    if (!keepsRectangles(toDevice)) {
        // A turn by an odd angle: no dot grid to keep to.
        painter.drawRects(m_layout.bars.data(), int(m_layout.bars.size()));
        return;
    }
    // Device coordinates; on raster devices every edge on a whole dot (see DotGrid).
    m_deviceBars.clear();
    if (raster) {
        // Which local axis runs along the device's x: none is turned, or a quarter turn.
        const bool turned = qFuzzyIsNull(toDevice.m11());
        m_edgesX.clear();
        m_edgesY.clear();
        for (const QRectF &bar : m_layout.bars) {
            m_edgesX.push_back(bar.left());
            m_edgesX.push_back(bar.right());
            m_edgesY.push_back(bar.top());
            m_edgesY.push_back(bar.bottom());
        }
        const double scaleX = turned ? toDevice.m12() : toDevice.m11();
        const double scaleY = turned ? toDevice.m21() : toDevice.m22();
        m_gridX.snap(m_edgesX, scaleX, turned ? toDevice.dy() : toDevice.dx(),
            m_layout.module * std::abs(scaleX), measure);
        m_gridY.snap(m_edgesY, scaleY, turned ? toDevice.dx() : toDevice.dy(),
            m_layout.module * std::abs(scaleY),
            type.twoDimensional ? measure : DotGrid::Measure::Nearest);
        for (const QRectF &bar : m_layout.bars) {
            const double x0 = m_gridX.at(bar.left()), x1 = m_gridX.at(bar.right());
            const double y0 = m_gridY.at(bar.top()), y1 = m_gridY.at(bar.bottom());
            m_deviceBars.push_back(turned ? QRectF(QPointF(y0, x0), QPointF(y1, x1)).normalized()
                                          : QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized());
        }
    } else {
        for (const QRectF &bar : m_layout.bars)
            m_deviceBars.push_back(toDevice.mapRect(bar));
    }
    // All bars in one call, in device coordinates. Where the painter draws in them already (a PDF
    // page) that is all; elsewhere what is left between the painter and the device (a screen's
    // pixel ratio) is undone, and the texts after the bars are drawn in local coordinates again.
    if (toDevice.isIdentity()) {
        painter.drawRects(m_deviceBars.data(), int(m_deviceBars.size()));
        return;
    }
    const QTransform local = painter.transform();
    painter.resetTransform();
    painter.setTransform(painter.deviceTransform().inverted());
    painter.drawRects(m_deviceBars.data(), int(m_deviceBars.size()));
    painter.setTransform(local);
}

void BarcodePainter::drawTexts(QPainter &painter, const MeasuredFont &font, const QColor &color)
{
    const QPainter::RenderHints smooth = QPainter::Antialiasing | QPainter::TextAntialiasing;
    if ((painter.renderHints() & smooth) != smooth)
        painter.setRenderHints(smooth, true);
    painter.setPen(color);
    painter.setFont(font.font());
    for (const BarcodeLayout::Text &t : m_layout.texts) {
        double x = t.anchor.x();
        if (t.align & Qt::AlignHCenter)
            x -= font.width(t.text) / 2;
        else if (t.align & Qt::AlignRight)
            x -= font.width(t.text);
        painter.drawText(QPointF(x, t.anchor.y()), t.text);
    }
}
