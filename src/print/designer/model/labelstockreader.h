#pragma once

#include "labelstock.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Reads the label-stock files of the glabels-data package: XML with one Template per product
// (brand, part, paper size, description), its label shape (Label-rectangle with width, height
// and corner radius; Label-round and Label-cd with a radius; Label-ellipse) and the shape's
// Layout (nx, ny, x0, y0, dx, dy). Lengths carry a unit (mm, cm, in, pt, pc; none means points).
// A Template with "equiv" takes the geometry of an earlier product of its brand. The files may
// or may not declare their XML namespace. Products whose labels lie in more than one grid on
// the sheet are left out with a warning: a template prints one grid.
namespace LabelStockReader {

// A length in millimetres; nullopt when the text is no length.
std::optional<double> length(const QString &text);

// Paper sizes by id ("A4", "US-Letter"), upright, in millimetres: the common ones, plus those of
// a paper-sizes file when one is given.
QHash<QString, QSizeF> paperSizes(const QByteArray &paperSizesFile = {});

struct Result
{
    QList<LabelStock> products;
    QStringList warnings; // products or files that were skipped, and why
};

// The products of one templates file. known holds the products read so far (by brand and part,
// in lower case, as key(); "equiv" looks there) and receives the new ones. A file that is no
// well-formed XML gives no products and one warning.
Result read(const QByteArray &file, const QString &fileName, const QHash<QString, QSizeF> &papers,
    QHash<QString, LabelStock> &known);

QString key(const QString &brand, const QString &part);

}
