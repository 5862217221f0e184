#pragma once

#include <QString>

// A product of label stock: a sheet or a roll with labels in a grid. Lengths in millimetres:
// the first label's top-left corner lies x0, y0 from the paper's corner, and the next label
// across (down) starts dx (dy) further.
struct LabelStock
{
    QString brand, part, description;
    double paperWidthMm = 210, paperHeightMm = 297;
    double labelWidthMm = 0, labelHeightMm = 0;
    double cornerRadiusMm = 0;
    int nx = 1, ny = 1;
    double x0Mm = 0, y0Mm = 0, dxMm = 0, dyMm = 0;
    bool roll = false; // thermal roll: the paper is one label (or one row of labels)

    // The pitch across and down: with a single column (row) a missing pitch is the label's size.
    double pitchX() const { return nx == 1 && dxMm < labelWidthMm ? labelWidthMm : dxMm; }
    double pitchY() const { return ny == 1 && dyMm < labelHeightMm ? labelHeightMm : dyMm; }
    int labelsPerPage() const { return nx * ny; }
};

// Whether a custom geometry can be printed: what is wrong, and which value to correct.
struct LabelStockCheck
{
    enum Field {
        None,
        PaperWidth,
        PaperHeight,
        LabelWidth,
        LabelHeight,
        CornerRadius,
        Columns,
        Rows,
        LeftOffset,
        TopOffset,
        HorizontalPitch,
        VerticalPitch
    };
    Field field = None;
    QString message; // in the program's words, ready to show

    bool ok() const { return field == None; }
    static LabelStockCheck of(const LabelStock &stock);
};
