#include "barcodelayout.h"

#include <algorithm>

void BarcodeLayout::compute(
    const EncodedBarcode &code, const ReportObject &o, bool twoDimensional, const Frame &f)
{
    bars.clear();
    texts.clear();
    const double width = std::max(1e-6, code.width());
    const double height = std::max(1e-6, code.height);
    if (twoDimensional) {
        module = o.pixelSize * o.zoom * f.unit;
        if (!o.autoSize || module * width > f.box.width() * 1.001
            || module * height > f.box.height() * 1.001)
            module = std::min(f.box.width() / width, f.box.height() / height);
    } else {
        module = o.autoSize ? o.zoom * f.unit : f.box.width() / width;
    }
    module = std::max(module, f.minModule);
    // How far the texts reach out of the bars at this module size, left and right.
    const auto overhang = [&](double m, double *left, double *right) {
        *left = *right = 0;
        for (size_t i = 0; i < code.texts.size() && i < f.textWidths.size(); ++i) {
            const EncodedBarcode::Text &t = code.texts[i];
            const double w = f.textWidths[i];
            double start = (t.x - code.barsLeft) * m;
            if (t.align & Qt::AlignHCenter)
                start -= w / 2;
            else if (t.align & Qt::AlignRight)
                start -= w;
            *left = std::max(*left, -start);
            *right = std::max(*right, start + w - width * m);
        }
    };
    double left = 0, right = 0;
    if (!twoDimensional && f.textHeight > 0) {
        overhang(module, &left, &right);
        // A code that fills its box leaves the texts beside it room (the texts do not scale
        // with the bars: a few rounds settle it).
        for (int round = 0; round < 3 && !o.autoSize && left + right > 0; ++round) {
            module = std::max(f.minModule, (f.box.width() - left - right) / width);
            overhang(module, &left, &right);
        }
    }

    double x0 = 0;
    const double symbolWidth = module * width;
    // EAN and UPC bars stand in the middle of the object whatever its alignment, with the
    // leading digit beside them.
    const BarcodeType *type = twoDimensional ? nullptr : BarcodeTypes::find(o.barType);
    if (o.hAlign == HAlign::Center || (type && type->rule == BarcodeType::DataRule::CheckDigit))
        x0 = (f.box.width() - symbolWidth) / 2;
    else if (o.hAlign == HAlign::Right)
        x0 = f.box.width() - symbolWidth;
    // ... as far as the texts beside them stay in the box, where it has room for them (a code
    // of a fixed module size may be wider than its box).
    if (left + symbolWidth + right <= f.box.width() + 1e-6)
        x0 = std::max(left, std::min(x0, f.box.width() - symbolWidth - right));
    const auto across = [&](double x) { return x0 + (x - code.barsLeft) * module; };

    if (twoDimensional) {
        const double y0 = o.vAlign == VAlign::Center ? (f.box.height() - module * height) / 2 : 0;
        for (const QRectF &r : code.bars)
            bars.emplace_back(
                across(r.x()), y0 + r.y() * module, r.width() * module, r.height() * module);
        return;
    }

    double barTop = height, normalBottom = height, barBottom = 0;
    for (const QRectF &r : code.bars) {
        barTop = std::min(barTop, r.top());
        barBottom = std::max(barBottom, r.bottom());
        // Most bars end at the same height; EAN and UPC guard bars reach further down.
        normalBottom = std::min(normalBottom, r.bottom());
    }
    const double barsHeight = std::max(1.0, f.box.height() - f.textHeight);
    const double scaleY = barsHeight / std::max(1e-6, normalBottom - barTop);
    const double guardExtra = std::min(f.textHeight * 0.5, 5 * module);
    for (const QRectF &r : code.bars) {
        const double top = (r.top() - barTop) * scaleY;
        const double bottom = r.bottom() > normalBottom + 0.01 ? barsHeight + guardExtra
                                                               : (r.bottom() - barTop) * scaleY;
        bars.emplace_back(across(r.x()), top, r.width() * module, bottom - top);
    }
    if (f.textHeight > 0) {
        const double baseline = f.box.height() - f.textDescent;
        for (const EncodedBarcode::Text &t : code.texts)
            texts.push_back({ t.text, QPointF(across(t.x), baseline), t.align });
    }
}

void BarcodeLayout::moveBy(QPointF offset)
{
    for (QRectF &bar : bars)
        bar.translate(offset);
    for (Text &t : texts)
        t.anchor += offset;
}
