#pragma once

#include "exportprogress.h"
#include "exportresult.h"
#include "preparedreport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The export formats the program offers, in the order of the preview's export menu and its
// quick-export list, and the one place that maps a file's extension to its format (the command
// line's --export).
namespace ExportFormats {

enum class Format { Pdf, Png, Jpeg, Html, Csv, Xlsx, ExcelXml, Docx };

struct Info
{
    Format format;
    QString name; // for a menu: "Sešit Excel 2007 (XLSX)"
    QString filter; // for a save dialog: "Sešit Excel 2007 (*.xlsx)"
    QString extension; // without the dot
};

// Copies: the names follow the language, and a change of language builds them anew while a
// menu or a sending thread may still be reading the ones it was given.
QList<Info> all();
Info info(Format format);

// The format of a file name's extension (any case): pdf, png, jpg or jpeg, htm or html, csv, xlsx,
// xml, docx.
std::optional<Format> byExtension(const QString &suffix);

// Writes prepared in format with its default options; says how it ended, with the files written
// when done. Stopped through progress, it is cancelled with nothing written.
ExportResult write(Format format, const PreparedReport &prepared, const QString &path,
    const ExportProgress &progress = {});
// The same for a caller that tells the errors apart itself (the list's from the file's): returns
// the files written; throws ExportCancelled, TemplateError or the list's StoreError.
QStringList writeFiles(Format format, const PreparedReport &prepared, const QString &path,
    const ExportProgress &progress = {});

}
