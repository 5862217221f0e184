#pragma once

#include <QtGlobal>

// How far a template may make the engine go. A template can come from anyone; these bound the
// time and memory one can take, and each refusal names the limit. Limits of the file itself (its
// size, its nesting) stand with the template reader (Fr3Document), the expression nesting with
// the expression parser.
namespace RenderLimits {

// Records a band without a data set prints (its RowCount).
constexpr int maxVirtualRows = 100000;
// Bands laid out in one report: 10,000 pages of 500 labels, far beyond any label list.
constexpr qsizetype maxPlacedBands = 5000000;
// Width and precision in a display format ("%10.2f").
constexpr int maxFormatWidth = 1000;

}
