#pragma once

#include "preparedreport.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Prepared pages as pictures.
namespace ImageExport {

// One page rendered at dpi on white.
QImage render(const PreparedReport &prepared, int page, int dpi);

// Writes every page to its own PNG file: "labels.png" gives labels-1.png, labels-2.png, … (a
// single page keeps the name as given). Returns the files written. Throws TemplateError.
QStringList writePng(const PreparedReport &prepared, const QString &path, int dpi = 300);

}
