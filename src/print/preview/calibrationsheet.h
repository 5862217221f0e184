#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

// The sheet a printer prints to be measured: crosses at known places and two 100 mm bars. Where
// a cross lands against where the sheet says it belongs gives the printer's offset; the length
// of a printed bar gives its scale.
namespace CalibrationSheet {

// The paper the sheet is printed on: A4 portrait.
QSizeF paperMm();
// The centres of the crosses, in mm from the paper's top-left corner: 20 mm in from each corner
// and one in the middle.
QList<QPointF> crossesMm();
// Paints the sheet at true size on a device with dotsPerMm, its origin at the paper's corner.
void paint(QPainter &painter, double dotsPerMm);

}
