/*
 * Turns an image file's bytes into the hex text of a one-property stream. The bytes are first
 * decoded with Qt only to prove they are a picture. Then they are wrapped as a payload: PNG only
 * when fmx is set, otherwise a short graphic class name followed by the file, with an extra length
 * for JPEG and bitmap. The payload is prefixed with the property name, a type byte and its own
 * length.
 */
#include "picturepropdata.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace PicturePropData {

namespace {

// Four bytes of value, least significant first, whatever the host's byte order.
QByteArray int32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// One length byte followed by the text; for example "PNG" becomes a byte of 3 and then the three
// letters.
QByteArray shortString(const QByteArray &text)
{
    return char(text.size()) + text;
}

QByteArray toPng(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

QString encode(const QByteArray &imageFile, bool fmx)
{
    QBuffer source;
    source.setData(imageFile);
    QImageReader reader(&source);
    const QImage image = reader.read();
    if (image.isNull())
        return {};

    // The stored kind is judged by the file's leading bytes, not by what Qt decoded; a readable
    // file that matches none of the three is written out again as PNG.
    const bool png = imageFile.startsWith("\x89PNG\r\n\x1A\n");
    const bool jpeg = imageFile.startsWith("\xFF\xD8\xFF");
    const bool bmp = imageFile.startsWith("BM");
    QByteArray property, payload;
    if (fmx) {
        property = "PNG";
        payload = png ? imageFile : toPng(image);
    } else {
        property = "Data";
        if (png)
            payload = shortString("TPngImage") + imageFile;
        else if (jpeg)
            payload = shortString("TJPEGImage") + int32(qint32(imageFile.size())) + imageFile;
        else if (bmp)
            payload = shortString("TBitmap") + int32(qint32(imageFile.size())) + imageFile;
        else
            payload = shortString("TPngImage") + toPng(image);
    }
    // <name> vaBinary <int32 length> <payload>, then the end of the property list.
    const QByteArray stream
        = shortString(property) + char(0x0A) + int32(qint32(payload.size())) + payload + char(0x00);
    return QString::fromLatin1(stream.toHex().toUpper());
}

}
