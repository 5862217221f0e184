#include "barcodepainter.h"

#include "barcodesymbology.h"
#include "fontresolver.h"

#include <QPainter>
#include <cmath>
#include <memory>
#include <zint.h>

namespace BarcodePainter {

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// What went wrong, in the program's words, with the encoder's own detail after it.
QString encodingError(int rc, const zint_symbol &symbol)
{
    QString reason;
    switch (rc) {
    case ZINT_ERROR_TOO_LONG:
        reason = QStringLiteral("data jsou pro tento druh kódu příliš dlouhá");
        break;
    case ZINT_ERROR_INVALID_DATA:
        reason = QStringLiteral("data obsahují znaky, které tento druh kódu neumí");
        break;
    case ZINT_ERROR_INVALID_CHECK:
        reason = QStringLiteral("chybná kontrolní číslice");
        break;
    default:
        reason = QStringLiteral("kód nelze vytvořit");
        break;
    }
    return QStringLiteral("Čárový kód: %1 (%2)").arg(reason, QString::fromLatin1(symbol.errtxt));
}

int qrErrorLevel(const QString &level)
{
    const QString l = level.toLower();
    if (l == u"ecm")
        return 2;
    if (l == u"ecq")
        return 3;
    if (l == u"ech")
        return 4;
    return l == u"ecl" ? 1 : 0;
}

Symbol encode(const BarcodeSymbology &s, const ReportObject *object, bool showText, QString *error)
{
    Symbol symbol(ZBarcode_Create());
    symbol->symbology = s.zintSymbology;
    symbol->show_hrt = showText ? 1 : 0;
    symbol->scale = 0.5f; // one vector unit = one module
    // The template's width counts the bars only; the paper around the object is the quiet zone.
    symbol->output_options |= BARCODE_NO_QUIET_ZONES;
    if (s.zintSymbology == BARCODE_ITF14)
        symbol->output_options |= BARCODE_BIND; // bearer bars above and below, no box
    if (object && s.zintSymbology == BARCODE_QRCODE)
        symbol->option_1 = qrErrorLevel(object->errorLevel);
    QByteArray bytes;
    if (s.latin1) {
        for (QChar c : s.data) {
            if (c.unicode() > 0xFF) {
                *error = QStringLiteral("znak „%1“ nelze tímto kódem zapsat").arg(c);
                return {};
            }
        }
        bytes = s.data.toLatin1();
        symbol->input_mode = DATA_MODE;
    } else {
        bytes = s.data.toUtf8();
        symbol->input_mode = UNICODE_MODE;
    }
    if (s.zintSymbology == BARCODE_GS1_128) {
        symbol->input_mode |= GS1PARENS_MODE;
        if (!bytes.startsWith('(') && !bytes.startsWith('[')) {
            // Plain data without application identifiers: print it as Code 128 instead.
            symbol->symbology = BARCODE_CODE128;
            symbol->input_mode = DATA_MODE;
        }
    }
    const int rc = ZBarcode_Encode(symbol.get(),
        reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    if (rc >= ZINT_ERROR) {
        *error = encodingError(rc, *symbol);
        return {};
    }
    return symbol;
}

void drawError(QPainter &painter, const QRectF &box, const QString &message, const Geometry &g)
{
    painter.save();
    painter.setPen(QPen(QColor(200, 0, 0), std::max(1.0, g.deviceUnitsPerPixel)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    QFont f = FontResolver::font(FontSpec(),
        std::max(4.0, std::min(box.height() / 3, 9 * g.deviceUnitsPerPixel)), painter.device());
    painter.setFont(f);
    painter.drawText(box.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, message);
    painter.restore();
}

} // namespace

int moduleWidth(const QString &barType, const QString &data, QString *error)
{
    const BarcodeSymbology s = BarcodeSymbologies::choose(barType, data);
    if (!s.zintSymbology) {
        *error = QStringLiteral("neznámý typ čárového kódu %1").arg(barType);
        return -1;
    }
    Symbol symbol = encode(s, nullptr, false, error);
    if (!symbol)
        return -1;
    if (const int rc = ZBarcode_Buffer_Vector(symbol.get(), 0); rc >= ZINT_ERROR) {
        *error = encodingError(rc, *symbol);
        return -1;
    }
    return int(std::lround(symbol->vector->width));
}

QString paint(QPainter &painter, const QRectF &objectBox, const ReportObject &o,
    const QString &data, const Geometry &g)
{
    if (data.isEmpty())
        return {};
    const BarcodeSymbology s = BarcodeSymbologies::choose(o.barType, data);
    QString error;
    if (!s.zintSymbology) {
        error = QStringLiteral("neznámý typ čárového kódu %1").arg(o.barType);
        drawError(painter, objectBox, error, g);
        return error;
    }
    Symbol symbol = encode(s, &o, o.showText && !s.twoDimensional, &error);
    if (symbol) {
        if (const int rc = ZBarcode_Buffer_Vector(symbol.get(), 0); rc >= ZINT_ERROR)
            error = encodingError(rc, *symbol);
    }
    if (!symbol || !error.isEmpty()) {
        drawError(painter, objectBox, error, g);
        return error;
    }
    const zint_vector *v = symbol->vector;

    painter.save();
    // Quarter turns: lay the code out in an unrotated box, then turn the painter.
    const int rotation = (int(std::lround(o.rotation)) % 360 + 360) % 360;
    QRectF box = objectBox;
    if (rotation == 90 || rotation == 270) {
        box = QRectF(0, 0, objectBox.height(), objectBox.width());
    } else {
        box.moveTo(0, 0);
    }
    painter.translate(objectBox.center());
    painter.rotate(-rotation);
    painter.translate(-box.width() / 2, -box.height() / 2);

    // Module size: Zoom template pixels per module, or fitted into the box when AutoSize is off.
    double module;
    if (s.twoDimensional) {
        module = o.pixelSize * o.zoom * g.deviceUnitsPerPixel;
        if (!o.autoSize || module * v->width > box.width() * 1.001
            || module * v->height > box.height() * 1.001)
            module = std::min(box.width() / v->width, box.height() / v->height);
    } else {
        module = o.zoom * g.deviceUnitsPerPixel;
        if (!o.autoSize)
            module = box.width() / v->width;
    }
    if (g.raster) {
        // Whole device dots per module, or bars come out uneven; the box still holds the code.
        const double fitted = module;
        module = std::max(1.0, std::round(module));
        const bool overflows = module * v->width > box.width() + 0.5
            || (s.twoDimensional && module * v->height > box.height() + 0.5);
        if (overflows && (!o.autoSize || s.twoDimensional))
            module = std::max(1.0, std::floor(fitted));
    }

    double x0 = 0;
    const double codeWidth = module * v->width;
    if (o.hAlign == HAlign::Center)
        x0 = (box.width() - codeWidth) / 2;
    else if (o.hAlign == HAlign::Right)
        x0 = box.width() - codeWidth;
    if (g.raster)
        x0 = std::round(x0);

    // Vertical: 2-D codes keep square modules; linear bars fill the height above the text line.
    double textHeight = 0;
    QFont font;
    if (v->strings && !s.twoDimensional) {
        font
            = FontResolver::font(o.font, o.font.heightPx * g.deviceUnitsPerPixel, painter.device());
        textHeight = QFontMetricsF(font, painter.device()).height();
    }
    double barTop = 1e9, barBottom = 0;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        barTop = std::min<double>(barTop, r->y);
        barBottom = std::max<double>(barBottom, r->y + r->height);
    }
    // Most bars end at the same height; EAN and UPC guard bars reach further down.
    double normalBottom = barBottom;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        normalBottom = std::min<double>(normalBottom, r->y + r->height);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(o.barColor);
    if (s.twoDimensional) {
        const double y0 = o.vAlign == VAlign::Center ? (box.height() - module * v->height) / 2 : 0;
        for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
            painter.drawRect(QRectF(
                x0 + r->x * module, y0 + r->y * module, r->width * module, r->height * module));
        for (const zint_vector_hexagon *h = v->hexagons; h; h = h->next)
            painter.drawEllipse(QPointF(x0 + h->x * module, y0 + h->y * module),
                h->diameter * module / 2, h->diameter * module / 2);
    } else {
        const double barsHeight = std::max(1.0, box.height() - textHeight);
        const double scaleY = barsHeight / std::max(1e-6, normalBottom - barTop);
        const double guardExtra = std::min(textHeight * 0.5, 5 * module);
        for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
            const double top = (r->y - barTop) * scaleY;
            double bottom = (r->y + r->height - barTop) * scaleY;
            if (r->y + r->height > normalBottom + 0.01)
                bottom = barsHeight + guardExtra;
            painter.drawRect(QRectF(x0 + r->x * module, top, r->width * module, bottom - top));
        }
        if (textHeight > 0) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setPen(o.font.color);
            painter.setFont(font);
            const QFontMetricsF fm(font, painter.device());
            const double baseline = box.height() - fm.descent();
            for (const zint_vector_string *t = v->strings; t; t = t->next) {
                const QString text = QString::fromUtf8(reinterpret_cast<const char *>(t->text));
                const double width = fm.horizontalAdvance(text);
                double x = x0 + t->x * module;
                if (t->halign == 0)
                    x -= width / 2;
                else if (t->halign == 2)
                    x -= width;
                painter.drawText(QPointF(x, baseline), text);
            }
        }
    }
    painter.restore();
    return {};
}

}
