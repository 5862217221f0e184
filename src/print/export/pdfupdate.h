#pragma once

#include <QSizeF>
#include <QString>
#include <vector>

class QFileDevice;

// Finishes a PDF file that QPdfWriter wrote, by an incremental update appended to it (the way
// PDF itself provides for changing a file): the document information gets the entries the writer
// has no setter for (Author, Subject), and every page gets its paper size to the hundredth of a
// millimetre, where the writer rounds it to whole points. The header is raised to PDF 1.7, which
// only adds to 1.6. The writer's own objects stay untouched.
namespace PdfUpdate {

struct DocumentInfo
{
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;
};

// file: open for reading and writing, holding the whole PDF; the update goes at its end. pagesMm:
// the paper size of every page in the writer's order. Returns false and leaves the file as it was
// when it is not laid out as the writer lays its files out or cannot be written (the file then
// stays a valid PDF with the writer's own information and sizes).
bool apply(QFileDevice &file, const DocumentInfo &info, const std::vector<QSizeF> &pagesMm);

}
