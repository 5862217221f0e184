#pragma once

#include <QByteArray>

// The bytes of a new template as the designer starts one: A4 portrait with 10 mm margins, one
// data band bound to the label list (frxDBDataset1, named in the data set list), Arial 10 pt as
// the report's font, an empty script.
namespace NewTemplate {
QByteArray bytes();
}
