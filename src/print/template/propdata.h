#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The hex-encoded binary property streams of old templates (PropData attributes).
namespace PropData {

QByteArray fromHex(const QString &hex);

struct Lists
{
    QStringList dataSetNames;
    QList<QPair<QString, QString>> variables; // name -> expression
};
// The data set and variable lists that templates written before <Datasets> existed keep in the
// report's PropData.
Lists readReportLists(const QString &hex);

// The image bytes (BMP, JPEG or PNG) inside a picture's PropData; empty when there is none.
QByteArray readPicture(const QString &hex);

}
