#pragma once

#include "report.h"

#include <QFont>
#include <QStringList>

class QPaintDevice;

// The font a template names, or a substitute where it is not installed, sized so that its em
// height is pixelHeight device units on the given device. Substitutes with the same character
// widths come first (Arial and Helvetica -> Liberation Sans, Arimo or Nimbus Sans; Arial Narrow
// -> Liberation Sans Narrow or Nimbus Sans Narrow; Times New Roman -> Liberation Serif, Tinos or
// Nimbus Roman; Courier New -> Liberation Mono, Cousine or Nimbus Mono PS; Calibri -> Carlito;
// Cambria -> Caladea), so that texts break and fit as designed. Other fonts (Verdana, Tahoma,
// Roboto …) get a look-alike of other widths, or Liberation Sans.
namespace FontResolver {

struct Resolved
{
    QString family; // the family that prints
    bool substituted = false; // the named family is not installed
    bool sameWidths = true; // the printing family has the named one's character widths
};

Resolved resolve(const QString &named);
QString family(const QString &named);
// Whether texts in the named font print in a substitute of other widths, which the text painter
// then keeps inside their boxes.
bool changesWidths(const QString &named);
// Registers the font files (*.ttf, *.otf) of folder, the program's own "fonts" folder, before the
// first family() call. Where a template's font is missing, its metric-compatible substitutes that
// the program brings are preferred to the system's: Wine, for one, offers only one face of the
// Liberation fonts (all four carry the same unique name), so their bold and regular texts would
// print in one face. Returns the families added.
QStringList addProgramFonts(const QString &folder);
QFont font(const FontSpec &fontSpec, double pixelHeight, const QPaintDevice *device);

// One note for each font of the report's texts and bar codes that prints in a substitute.
QStringList substitutionNotes(const Report &report);

}
