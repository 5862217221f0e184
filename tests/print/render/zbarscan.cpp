/*
 * Converts the image to 8-bit grey, hands its pixels to the zbar C scanner with every symbol type
 * enabled, and returns each symbol found as "type:data". The list is sorted, so the result does
 * not depend on the order zbar reports symbols in.
 */
#include "zbarscan.h"

#include <zbar.h>

using namespace zbar;

QStringList scanBarcodes(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    pixels.reserve(gray.width() * gray.height());
    // Scan lines can be padded past the image width, so only width bytes are copied from each row.
    // This gives the packed width × height buffer that the Y800 format expects.
    for (int y = 0; y < gray.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(gray.constScanLine(y)), gray.width());

    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, unsigned(gray.width()), unsigned(gray.height()));
    // The QByteArray owns the pixels and outlives the scan. No cleanup handler is passed, so zbar
    // is not asked to free them.
    zbar_image_set_data(zimage, pixels.constData(), unsigned(pixels.size()), nullptr);
    zbar_scan_image(scanner, zimage);
    QStringList found;
    for (const zbar_symbol_t *s = zbar_image_first_symbol(zimage); s; s = zbar_symbol_next(s))
        found << QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s))) + u':'
                + QString::fromUtf8(zbar_symbol_get_data(s));
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    found.sort();
    return found;
}
