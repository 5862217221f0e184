#pragma once

#include <QByteArray>
#include <QString>

// A picture kept inside a template, as the format stores it: the hex of a property stream that
// names the graphic class (PNG, JPEG or bitmap) and holds the file's bytes.
namespace PicturePropData {

// The Picture.PropData value for an image file's bytes; PNG, JPEG and BMP files are kept as they
// are, other formats Qt reads are stored as PNG. Reports of the FMX designer hold PNG only.
// Empty when the bytes are not a picture.
QString encode(const QByteArray &imageFile, bool fmx = false);

}
