#pragma once

#include <QString>

struct PreparedReport;

// Paints every page of a prepared report into a PDF file at dpi, each page at its paper's size
// without margins, as the tests then read it back (pdftotext, pdftoppm).
void writePreparedPdf(const PreparedReport &prepared, const QString &path, int dpi);
