/*
 * Keeps the export options of each format in the report settings store and writes the chosen
 * format. remembered reads one format's group, with a default for each value and a range for
 * numbers. remember writes the same keys back, and write calls the exporter for the format and
 * returns the files it made. The key names must match between remembered and remember, and each of
 * them touches only the fields of the chosen format.
 */
#include "exportchoice.h"

#include "pagerange.h"
#include "reportsettingsstore.h"
#include "templateerror.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Each format has its own group, named after its file extension.
QString groupOf(ExportFormats::Format format)
{
    return ReportSettingsStore::exportGroup(ExportFormats::info(format).extension);
}

// The stored values of one format's group, read with its defaults.
class Reader
{
public:
    // A null store is allowed: every read then returns its fallback, so remembered yields the
    // defaults.
    Reader(const ReportSettingsStore *store, ExportFormats::Format format)
        : m_store(store)
        , m_group(groupOf(format))
    { }
    bool flag(const char *key, bool fallback) const
    {
        return m_store ? m_store->boolValue(m_group, QLatin1String(key), fallback) : fallback;
    }
    int number(const char *key, int fallback, int minimum, int maximum) const
    {
        return m_store ? m_store->intValue(m_group, QLatin1String(key), fallback, minimum, maximum)
                       : fallback;
    }
    QString text(const char *key, const QString &fallback) const
    {
        return m_store ? m_store->value(m_group, QLatin1String(key), fallback) : fallback;
    }

private:
    const ReportSettingsStore *m_store;
    QString m_group;
};

// A name the program itself put in as the default: the report engine's of earlier versions, or
// this program's of any version. Such a stored value follows the running version; what the user
// typed stays.
bool isProgramDefault(const QString &stored, const QString &suffix)
{
    // Anchored at both ends, so a name with anything added before or after it stays as the user
    // typed it.
    static const QRegularExpression ownName(
        QStringLiteral(R"(^lemmik \d+\.\d\d\.\d\d\.\d\d$)"));
    if (stored == QStringLiteral("FastReport") + suffix)
        return true;
    // The suffix is checked and cut off first. With an empty suffix, chopped removes nothing and
    // the whole text must match.
    return stored.endsWith(suffix) && ownName.match(stored.chopped(suffix.size())).hasMatch();
}

// A program default is replaced by the current default, fallback; any other stored text is kept.
QString ownEntry(const QString &stored, const QString &fallback, const QString &suffix = {})
{
    return isProgramDefault(stored, suffix) ? fallback : stored;
}

} // namespace

ExportChoice ExportChoice::remembered(
    const ReportSettingsStore *store, ExportFormats::Format format)
{
    using F = ExportFormats::Format;
    ExportChoice c;
    c.format = format;
    const Reader r(store, format);
    switch (format) {
    case F::Pdf:
        // Pages has no default: the stored text, possibly empty, goes to PageRange::parse in
        // write.
        c.pdfPages = r.text("Pages", {});
        c.pdf.title = r.text("Title", {});
        c.pdf.author = ownEntry(r.text("Author", c.pdf.author), c.pdf.author);
        c.pdf.subject = ownEntry(
            r.text("Subject", c.pdf.subject), c.pdf.subject, QStringLiteral(" PDF export"));
        c.pdf.keywords = r.text("Keywords", {});
        c.pdf.creator = ownEntry(r.text("Creator", c.pdf.creator), c.pdf.creator);
        break;
    case F::Png:
        c.pngDpi = r.number("Resolution", c.pngDpi, 72, 1200);
        break;
    case F::Jpeg:
        c.jpeg.dpi = r.number("Resolution", c.jpeg.dpi, 72, 1200);
        c.jpeg.quality = r.number("JPEGQuality", c.jpeg.quality, 1, 100);
        break;
    case F::Html:
        c.html.fixedWidth = r.flag("FixedWidth", c.html.fixedWidth);
        c.html.background = r.flag("Background", c.html.background);
        c.html.centered = r.flag("Centered", c.html.centered);
        c.html.emptyLines = r.flag("EmptyLines", c.html.emptyLines);
        break;
    case F::Csv: {
        const QString separator = r.text("Separator", c.csv.separator);
        // An empty stored separator would mean no separator at all, so the default is kept
        // instead.
        c.csv.separator = separator.isEmpty() ? c.csv.separator : separator;
        // Two flags encode three encodings: UTF8 wins when both are set, and neither set means
        // ANSI.
        c.csv.encoding = r.flag("UTF8", false) ? CsvExport::Encoding::Utf8
            : r.flag("OEMCodepage", false)     ? CsvExport::Encoding::Oem
                                               : CsvExport::Encoding::Ansi;
        c.csv.forcedQuotes = r.flag("ForcedQuotes", c.csv.forcedQuotes);
        c.csv.noSysSymbols = r.flag("NoSysSymbols", c.csv.noSysSymbols);
        break;
    }
    case F::Xlsx:
        c.xlsx.emptyLines = r.flag("EmptyLines", c.xlsx.emptyLines);
        break;
    case F::ExcelXml:
        c.excelXml.creator = ownEntry(r.text("Creator", c.excelXml.creator), c.excelXml.creator);
        c.excelXml.background = r.flag("Background", c.excelXml.background);
        c.excelXml.emptyLines = r.flag("EmptyLines", c.excelXml.emptyLines);
        c.excelXml.suppressPageHeadersFooters
            = r.flag("SuppressPageHeadersFooters", c.excelXml.suppressPageHeadersFooters);
        break;
    case F::Docx:
        c.docx.emptyLines = r.flag("EmptyLines", c.docx.emptyLines);
        break;
    }
    return c;
}

void ExportChoice::remember(ReportSettingsStore &store) const
{
    using F = ExportFormats::Format;
    const QString g = groupOf(format);
    const auto flag = [&](const char *key, bool on) { store.setBool(g, QLatin1String(key), on); };
    const auto text = [&](const char *key, const QString &value) {
        store.setValue(g, QLatin1String(key), value);
    };
    switch (format) {
    case F::Pdf:
        text("Pages", pdfPages);
        text("Title", pdf.title);
        text("Author", pdf.author);
        text("Subject", pdf.subject);
        text("Keywords", pdf.keywords);
        text("Creator", pdf.creator);
        break;
    case F::Png:
        store.setInt(g, QStringLiteral("Resolution"), pngDpi);
        break;
    case F::Jpeg:
        store.setInt(g, QStringLiteral("Resolution"), jpeg.dpi);
        store.setInt(g, QStringLiteral("JPEGQuality"), jpeg.quality);
        break;
    case F::Html:
        flag("FixedWidth", html.fixedWidth);
        flag("Background", html.background);
        flag("Centered", html.centered);
        flag("EmptyLines", html.emptyLines);
        break;
    case F::Csv:
        text("Separator", csv.separator);
        // Both flags are written every time, so at most one is set and remembered reads back the
        // same encoding.
        flag("UTF8", csv.encoding == CsvExport::Encoding::Utf8);
        flag("OEMCodepage", csv.encoding == CsvExport::Encoding::Oem);
        flag("ForcedQuotes", csv.forcedQuotes);
        flag("NoSysSymbols", csv.noSysSymbols);
        break;
    case F::Xlsx:
        flag("EmptyLines", xlsx.emptyLines);
        break;
    case F::ExcelXml:
        text("Creator", excelXml.creator);
        flag("Background", excelXml.background);
        flag("EmptyLines", excelXml.emptyLines);
        flag("SuppressPageHeadersFooters", excelXml.suppressPageHeadersFooters);
        break;
    case F::Docx:
        flag("EmptyLines", docx.emptyLines);
        break;
    }
}

ExportResult ExportChoice::write(
    const PreparedReport &prepared, const QString &path, const ExportProgress &progress) const
{
    using F = ExportFormats::Format;
    return ExportResult::of([&]() -> QStringList {
        // Each case either returns the file list its exporter gives or breaks to return the single
        // path it wrote.
        switch (format) {
        case F::Pdf: {
            // A copy, so that setting pages leaves the remembered options unchanged.
            PdfExport::Options options = pdf;
            // The page text is checked against the report's page count before anything is written.
            // A range the report does not have stops the export with a message that names pages 1
            // to the count.
            const auto pages = PageRange::parse(pdfPages, prepared.pageCount());
            if (!pages)
                throw TemplateError(QCoreApplication::translate(
                    "ExportChoice", "Stránky „%1“ sestava nemá: má stránky 1 až %2.")
                                        .arg(pdfPages)
                                        .arg(prepared.pageCount()));
            options.pages = *pages;
            PdfExport::write(prepared, path, options, progress);
            break;
        }
        case F::Png:
            // The image and HTML exporters return their own file lists, which are passed on as
            // they are.
            return ImageExport::writePng(prepared, path, pngDpi, progress);
        case F::Jpeg:
            return ImageExport::writeJpeg(prepared, path, jpeg, progress);
        case F::Html:
            return HtmlExport::write(prepared, path, html, progress);
        case F::Csv:
            CsvExport::write(prepared, path, csv, progress);
            break;
        case F::Xlsx:
            XlsxExport::write(prepared, path, xlsx, progress);
            break;
        case F::ExcelXml:
            ExcelXmlExport::write(prepared, path, excelXml, progress);
            break;
        case F::Docx:
            DocxExport::write(prepared, path, docx, progress);
            break;
        }
        // Formats that write one file report just path.
        return { path };
    });
}
