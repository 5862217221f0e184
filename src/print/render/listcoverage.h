#pragma once

#include "preparedreport.h"

#include <QStringList>

class DataSource;

// Whether a prepared report prints the rows of the list, and why not: a template whose data
// band reads a data set the template does not list, or that has no band for the list, would
// otherwise give blank labels with nothing said.
namespace ListCoverage {

// Notes naming each data band that prints no row of the list, and why: one for a band reading
// frxDBDataset1 that the template's data set list leaves out (even while the list is empty);
// the others only when the list has rows and not one of them prints.
QStringList notes(const Report &report, const DataSource &data, const PreparedReport &prepared);

// Whether the prepared pages show anything at all: an object, a frame or a fill.
bool showsAnything(const PreparedReport &prepared);

// Adds the notes to the prepared report's warnings, and drops its pages when the list has rows,
// the template has a data band for them and the pages would show nothing at all, so that
// nothing blank is printed or written.
void apply(const Report &report, const DataSource &data, PreparedReport &prepared);

}
