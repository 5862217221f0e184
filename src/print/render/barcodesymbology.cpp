/*
 * Maps a template's bar-code type name, compared in lower case, to a zint symbology, the data zint
 * is to get and flags for 2-D and Latin-1 input. Digit-only types get the trimmed data. Text types
 * get the data as given. For EAN and UPC, the count of digits picks between the symbology that
 * computes the check digit and the one that verifies a given one. An unknown type leaves the
 * symbology at 0 and the data untouched.
 */
#include "barcodesymbology.h"

#include <zint.h>

namespace {

// The number of characters when every one is a digit, else -1: "0123" gives 4, "01a3" gives -1,
// and the empty string gives 0.
int digitCount(const QString &data)
{
    int n = 0;
    for (QChar c : data)
        n += c.isDigit() ? 1 : 0;
    return n == data.size() ? n : -1;
}

}

BarcodeSymbology BarcodeSymbologies::choose(const QString &barType, const QString &input)
{
    BarcodeSymbology s;
    s.data = input;
    const QString t = barType.toLower();
    const QString trimmed = input.trimmed();
    // Counted on the trimmed data, so " 4006381333931 " gives 13.
    const int digits = digitCount(trimmed);

    if (t == u"bccodeean13") {
        s.data = trimmed;
        // 13 digits means the last is a check digit for zint to verify; any other count, -1
        // included, takes the plain symbology with the data as it is.
        s.zintSymbology = digits == 13 ? BARCODE_EANX_CHK : BARCODE_EANX;
    } else if (t == u"bccodeean8") {
        s.data = trimmed;
        // 8 digits to plain EANX would make an EAN-13; with its check digit it stays an EAN-8.
        s.zintSymbology = digits == 8 ? BARCODE_EANX_CHK : BARCODE_EANX;
        // 9 or more digits would otherwise go to plain EANX, which reads them as an EAN-13 or
        // rejects them; the checking symbology keeps the EAN-8 length rule.
        if (digits > 8)
            s.zintSymbology = BARCODE_EANX_CHK; // too long: let zint say so
    } else if (t == u"bccodeupc_a") {
        s.data = trimmed;
        // 12 digits include the check digit; 11 have it computed.
        s.zintSymbology = digits == 12 ? BARCODE_UPCA_CHK : BARCODE_UPCA;
    } else if (t == u"bccodeupc_e0" || t == u"bccodeupc_e1") {
        s.data = trimmed;
        s.zintSymbology = digits == 8 ? BARCODE_UPCE_CHK : BARCODE_UPCE;
    } else if (t == u"bccodeupc_supp2" || t == u"bccodeupc_supp5") {
        s.data = trimmed;
        s.zintSymbology = BARCODE_EANX; // 2 or 5 digits make the add-on alone
    } else if (t == u"bccode128" || t == u"bccode128a" || t == u"bccode128c") {
        s.zintSymbology = BARCODE_CODE128;
        // Text types keep the untrimmed input, since spaces may be part of the data.
        s.latin1 = true;
    } else if (t == u"bccode128b") {
        s.zintSymbology = BARCODE_CODE128B;
        s.latin1 = true;
    } else if (t.startsWith(u"bccodeean128") || t == u"bcgs1code128" || t == u"bcgs1_128") {
        s.zintSymbology = BARCODE_GS1_128;
        s.latin1 = true;
    } else if (t == u"bccode39") {
        s.zintSymbology = BARCODE_CODE39;
        s.latin1 = true;
    } else if (t == u"bccode39extended") {
        s.zintSymbology = BARCODE_EXCODE39;
        s.latin1 = true;
    } else if (t == u"bccode93" || t == u"bccode93extended") {
        s.zintSymbology = BARCODE_CODE93;
        s.latin1 = true;
    } else if (t == u"bccode_2_5_interleaved") {
        s.data = trimmed;
        s.zintSymbology = BARCODE_C25INTER;
    } else if (t == u"bccodeitf14" || t == u"bccode_itf14") {
        s.data = trimmed;
        s.zintSymbology = BARCODE_ITF14;
    } else if (t == u"bccode_2_5_industrial") {
        s.zintSymbology = BARCODE_C25IND;
    } else if (t == u"bccode_2_5_matrix") {
        s.zintSymbology = BARCODE_C25STANDARD;
    } else if (t == u"bccodecodabar") {
        s.zintSymbology = BARCODE_CODABAR;
        s.latin1 = true;
        // Codabar needs start and stop characters; templates usually leave them out.
        const QString upper = trimmed.toUpper();
        const auto isGuard = [](QChar c) { return c >= u'A' && c <= u'D'; };
        // Only data whose first and last characters are both A-D keeps its own guards: "123"
        // becomes "A123B", "a123b" becomes "A123B" unchanged apart from case, and empty data stays
        // empty.
        if (!upper.isEmpty() && !(isGuard(upper.front()) && isGuard(upper.back())))
            s.data = u'A' + upper + u'B';
        else
            s.data = upper;
    } else if (t == u"bccodemsi") {
        s.zintSymbology = BARCODE_MSI_PLESSEY;
    } else if (t == u"bccodepostnet") {
        s.zintSymbology = BARCODE_POSTNET;
    } else if (t == u"bccodeqr") {
        s.zintSymbology = BARCODE_QRCODE;
        s.twoDimensional = true;
    } else if (t == u"bccodedatamatrix") {
        s.zintSymbology = BARCODE_DATAMATRIX;
        s.twoDimensional = true;
    } else if (t == u"bccodepdf417") {
        s.zintSymbology = BARCODE_PDF417;
        s.twoDimensional = true;
    } else if (t == u"bccodeaztec") {
        s.zintSymbology = BARCODE_AZTEC;
        s.twoDimensional = true;
    }
    return s;
}
