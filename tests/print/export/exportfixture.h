#pragma once

#include "memorytable.h"
#include "report.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What the export tests share: the list they print, the shipped templates, and the reader that
// reads an exported file back with Python's own modules (readback.py beside the tests).
namespace ExportFixture {

QString shippedTemplate(const QString &name);
QString ean13(int n);

// The label list of the grid: Czech names with diacritics (and "&", "<" that markup must escape),
// prices 24,90 Kč and up, valid EAN codes.
MemoryTable labelList(int count);
QString name(int index);
double price(int index);

// A one-band template over the list with a text object per expression, side by side, 50 mm apart.
Report rowTemplate(const QStringList &texts);

// readback.py's JSON for file: kind is csv, html, xlsx, xml or docx; csv takes encoding and
// separator. Fails the test (empty object) when Python cannot read the file.
QJsonObject readBack(const QString &kind, const QString &file, const QStringList &arguments = {});

// Every non-empty cell of every table, in reading order: texts and numbers.
QVariantList cellsInOrder(const QJsonObject &readBack);

}
