#pragma once

#include "report.h"

#include <QFont>

class QPaintDevice;

// The font a template names, or a metric-compatible substitute where it is not installed
// (Arial -> Liberation Sans, Times New Roman -> Liberation Serif, Courier New -> Liberation Mono…),
// sized so that its em height is pixelHeight device units on the given device.
namespace FontResolver {
QString family(const QString &named);
QFont font(const FontSpec &fontSpec, double pixelHeight, const QPaintDevice *device);
}
