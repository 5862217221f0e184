/*
 * Draws a preview of one sheet. render() builds a template for the stock and layout with
 * TemplateEdits, reads it with TemplateReader, prepares it against generated goods, and paints
 * page 0 with PagePainter over outlines of every label place. Any failure on the way, thrown or
 * returned, gives a null image. showStock caches the stock and the rendered image, resizeEvent
 * re-renders at the new size, and paintEvent only draws the cache.
 */
#include "labelstockpicture.h"

#include "memorytable.h"
#include "pagepainter.h"
#include "preparer.h"
#include "templateerror.h"
#include "templatereader.h"
#include "units.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Goods as a shop would print them, enough to fill every place of a sheet.
MemoryTable sampleGoods(int count)
{
    // One row per label place. Worked example: the price is 19.9 + (i % 5) × 10, and the names
    // repeat every five rows, so row 7 gets "Mléko polotučné" at 39.9 and code 859000010007.
    MemoryTable table(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    static const char *const names[] = { "Jablka Golden", "Chléb kmínový", "Mléko polotučné",
        "Káva mletá", "Těstoviny vřetena" };
    for (int i = 0; i < count; ++i)
        table.appendRow({ i + 1, QStringLiteral("8590000%1").arg(10000 + i), QVariant(),
            QString::fromUtf8(names[i % 5]), 19.9 + i % 5 * 10, QStringLiteral("ks"),
            QStringLiteral("Náměstí 1"), QStringLiteral("110 00 Praha"), QVariant(), QVariant() });
    return table;
}

// Few enough labels that the picture follows typing without a delay.
constexpr int maxSampleLabels = 400;

}

// The minimum size keeps the scaled sheet from shrinking to nothing.
LabelStockPicture::LabelStockPicture(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(160, 200);
}

void LabelStockPicture::showStock(const LabelStock &stock, TemplateEdits::StarterLayout layout)
{
    m_stock = stock;
    m_layout = layout;
    // m_valid keeps resizeEvent from rendering before any stock has been given.
    m_valid = true;
    m_image = render(m_stock, m_layout, size());
    update();
}

QImage LabelStockPicture::render(
    const LabelStock &stock, TemplateEdits::StarterLayout layout, const QSize &size)
{
    // An unprintable stock or an empty widget gives a null image before any template is built.
    if (!LabelStockCheck::of(stock).ok() || size.isEmpty())
        return {};
    Report report;
    try {
        const QByteArray bytes = TemplateEdits::newTemplateForStock(stock, layout);
        if (bytes.isEmpty())
            return {};
        report = TemplateReader::read(bytes, QString());
    } catch (const TemplateError &) {
        return {};
    }
    // The sample table holds one row per label on the page, capped at maxSampleLabels so that
    // large sheets stay fast.
    const MemoryTable goods = sampleGoods(std::min(stock.labelsPerPage(), maxSampleLabels));
    PreparedReport prepared;
    try {
        prepared = Preparer::prepare(report, goods);
    } catch (const TemplateError &) {
        return {};
    }
    if (prepared.pageCount() == 0)
        return {};

    // The smaller ratio makes the whole paper fit. Worked example: A4 in 260 × 340 gives
    // min(260/210 = 1.238, 340/297 = 1.145) = 1.145 px/mm, an image of about 240 × 340.
    const double pxPerMm
        = std::min(size.width() / stock.paperWidthMm, size.height() / stock.paperHeightMm);
    QImage image(QSize(int(stock.paperWidthMm * pxPerMm), int(stock.paperHeightMm * pxPerMm)),
        QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 160, 220), 1));
    for (int row = 0; row < stock.ny; ++row)
        for (int column = 0; column < stock.nx; ++column) {
            // Each place starts at the offset plus column or row times the pitch, in millimetres,
            // then is scaled to pixels; the outlines are drawn before the page so they lie beneath
            // it.
            const QRectF place((stock.x0Mm + column * stock.pitchX()) * pxPerMm,
                (stock.y0Mm + row * stock.pitchY()) * pxPerMm, stock.labelWidthMm * pxPerMm,
                stock.labelHeightMm * pxPerMm);
            const double r = stock.cornerRadiusMm * pxPerMm;
            painter.drawRoundedRect(place, r, r);
        }
    // The factor converts the engine's pixels per millimetre to the image's.
    PagePainter(prepared).paint(painter, 0, pxPerMm / Units::pixelsPerMm, true);
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(Qt::NoBrush);
    // The frame is drawn one pixel in from the right and bottom so it stays inside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

void LabelStockPicture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_valid)
        m_image = render(m_stock, m_layout, size());
}

void LabelStockPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // A null image shows as a grey area inset 8 px from the edges.
    if (m_image.isNull()) {
        painter.fillRect(rect().adjusted(8, 8, -8, -8), QColor(210, 210, 210));
        return;
    }
    // The image is centred in the widget.
    painter.drawImage((width() - m_image.width()) / 2, (height() - m_image.height()) / 2, m_image);
}
