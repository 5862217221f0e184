#pragma once

#include "exportprogress.h"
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

// Writes prepared in format with its default options. Returns the files written. Throws
// TemplateError (ExportCancelled when progress says stop).
QStringList write(Format format, const PreparedReport &prepared, const QString &path,
    const ExportProgress &progress = {});

}
