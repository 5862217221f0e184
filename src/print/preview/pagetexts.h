#pragma once

#include "preparedreport.h"

#include <QList>
#include <QRectF>
#include <QString>

// The texts printed on a page with their boxes, for finding text in the preview. Boxes are in
// template pixels from the paper's top-left corner.
struct PageText
{
    QString text;
    QRectF box;
};

namespace PageTexts {

QList<PageText> of(const PreparedReport &prepared, int page);

// The boxes on page whose text contains what (without regard to case).
QList<QRectF> find(const PreparedReport &prepared, int page, const QString &what);

}
