#pragma once

#include "printedobject.h"

#include <QSizeF>
#include <vector>

// The printed values of a report laid out as a table, the common ground of the table exports:
// every page a run of rows, every row its cells in columns that all pages share.

struct TableCell
{
    int column = 0;
    int span = 1; // columns it reaches across, for the formats that merge cells
    std::vector<int> objects; // indexes into its page's objects, in reading order
};

struct TableRow
{
    double topMm = 0;
    double heightMm = 0;
    std::vector<TableCell> cells; // by column; none in an empty row kept for a gap
};

struct TablePage
{
    int page = 0; // from 0
    QSizeF paperMm;
    std::vector<PrintedObject> objects;
    std::vector<TableRow> rows;

    // What a cell prints: the texts of its objects, one per line.
    QString text(const TableCell &cell) const;
    // Its first object: the one whose font, alignment and format the cell takes.
    const PrintedObject &first(const TableCell &cell) const
    {
        return objects[size_t(cell.objects.front())];
    }
    // The number a cell holds: only a cell of one object whose text is a number.
    const std::optional<PrintedNumber> &number(const TableCell &cell) const;
};

struct ReportTable
{
    std::vector<double> columnLeftMm;
    std::vector<double> columnWidthMm;
    std::vector<TablePage> pages;

    int columnCount() const { return int(columnLeftMm.size()); }
    double widthMm() const;
};
