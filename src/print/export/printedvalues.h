#pragma once

#include "expression.h"
#include "picturecache.h"
#include "preparedreport.h"
#include "printedobject.h"

#include <vector>

// Walks a prepared report for its printed values: every visible, printable text, bar code and
// picture of a page, with its place on the paper, in reading order (top to bottom, then left to
// right). Lines, shapes and gradients carry no value and are left out. Keeps decoded pictures
// between pages; not for use from two threads at once.
class PrintedValues
{
public:
    explicit PrintedValues(const PreparedReport &prepared);

    std::vector<PrintedObject> page(int page);

private:
    void add(std::vector<PrintedObject> &out, const ReportObject &object, double x, double y,
        BandKind band, const ExpressionContext &context);

    const PreparedReport &m_prepared;
    PictureCache m_pictures;
};
