#pragma once

#include "fr3document.h"
#include "labelstock.h"

// A template made to print on label stock: the page is the sheet (or the roll's label), the
// first data band holds one label and repeats it across and down the sheet.
namespace TemplateEdits {

// Fits the first page and its first data band to the stock: the page's paper is the stock's
// paper, its left and top margins are x0 and y0, the band has nx columns as wide as a label
// (ColumnWidth w, ColumnGap dx − w) and is dy high, and the bottom margin lets exactly ny rows
// fit (it is negative when the last row's pitch reaches past the paper's edge). A page without
// a data band gets one bound to the label list. Title and header bands keep their room above
// the labels, so a sheet is reproduced exactly by a page that has only the data band, as a new
// template has. Refused for stock that LabelStockCheck refuses.
bool applyLabelStock(Fr3Document &document, const LabelStock &stock);

enum class StarterLayout {
    NamePriceEan13, // name, price, EAN-13 bar code of the goods code
    NameCode, // name and a Code 128 bar code of the goods code
    PriceOnly, // the price, large
    Address, // name and three lines of address (text1 to text3)
};
// Replaces what the first data band of the first page shows with a layout sized to one label
// (one band column).
bool fillStarterLayout(Fr3Document &document, StarterLayout layout);

// The bytes of a new template for the stock with the starter layout; empty for stock that
// LabelStockCheck refuses.
QByteArray newTemplateForStock(const LabelStock &stock, StarterLayout layout);

}
