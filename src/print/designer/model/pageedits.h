#pragma once

#include "fr3document.h"

#include <QList>
#include <QString>
#include <optional>

// The paper of a page: size, orientation, margins and page columns. The file stores the paper
// as it lies (a landscape A4 is 297 × 210 mm) with the Windows paper code beside it.
namespace TemplateEdits {

struct PaperSize
{
    int code; // Windows paper code (DMPAPER); 256 is a custom size
    QString name;
    double widthMm, heightMm; // upright
};
// The common sizes a shop chooses from, A4 first.
const QList<PaperSize> &paperSizes();
constexpr int customPaperCode = 256;
// The code of the listed size that width × height is, either way round; 256 when none is.
int paperSizeCode(double widthMm, double heightMm);

struct PageSetup
{
    int paperSize = 9;
    double paperWidthMm = 210, paperHeightMm = 297; // as the paper lies
    bool landscape = false;
    double leftMarginMm = 10, rightMarginMm = 10, topMarginMm = 10, bottomMarginMm = 10;
    int columns = 1; // page columns
    double columnWidthMm = 0; // 0: the printable width shared equally

    // The same paper turned: width and height swap when the orientation changes.
    PageSetup turned(bool toLandscape) const;
};

// The setup of the page named page as the file holds it.
std::optional<PageSetup> pageSetup(const Fr3Document &document, const QString &page);
// Writes the setup to the page named page and fits its bands to the new printable width.
// Refused (nothing changed) when a size is not positive, a margin negative, or the margins
// leave no room to print.
bool setPageSetup(Fr3Document &document, const QString &page, const PageSetup &setup);

}
