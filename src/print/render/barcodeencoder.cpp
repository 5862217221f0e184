#include "barcodeencoder.h"

#include "code128subset.h"
#include "eanencoder.h"
#include "gtin.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <memory>
#include <zint.h>

namespace BarcodeEncoder {

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The message is drawn on the page, in the language of the report texts.
QString tr(const char *text)
{
    return QCoreApplication::translate("BarcodeEncoder", text);
}

// What went wrong, in the program's words: the encoder's own detail is English and numbered, so
// what the user can mend (the digit that is wrong, the character that does not belong) is told
// here.
QString encodingError(int rc, const BarcodeType &type, const QString &data)
{
    QString reason;
    const bool digitsOnly = type.rule == BarcodeType::DataRule::CheckDigit;
    const auto notDigit
        = std::find_if(data.begin(), data.end(), [](QChar c) { return !c.isDigit(); });
    if (digitsOnly && notDigit != data.end()) {
        reason = tr("znak „%1“ sem nepatří, kód má jen číslice").arg(*notDigit);
    } else if (digitsOnly && data.size() > type.checkedLength) {
        reason = tr("data jsou pro tento druh kódu příliš dlouhá");
    } else if (rc == ZINT_ERROR_INVALID_CHECK && digitsOnly && !data.isEmpty()) {
        const QStringView digits = QStringView(data).first(data.size() - 1);
        reason = tr("kontrolní číslice je %1, správně má být %2")
                     .arg(data.back())
                     .arg(Gtin::checkDigit(digits));
    } else {
        switch (rc) {
        case ZINT_ERROR_TOO_LONG:
            reason = tr("data jsou pro tento druh kódu příliš dlouhá");
            break;
        case ZINT_ERROR_INVALID_DATA:
            reason = tr("data obsahují znaky, které tento druh kódu neumí");
            break;
        case ZINT_ERROR_INVALID_CHECK:
            reason = tr("chybná kontrolní číslice");
            break;
        default:
            reason = tr("kód nelze vytvořit");
            break;
        }
    }
    return tr("Čárový kód: %1").arg(reason);
}

int qrErrorLevel(const QString &level)
{
    if (level.compare(u"ecm", Qt::CaseInsensitive) == 0)
        return 2;
    if (level.compare(u"ecq", Qt::CaseInsensitive) == 0)
        return 3;
    if (level.compare(u"ech", Qt::CaseInsensitive) == 0)
        return 4;
    return level.compare(u"ecl", Qt::CaseInsensitive) == 0 ? 1 : 0;
}

// The number of characters when all are digits, else -1.
qsizetype digitCount(QStringView data)
{
    for (QChar c : data)
        if (!c.isDigit())
            return -1;
    return data.size();
}

// The data as the encoder is to get it, after the type's rule; sets the symbology to use.
// Sets error when the data cannot be what the rule asks for.
QString applyRule(const BarcodeType &type, const QString &data, ReportObject::CheckDigit checkDigit,
    int *symbology, QString *error)
{
    *symbology = type.zintSymbology;
    switch (type.rule) {
    case BarcodeType::DataRule::AsGiven:
    case BarcodeType::DataRule::Gs1:
        return data;
    case BarcodeType::DataRule::Trimmed:
        return data.trimmed();
    case BarcodeType::DataRule::CheckDigit: {
        QString digits = data.trimmed();
        const qsizetype count = digitCount(digits);
        using CheckDigit = ReportObject::CheckDigit;
        if (checkDigit == CheckDigit::Compute && count == type.checkedLength) {
            // The digit in the data is replaced by the computed one.
            digits.chop(1);
            return digits;
        }
        if (checkDigit == CheckDigit::Given && count >= 0 && count < type.checkedLength) {
            *error = tr("Čárový kód: kontrolní číslice chybí (kód má %1 číslic)")
                         .arg(type.checkedLength);
            return digits;
        }
        // Longer data goes to the checking symbology too, which says it is too long.
        if (count >= type.checkedLength)
            *symbology = type.zintChecked;
        return digits;
    }
    case BarcodeType::DataRule::StartStop: {
        const QString upper = data.trimmed().toUpper();
        const auto isGuard = [](QChar c) { return c >= u'A' && c <= u'D'; };
        if (!upper.isEmpty() && !(isGuard(upper.front()) && isGuard(upper.back())))
            return u'A' + upper + u'B';
        return upper;
    }
    }
    return data;
}

bool hasControlCharacters(const QString &data)
{
    return std::any_of(data.begin(), data.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// After the bars were rebuilt to another width (the symbol was oldWidth wide): the text under
// them keeps its place relative to the symbol.
void keepTextsInPlace(EncodedBarcode *code, double oldWidth)
{
    const double scale = oldWidth > 0 ? code->width() / oldWidth : 1;
    for (EncodedBarcode::Text &t : code->texts)
        t.x = code->barsLeft + (t.x - code->barsLeft) * scale;
}

// Two-width codes come from the encoder at its own ratio of wide to narrow elements; templates
// set theirs (2 unless they say otherwise), which changes the symbol's width. Bars and the spaces
// between them are rebuilt left to right with every wide element at ratio narrow elements.
void applyWideBarRatio(EncodedBarcode *code, double ratio)
{
    std::vector<QRectF> &bars = code->bars;
    if (bars.size() < 2 || ratio < 1.5)
        return;
    std::sort(
        bars.begin(), bars.end(), [](const QRectF &a, const QRectF &b) { return a.x() < b.x(); });
    double narrow = bars.front().width();
    for (size_t i = 0; i < bars.size(); ++i) {
        narrow = std::min(narrow, bars[i].width());
        if (i > 0 && bars[i].x() > bars[i - 1].right() + 1e-6)
            narrow = std::min(narrow, bars[i].x() - bars[i - 1].right());
    }
    const auto resized = [&](double w) { return w > narrow * 1.5 ? narrow * ratio : w; };
    const double oldWidth = code->barsRight - code->barsLeft;
    double x = bars.front().x();
    double previousRight = bars.front().x();
    for (QRectF &bar : bars) {
        x += resized(std::max(0.0, bar.x() - previousRight));
        previousRight = bar.right();
        bar = QRectF(x, bar.y(), resized(bar.width()), bar.height());
        x = bar.right();
    }
    code->barsRight = x;
    keepTextsInPlace(code, oldWidth);
}

// Code 128 in the subset the template names: the bars are rebuilt from the subset's own
// symbol values, at the height the encoder gave them; the text keeps its place relative to the
// symbol. Data the subset cannot hold keeps the encoder's automatic choice.
void forceCode128Subset(
    EncodedBarcode *code, const BarcodeType &type, const QString &data, bool gs1Data)
{
    Code128Subset::Subset subset;
    bool gs1 = false;
    if (code->bars.empty() || !Code128Subset::fromBarType(type.barType, &subset, &gs1)
        || (gs1 && !gs1Data))
        return;
    const std::vector<int> elements = Code128Subset::elements(subset, data, gs1);
    if (elements.empty())
        return;
    const double top = code->bars.front().y(), height = code->bars.front().height();
    const double oldWidth = code->width();
    code->bars.clear();
    double x = code->barsLeft;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i % 2 == 0)
            code->bars.emplace_back(x, top, elements[i], height);
        x += elements[i];
    }
    code->barsRight = x;
    keepTextsInPlace(code, oldWidth);
}

// EAN-13 and EAN-8 without an add-on, the codes of nearly every shelf label, without setting up
// the general encoder; false for anything else, errors included, which it then handles.
bool encodeDirectly(const BarcodeType &type, const QString &rawData, bool humanReadable,
    ReportObject::CheckDigit checkDigit, EncodedBarcode *out)
{
    if (type.zintSymbology != BARCODE_EANX)
        return false;
    int symbology = 0;
    QString error;
    const QString data = applyRule(type, rawData, checkDigit, &symbology, &error);
    if (!error.isEmpty())
        return false;
    if (symbology == BARCODE_EANX && (data.size() == 12 || data.size() == 7))
        return EanEncoder::encode(data, false, humanReadable, out);
    if (symbology == BARCODE_EANX_CHK && (data.size() == 13 || data.size() == 8))
        return EanEncoder::encode(data, true, humanReadable, out);
    return false;
}

} // namespace

QString encode(const BarcodeType &type, const QString &rawData, bool humanReadable,
    const QString &errorLevel, EncodedBarcode *out, double wideBarRatio,
    ReportObject::CheckDigit checkDigit)
{
    if (encodeDirectly(type, rawData, humanReadable, checkDigit, out))
        return {};
    return encodeGeneral(type, rawData, humanReadable, errorLevel, out, wideBarRatio, checkDigit);
}

QString encodeGeneral(const BarcodeType &type, const QString &rawData, bool humanReadable,
    const QString &errorLevel, EncodedBarcode *out, double wideBarRatio,
    ReportObject::CheckDigit checkDigit)
{
    out->bars.clear();
    out->texts.clear();
    int symbology = 0;
    QString error;
    const QString data = applyRule(type, rawData, checkDigit, &symbology, &error);
    if (!error.isEmpty())
        return error;

    Symbol symbol(ZBarcode_Create());
    symbol->symbology = symbology;
    symbol->show_hrt = humanReadable && !type.twoDimensional ? 1 : 0;
    symbol->scale = 0.5f; // one vector unit = one module
    // The template's width counts the bars only; the paper around the object is the quiet zone.
    symbol->output_options |= BARCODE_NO_QUIET_ZONES;
    if (symbology == BARCODE_ITF14)
        symbol->output_options |= BARCODE_BIND; // bearer bars above and below, no box
    if (symbology == BARCODE_QRCODE)
        symbol->option_1 = qrErrorLevel(errorLevel);
    QByteArray bytes;
    if (type.charset == BarcodeType::Charset::Unicode) {
        bytes = data.toUtf8();
        symbol->input_mode = UNICODE_MODE;
    } else {
        for (QChar c : data)
            if (c.unicode() > 0xFF)
                return tr("Čárový kód: %1")
                    .arg(tr("znak „%1“ nelze tímto druhem kódu zapsat").arg(c));
        bytes = data.toLatin1();
        symbol->input_mode = DATA_MODE;
    }
    // Code 128 A: the same bars as B for what both subsets hold; control characters are only in
    // A, which the automatic choice then takes.
    if (symbol->symbology == BARCODE_CODE128B && type.barType.compare(u"bcCode128A") == 0
        && hasControlCharacters(data))
        symbol->symbology = BARCODE_CODE128;
    bool plainGs1 = false;
    if (type.rule == BarcodeType::DataRule::Gs1) {
        if (bytes.startsWith('(')) {
            symbol->input_mode |= GS1PARENS_MODE;
        } else if (bytes.startsWith('[')) {
            // application identifiers in square brackets, as the encoder takes them
        } else if (bytes.size() >= 2 && std::isdigit(uchar(bytes[0]))
            && std::isdigit(uchar(bytes[1]))) {
            // Data without "(AI)" is still a GS1-128 code: FNC1, then the data as it is. Its
            // first two digits, taken as an identifier the encoder does not check, give
            // exactly those bars.
            bytes = '[' + bytes.left(2) + ']' + bytes.mid(2);
            symbol->input_mode |= GS1NOCHECK_MODE;
            plainGs1 = true;
        } else {
            symbol->symbology = BARCODE_CODE128; // text no GS1 code can start with
        }
    }
    int rc = ZBarcode_Encode(symbol.get(),
        reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (rc >= ZINT_ERROR)
        return encodingError(rc, type, data);

    const zint_vector &v = *symbol->vector;
    double left = v.width, right = 0;
    for (const zint_vector_rect *r = v.rectangles; r; r = r->next) {
        out->bars.emplace_back(r->x, r->y, r->width, r->height);
        left = std::min<double>(left, r->x);
        right = std::max<double>(right, r->x + r->width);
    }
    out->barsLeft = right > left ? left : 0;
    out->barsRight = right > left ? right : v.width;
    out->height = v.height;
    for (const zint_vector_string *t = v.strings; t; t = t->next) {
        EncodedBarcode::Text text;
        text.text = QString::fromUtf8(reinterpret_cast<const char *>(t->text));
        text.x = t->x;
        text.baseline = t->y;
        text.align = t->halign == 1 ? Qt::AlignLeft
            : t->halign == 2        ? Qt::AlignRight
                                    : Qt::AlignHCenter;
        if (plainGs1)
            text.text = data; // as given, without the parentheses of an identifier
        out->texts.push_back(std::move(text));
    }
    forceCode128Subset(out, type, data, plainGs1);
    // ITF-14 has bearer bars across the symbol, and matrix 2 of 5 start and stop bars of other
    // widths: both keep the encoder's ratio.
    if (type.twoWidths && symbol->symbology != BARCODE_ITF14
        && symbol->symbology != BARCODE_C25STANDARD)
        applyWideBarRatio(out, wideBarRatio);
    // Industrial 2 of 5 sets a narrow space after every bar, the last one too: the symbol ends
    // one narrow module after its last bar.
    if (symbol->symbology == BARCODE_C25IND && !out->bars.empty()) {
        double lastEdge = 0, narrow = out->bars.front().width();
        for (const QRectF &bar : out->bars) {
            lastEdge = std::max(lastEdge, bar.right());
            narrow = std::min(narrow, bar.width());
        }
        out->barsRight = std::max(out->barsRight, lastEdge + narrow);
    }
    return {};
}

}
