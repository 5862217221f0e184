#pragma once

#include <QImage>
#include <QStringList>

// Reads the bar codes printed in an image back with zbar: "EAN-13:5901234123457" per symbol.
QStringList scanBarcodes(const QImage &image);
