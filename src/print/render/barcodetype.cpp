/*
 * Holds the static table of every bar-code type a template can name. Each row gives the zint
 * symbology, the checking symbology and full length for EAN and UPC, whether the type is 2-D or of
 * two bar widths, its charset, its data rule and its name in the designer. all() hands the table
 * out in its own order. find() resolves a BarType value to a row, first by the table's names and
 * then through a short list of older spellings that point at table names. Lookups ignore case and
 * return pointers into the static table, so those pointers stay valid for the program's life.
 */
#include "barcodetype.h"

#include <zint.h>

namespace {

using Charset = BarcodeType::Charset;
using Rule = BarcodeType::DataRule;

// clang-format off
constexpr BarcodeType types[] = {
    // BarType                    symbology            checked symbology  digits  2-D    widths charset            rule              name
    { u"bcCodeEAN13",             BARCODE_EANX,        BARCODE_EANX_CHK,  13,     false, false, Charset::Digits,   Rule::CheckDigit, u"EAN-13" },
    { u"bcCodeEAN8",              BARCODE_EANX,        BARCODE_EANX_CHK,  8,      false, false, Charset::Digits,   Rule::CheckDigit, u"EAN-8" },
    { u"bcCodeUPC_A",             BARCODE_UPCA,        BARCODE_UPCA_CHK,  12,     false, false, Charset::Digits,   Rule::CheckDigit, u"UPC-A" },
    { u"bcCodeUPC_E0",            BARCODE_UPCE,        BARCODE_UPCE_CHK,  8,      false, false, Charset::Digits,   Rule::CheckDigit, u"UPC-E0" },
    { u"bcCodeUPC_E1",            BARCODE_UPCE,        BARCODE_UPCE_CHK,  8,      false, false, Charset::Digits,   Rule::CheckDigit, u"UPC-E1" },
    { u"bcCodeUPC_Supp2",         BARCODE_EANX,        0,                 0,      false, false, Charset::Digits,   Rule::Trimmed,    u"Doplněk EAN/UPC, 2 číslice" },
    { u"bcCodeUPC_Supp5",         BARCODE_EANX,        0,                 0,      false, false, Charset::Digits,   Rule::Trimmed,    u"Doplněk EAN/UPC, 5 číslic" },
    { u"bcCode128",               BARCODE_CODE128,     0,                 0,      false, false, Charset::Latin1,   Rule::AsGiven,    u"Code 128 (sada podle dat)" },
    { u"bcCode128A",              BARCODE_CODE128B,    0,                 0,      false, false, Charset::Latin1,   Rule::AsGiven,    u"Code 128 A" },
    { u"bcCode128B",              BARCODE_CODE128B,    0,                 0,      false, false, Charset::Latin1,   Rule::AsGiven,    u"Code 128 B" },
    { u"bcCode128C",              BARCODE_CODE128,     0,                 0,      false, false, Charset::Latin1,   Rule::AsGiven,    u"Code 128 C" },
    { u"bcCodeEAN128A",           BARCODE_GS1_128,     0,                 0,      false, false, Charset::Latin1,   Rule::Gs1,        u"GS1-128 (EAN-128) A" },
    { u"bcCodeEAN128B",           BARCODE_GS1_128,     0,                 0,      false, false, Charset::Latin1,   Rule::Gs1,        u"GS1-128 (EAN-128) B" },
    { u"bcCodeEAN128C",           BARCODE_GS1_128,     0,                 0,      false, false, Charset::Latin1,   Rule::Gs1,        u"GS1-128 (EAN-128) C" },
    { u"bcGS1Code128",            BARCODE_GS1_128,     0,                 0,      false, false, Charset::Latin1,   Rule::Gs1,        u"GS1-128" },
    { u"bcCode39",                BARCODE_CODE39,      0,                 0,      false, true,  Charset::Code39,   Rule::AsGiven,    u"Code 39" },
    { u"bcCode39Extended",        BARCODE_EXCODE39,    0,                 0,      false, true,  Charset::Ascii,    Rule::AsGiven,    u"Code 39 rozšířený" },
    { u"bcCode93",                BARCODE_CODE93,      0,                 0,      false, false, Charset::Ascii,    Rule::AsGiven,    u"Code 93" },
    { u"bcCode93Extended",        BARCODE_CODE93,      0,                 0,      false, false, Charset::Ascii,    Rule::AsGiven,    u"Code 93 rozšířený" },
    { u"bcCode_2_5_interleaved",  BARCODE_C25INTER,    0,                 0,      false, true,  Charset::Digits,   Rule::Trimmed,    u"2 z 5 prokládaný" },
    { u"bcCodeITF14",             BARCODE_ITF14,       0,                 0,      false, true,  Charset::Digits,   Rule::Trimmed,    u"ITF-14" },
    { u"bcCode_2_5_industrial",   BARCODE_C25IND,      0,                 0,      false, true,  Charset::Digits,   Rule::AsGiven,    u"2 z 5 průmyslový" },
    { u"bcCode_2_5_matrix",       BARCODE_C25STANDARD, 0,                 0,      false, true,  Charset::Digits,   Rule::AsGiven,    u"2 z 5 maticový" },
    { u"bcCodeCodabar",           BARCODE_CODABAR,     0,                 0,      false, true,  Charset::Codabar,  Rule::StartStop,  u"Codabar" },
    { u"bcCodeMSI",               BARCODE_MSI_PLESSEY, 0,                 0,      false, true,  Charset::Digits,   Rule::AsGiven,    u"MSI Plessey" },
    { u"bcCodePostNet",           BARCODE_POSTNET,     0,                 0,      false, false, Charset::Digits,   Rule::AsGiven,    u"PostNet" },
    { u"bcCodeQR",                BARCODE_QRCODE,      0,                 0,      true,  false, Charset::Unicode,  Rule::AsGiven,    u"QR kód" },
    { u"bcCodeDataMatrix",        BARCODE_DATAMATRIX,  0,                 0,      true,  false, Charset::Unicode,  Rule::AsGiven,    u"Data Matrix" },
    { u"bcCodePDF417",            BARCODE_PDF417,      0,                 0,      true,  false, Charset::Unicode,  Rule::AsGiven,    u"PDF417" },
    { u"bcCodeAztec",             BARCODE_AZTEC,       0,                 0,      true,  false, Charset::Unicode,  Rule::AsGiven,    u"Aztec" },
};

// Other spellings of the same types, as older files and other writers have them.
constexpr struct { QStringView spelling, barType; } aliases[] = {
    { u"bcCode_ITF14", u"bcCodeITF14" },
    { u"bcGS1_128", u"bcGS1Code128" },
    { u"bcCodeEAN128", u"bcGS1Code128" },
};
// clang-format on

const BarcodeType *named(QStringView barType)
{
    // A linear scan in table order comparing whole names without regard to case: "BCCODEQR" finds
    // the QR row, but "bcCodeQ" finds nothing.
    for (const BarcodeType &t : types)
        if (t.barType.compare(barType, Qt::CaseInsensitive) == 0)
            return &t;
    // No row matched; find() then tries the aliases, and all() callers never see this.
    return nullptr;
}

} // namespace

// The span views the static array itself, so its length follows the table and no separate count
// has to be kept in step.
std::span<const BarcodeType> BarcodeTypes::all()
{
    // The array converts to a span of its full size; nothing is copied.
    return types;
}

// Example: "BCCODE_ITF14" misses every table name, matches the alias bcCode_ITF14 without regard
// to case, and resolves through named("bcCodeITF14") to the ITF-14 row.
const BarcodeType *BarcodeTypes::find(QStringView barType)
{
    // Table names are tried first, so an alias can never shadow a type spelled the same way.
    if (const BarcodeType *t = named(barType))
        return t;
    // The alias's target goes back through named(), so it must be spelled exactly as a table name;
    // a target found nowhere makes find() return null even though the alias matched.
    for (const auto &a : aliases)
        if (a.spelling.compare(barType, Qt::CaseInsensitive) == 0)
            return named(a.barType);
    // Neither a table name nor an alias: the caller gets null and must handle an unknown type.
    return nullptr;
}
