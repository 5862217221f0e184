#pragma once

#include "pageexport.h"
#include "preparedreport.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Prepared pages as pictures.
namespace ImageExport {

// One page rendered at dpi on white. Throws TemplateError when the picture would be too large
// to hold in memory (an endless receipt page at a high resolution).
QImage render(const PreparedReport &prepared, int page, int dpi);

// Writes every page to its own PNG file: "labels.png" gives labels-1.png … labels-9.png, or
// labels-01.png … with ten pages and more, so the files sort in page order; a single page keeps
// the name as given. Returns the files written. A report without pages is refused. The pages
// replace earlier files of their names all together, only when every page is written: stopped
// through progress (ExportCancelled), or failing, the export leaves no file of its own and the
// files of an earlier export stay as they were. Throws TemplateError.
QStringList writePng(const PreparedReport &prepared, const QString &path, int dpi = 300,
    const PageExport::Progress &progress = {});

struct JpegOptions
{
    int dpi = 300;
    int quality = 100; // 0 to 100
};

// The same in JPEG files, named as writePng names them.
QStringList writeJpeg(const PreparedReport &prepared, const QString &path,
    const JpegOptions &options = {}, const PageExport::Progress &progress = {});

}
