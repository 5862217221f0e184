#pragma once

#include "report.h"

// How a template uses the label list: whether it prints it at all, and how many labels one sheet
// (its first page) holds, for skipping used places and for telling an empty list.
namespace LabelPlaces {

// Whether some data band or page of the template prints the rows of the label list.
bool readsList(const Report &report);

// The label places of the first page: how many rows of a long enough list it shows. 0 when the
// template prints no list labels (or a filter lets no blank row through), so that no limit can
// be told.
int perSheet(const Report &report);

}
