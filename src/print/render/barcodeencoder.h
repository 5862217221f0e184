#pragma once

#include "barcodetype.h"
#include "report.h"

#include <QRectF>
#include <QString>
#include <vector>

// A bar code as the encoder gives it, in modules (one narrow bar is 1 wide), y pointing down:
// the bars, and the human-readable text with its baseline. The buffers are reused from one code
// to the next.
struct EncodedBarcode
{
    struct Text
    {
        QString text;
        double x = 0; // anchor across, aligned as align says
        double baseline = 0;
        Qt::Alignment align = Qt::AlignHCenter; // AlignLeft, AlignHCenter or AlignRight of x
    };
    // The symbol as designed: from the first bar to the last. Text that stands beside the bars
    // (the leading digit of EAN-13 and UPC) lies outside it, in the quiet zone.
    double barsLeft = 0, barsRight = 0;
    double height = 0;
    std::vector<QRectF> bars;
    std::vector<Text> texts;

    double width() const { return barsRight - barsLeft; }
};

namespace BarcodeEncoder {
// What a template that does not say otherwise asks for.
constexpr double defaultWideBarRatio = 2;

// Encodes data as the type prints it, with the human-readable text when asked (1-D codes only).
// errorLevel: a QR code's ecL, ecM, ecQ or ecH. wideBarRatio: how many narrow elements a wide
// bar or space of a two-width code is (Code 39, 2 of 5, Codabar, MSI). checkDigit applies to
// types with a check digit (DataRule::CheckDigit). Returns the reason the data cannot be encoded,
// empty on success.
QString encode(const BarcodeType &type, const QString &data, bool humanReadable,
    const QString &errorLevel, EncodedBarcode *out, double wideBarRatio = defaultWideBarRatio,
    ReportObject::CheckDigit checkDigit = ReportObject::CheckDigit::Auto);

// The same through the general encoder alone: encode takes EAN-13 and EAN-8 from a direct
// encoder of their own (EanEncoder), which must give exactly what this gives.
QString encodeGeneral(const BarcodeType &type, const QString &data, bool humanReadable,
    const QString &errorLevel, EncodedBarcode *out, double wideBarRatio = defaultWideBarRatio,
    ReportObject::CheckDigit checkDigit = ReportObject::CheckDigit::Auto);
}
