#pragma once

#include "csvexport.h"
#include "docxexport.h"
#include "excelxmlexport.h"
#include "exportformats.h"
#include "exportprogress.h"
#include "htmlexport.h"
#include "imageexport.h"
#include "pdfexport.h"
#include "preparedreport.h"
#include "xlsxexport.h"

class ReportSettingsStore;

// One export as the user chose it: the format and the options of its dialog. The defaults are
// the program's settings for each format; the last choices are remembered in the report
// settings store, one group per format.
struct ExportChoice
{
    ExportFormats::Format format = ExportFormats::Format::Pdf;
    QString pdfPages; // "1-3, 5"; empty for all
    PdfExport::Options pdf;
    int pngDpi = 300;
    ImageExport::JpegOptions jpeg;
    HtmlExport::Options html;
    CsvExport::Options csv;
    XlsxExport::Options xlsx;
    ExcelXmlExport::Options excelXml;
    DocxExport::Options docx;

    // The last choices for format, or its defaults (no store, nothing stored, damaged values).
    static ExportChoice remembered(const ReportSettingsStore *store, ExportFormats::Format format);
    // Keeps this choice's options as the next defaults of its format (in memory; the caller saves).
    void remember(ReportSettingsStore &store) const;

    // Writes prepared to path; says how it ended, with the files written when done.
    ExportResult write(
        const PreparedReport &prepared, const QString &path, const ExportProgress &progress) const;
};
