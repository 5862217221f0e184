/*
 * Keeps the export formats with their translated menu names, save-dialog filters and extensions,
 * and sends each format to its writer. The table is rebuilt when the language changes, and all()
 * hands out copies. info() and byExtension() read the table through all(). write() wraps
 * writeFiles() so that its exceptions become an ExportResult.
 */
#include "exportformats.h"

#include "csvexport.h"
#include "docxexport.h"
#include "excelxmlexport.h"
#include "htmlexport.h"
#include "imageexport.h"
#include "pdfexport.h"
#include "xlsxexport.h"

#include <QCoreApplication>
#include <QMutex>

namespace ExportFormats {

namespace {

// Name and filter are translated in the same context, and the filter adds the extension as a
// pattern: files text F with extension xlsx gives "F (*.xlsx)".
Info entry(Format format, const char *name, const char *files, const char *extension)
{
    const QString ext = QString::fromLatin1(extension);
    return { format, QCoreApplication::translate("ExportFormats", name),
        QStringLiteral("%1 (*.%2)").arg(QCoreApplication::translate("ExportFormats", files), ext),
        ext };
}

} // namespace

QList<Info> all()
{
    // Built again after the language has changed (the previews are modal, so no menu holds the
    // old names while that happens).
    static QMutex building;
    static QString builtFor;
    static QList<Info> formats;
    // Held across the check, the rebuild and the copy-out, so no caller copies a half-built list.
    const QMutexLocker lock(&building);
    // The translation of the first format's name marks the current language: when it differs from
    // the one the list was built for, the names are stale.
    const QString language = QCoreApplication::translate("ExportFormats", "Dokument PDF");
    if (formats.isEmpty() || builtFor != language) {
        builtFor = language;
        formats = {
            entry(Format::Pdf, "Dokument PDF", "Dokument PDF", "pdf"),
            entry(Format::Png, "Obrázky PNG", "Obrázky PNG", "png"),
            entry(Format::Jpeg, "Obrázky JPEG", "Obrázky JPEG", "jpg"),
            entry(Format::Html, "Stránka HTML", "Stránka HTML", "html"),
            entry(Format::Csv, "Soubor CSV", "Soubor CSV", "csv"),
            entry(Format::Xlsx, "Sešit Excel 2007 (XLSX)", "Sešit Excel 2007", "xlsx"),
            entry(Format::ExcelXml, "Tabulka Excel XML", "Tabulka Excel XML", "xml"),
            entry(Format::Docx, "Dokument Word 2007 (DOCX)", "Dokument Word 2007", "docx"),
        };
    }
    return formats;
}

Info info(Format format)
{
    const QList<Info> formats = all();
    for (const Info &i : formats)
        if (i.format == format)
            return i;
    // Every enumerator has an entry, so this fallback to the first (PDF) entry is reached only if
    // a format is left out of the table.
    return formats.front();
}

std::optional<Format> byExtension(const QString &suffix)
{
    const QString s = suffix.toLower();
    // Two spellings that are not in the table are checked first. Any other suffix must equal a
    // table extension after lowering, so "XML" gives ExcelXml and "tif" gives nothing.
    if (s == u"jpeg")
        return Format::Jpeg;
    if (s == u"htm")
        return Format::Html;
    for (const Info &i : all())
        if (i.extension == s)
            return i.format;
    return std::nullopt;
}

QStringList writeFiles(Format format, const PreparedReport &prepared, const QString &path,
    const ExportProgress &progress)
{
    switch (format) {
    case Format::Pdf:
        PdfExport::write(prepared, path, progress);
        break;
    case Format::Png:
        // The picture and HTML exports may write several files and return their own list; the
        // other formats write only path, which is returned below.
        return ImageExport::writePng(prepared, path, 300, progress);
    case Format::Jpeg:
        return ImageExport::writeJpeg(prepared, path, {}, progress);
    case Format::Html:
        return HtmlExport::write(prepared, path, {}, progress);
    case Format::Csv:
        CsvExport::write(prepared, path, {}, progress);
        break;
    case Format::Xlsx:
        XlsxExport::write(prepared, path, {}, progress);
        break;
    case Format::ExcelXml:
        ExcelXmlExport::write(prepared, path, {}, progress);
        break;
    case Format::Docx:
        DocxExport::write(prepared, path, {}, progress);
        break;
    }
    return { path };
}

ExportResult write(Format format, const PreparedReport &prepared, const QString &path,
    const ExportProgress &progress)
{
    return ExportResult::of([&] { return writeFiles(format, prepared, path, progress); });
}

}
