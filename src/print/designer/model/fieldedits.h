#pragma once

#include "fr3document.h"

#include <QRectF>
#include <QString>

// Fields of the label list in a template. A template reaches the list only through a data set
// it names in its data set list, so everything that inserts a field also names the list there.
namespace TemplateEdits {

// The data set under which templates reach the label list.
QString listDataSet();
// "[frxDBDataset1."nazev"]": a field as text objects show it.
QString fieldText(const QString &field);
// "<frxDBDataset1."nazev">": a field inside an expression.
QString fieldExpression(const QString &field);

// Names dataSet in the report's data set list when it is missing there: an item of <Datasets>,
// or in reports that keep the list in their PropData (written by versions before 5), an item of
// that list. Returns whether it changed anything.
bool ensureDataSet(Fr3Document &document, const QString &dataSet = listDataSet());

// A text object that shows a field of the list ("cena" as a price: two decimals, " Kč"), in the
// designer's font; see addText for container and rect.
bool addField(Fr3Document &document, const QString &container, const QRectF &rect,
    const QString &field, QString *name = nullptr);

// Makes a bar code print a field of the list, or a text object show it. Refused for other
// objects and for a field name that cannot be written in an expression.
bool bindToField(Fr3Document &document, const QString &object, const QString &field);

// The price display: a number with two decimals, a thousands separator and " Kč" (the currency
// format, as the property panel's price).
void setPriceFormat(Fr3Element &memo);

}
