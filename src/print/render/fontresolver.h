#pragma once

#include "report.h"

#include <QFont>

class QPaintDevice;

// The font a template names, or a metric-compatible substitute where it is not installed
// (Arial -> Liberation Sans, Times New Roman -> Liberation Serif, Courier New -> Liberation Mono…),
// sized so that its em height is pixelHeight device units on the given device.
namespace FontResolver {
QString family(const QString &named);
// Registers the font files (*.ttf, *.otf) of folder, the program's own "fonts" folder, before the
// first family() call. Where a template's font is missing, its metric-compatible substitutes that
// the program brings are preferred to the system's: Wine, for one, offers only one face of the
// Liberation fonts (all four carry the same unique name), so their bold and regular texts would
// print in one face. Returns the families added.
QStringList addProgramFonts(const QString &folder);
QFont font(const FontSpec &fontSpec, double pixelHeight, const QPaintDevice *device);
}
