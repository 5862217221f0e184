/*
 * Builds a DOCX package from the table that TableLayout makes of the prepared report. Each page
 * becomes a fixed-layout Word table with rows of exact height, and a page-break paragraph
 * separates one page's table from the next. The first page's paper and left column offset set the
 * document's single section. DocumentWriter streams word/document.xml into a QXmlStreamWriter and
 * stores each distinct picture once as PNG under a relation id. write then zips the fixed parts,
 * the document, the styles, the relations and the gathered pictures, and writes the archive to the
 * path.
 */
#include "docxexport.h"

#include "exportfiles.h"
#include "markup.h"
#include "tablelayout.h"
#include "units.h"
#include "zipwriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamWriter>
#include <cmath>

namespace DocxExport {

namespace {

const QString wordNs
    = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString relNs
    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Word measures lengths in twentieths of a point, pictures in English metric units.
int twips(double mm)
{
    return int(std::lround(Units::mmToPoints(mm) * 20));
}

qint64 emu(double mm)
{
    // 360000 EMU make a centimetre, so 36000 make a millimetre; a 50 mm picture is 1800000 EMU.
    return std::llround(mm * 36000);
}

QByteArray contentTypes(bool pictures)
{
    // rels, xml and png parts get their content type by extension; the three main parts get theirs
    // by name.
    QByteArray xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // The png default is listed only when at least one picture is stored.
    if (pictures)
        xml += "<Default Extension=\"png\" ContentType=\"image/png\"/>";
    xml += "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
           "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
           "<Override PartName=\"/docProps/core.xml\" "
           "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
           "</Types>";
    return xml;
}

QByteArray packageRelations()
{
    // Points the package at word/document.xml and at the core properties; rId1 and rId2 are local
    // to this part.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/officeDocument\" Target=\"word/document.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
           "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
           "</Relationships>";
}

QByteArray coreProperties(const QDateTime &when)
{
    // UTC with a Z suffix, the W3CDTF form that dcterms:created requires.
    const QString stamp = when.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<dcterms:created xsi:type=\"dcterms:W3CDTF\">%1</dcterms:created>"
        "</cp:coreProperties>")
        .arg(stamp)
        .toUtf8();
}

// Paragraphs without spacing and single lines, so that rows keep the heights they are given.
QByteArray styles()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:docDefaults><w:rPrDefault><w:rPr>"
           "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" w:eastAsia=\"Arial\"/>"
           "<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/><w:lang w:val=\"cs-CZ\"/>"
           "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
           "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
           "</w:pPr></w:pPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
           "<w:name w:val=\"Normal\"/></w:style>"
           "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
           "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
           "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"0\" w:type=\"dxa\"/>"
           "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"dxa\"/>"
           "</w:tblCellMar></w:tblPr></w:style>"
           "</w:styles>";
}

// Writes word/document.xml for one ReportTable into the given writer. Pictures are gathered while
// the body is written, so pictures() and relations() are complete only after document() has run.
class DocumentWriter
{
public:
    DocumentWriter(const ReportTable &table, QXmlStreamWriter &writer)
        : m_table(table)
        , w(writer)
    { }

    void document();
    // The pictures to store in word/media, by their relation id.
    const std::vector<std::pair<QString, QByteArray>> &pictures() const { return m_pictures; }
    QByteArray relations() const;

private:
    void page(const TablePage &page);
    void cell(const TablePage &page, const TableCell *cell, int column, int span);
    void text(const PrintedObject &printed);
    void picture(const PrintedObject &printed);
    void emptyParagraph();
    void section(const TablePage &page);
    int gridWidth(int column, int span) const;

    const ReportTable &m_table;
    QXmlStreamWriter &w;
    QHash<qint64, QString> m_pictureIds; // by the image's cache key: one part per picture
    std::vector<std::pair<QString, QByteArray>> m_pictures;
    // Counts drawings to give each one a distinct docPr id, whether or not it shares its image
    // with another drawing.
    int m_drawings = 0;
};

int DocumentWriter::gridWidth(int column, int span) const
{
    double mm = 0;
    for (int c = column; c < column + span; ++c)
        mm += m_table.columnWidthMm[size_t(c)];
    // Sums the widths in millimetres and converts once, so a spanned width is rounded once rather
    // than once per column.
    return twips(mm);
}

void DocumentWriter::emptyParagraph()
{
    // A tiny empty paragraph: a row of a gap keeps its own height.
    w.writeStartElement(wordNs, QStringLiteral("p"));
    // An exact line of 20 twentieths (1 pt) and a font of sz 2 half points (1 pt), so the
    // paragraph that every Word cell must hold does not raise the row.
    w.writeStartElement(wordNs, QStringLiteral("pPr"));
    w.writeEmptyElement(wordNs, QStringLiteral("spacing"));
    w.writeAttribute(wordNs, QStringLiteral("line"), QStringLiteral("20"));
    w.writeAttribute(wordNs, QStringLiteral("lineRule"), QStringLiteral("exact"));
    w.writeStartElement(wordNs, QStringLiteral("rPr"));
    w.writeEmptyElement(wordNs, QStringLiteral("sz"));
    w.writeAttribute(wordNs, QStringLiteral("val"), QStringLiteral("2"));
    // Closes rPr, pPr and p.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

void DocumentWriter::text(const PrintedObject &printed)
{
    const ReportObject &o = *printed.object;
    w.writeStartElement(wordNs, QStringLiteral("p"));
    // Alignment is written only for text objects, and left is Word's default. Any alignment other
    // than right or centre is written as both, which is justified.
    if (printed.kind == PrintedObject::Text && o.hAlign != HAlign::Left) {
        w.writeStartElement(wordNs, QStringLiteral("pPr"));
        w.writeEmptyElement(wordNs, QStringLiteral("jc"));
        w.writeAttribute(wordNs, QStringLiteral("val"),
            o.hAlign == HAlign::Right        ? QStringLiteral("right")
                : o.hAlign == HAlign::Center ? QStringLiteral("center")
                                             : QStringLiteral("both"));
        w.writeEndElement();
    }
    w.writeStartElement(wordNs, QStringLiteral("r"));
    w.writeStartElement(wordNs, QStringLiteral("rPr"));
    const QString family = Markup::xmlText(o.font.family);
    w.writeEmptyElement(wordNs, QStringLiteral("rFonts"));
    w.writeAttribute(wordNs, QStringLiteral("ascii"), family);
    w.writeAttribute(wordNs, QStringLiteral("hAnsi"), family);
    w.writeAttribute(wordNs, QStringLiteral("cs"), family);
    // Style bits are tested one by one: 1 bold, 2 italic, 8 strike-through; 4 (underline) follows
    // below.
    if (o.font.style & 1)
        w.writeEmptyElement(wordNs, QStringLiteral("b"));
    if (o.font.style & 2)
        w.writeEmptyElement(wordNs, QStringLiteral("i"));
    if (o.font.style & 8)
        w.writeEmptyElement(wordNs, QStringLiteral("strike"));
    w.writeEmptyElement(wordNs, QStringLiteral("color"));
    // w:color takes RRGGBB without the '#': #ff0000 becomes FF0000.
    w.writeAttribute(wordNs, QStringLiteral("val"), o.font.color.name().mid(1).toUpper());
    // Pixel height to half points: heightPx * pointsPerInch / pixelsPerInch gives points, which
    // are doubled, with at least 2. With a 72/96 ratio, 16 px gives 24.
    const QString halfPoints = QString::number(std::max(
        2L, std::lround(o.font.heightPx * Units::pointsPerInch / Units::pixelsPerInch * 2)));
    w.writeEmptyElement(wordNs, QStringLiteral("sz"));
    w.writeAttribute(wordNs, QStringLiteral("val"), halfPoints);
    w.writeEmptyElement(wordNs, QStringLiteral("szCs"));
    w.writeAttribute(wordNs, QStringLiteral("val"), halfPoints);
    // Underline comes after the sizes because WordprocessingML fixes the order of run properties.
    if (o.font.style & 4) {
        w.writeEmptyElement(wordNs, QStringLiteral("u"));
        w.writeAttribute(wordNs, QStringLiteral("val"), QStringLiteral("single"));
    }
    w.writeEndElement(); // rPr
    // Each line becomes its own w:t, with a w:br between lines, because Word does not break lines
    // at a newline inside text. xml:space preserve keeps leading and trailing spaces, and any
    // stray CR is removed.
    const QStringList lines = Markup::xmlText(printed.text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            w.writeEmptyElement(wordNs, QStringLiteral("br"));
        w.writeStartElement(wordNs, QStringLiteral("t"));
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(QString(lines[i]).remove(u'\r'));
        w.writeEndElement();
    }
    w.writeEndElement(); // r
    w.writeEndElement(); // p
}

void DocumentWriter::picture(const PrintedObject &printed)
{
    // A picture object without an image still fills its cell with the tiny paragraph.
    if (printed.picture.isNull()) {
        emptyParagraph();
        return;
    }
    // The same image (the same cache key) is stored once and reused by its id. Ids run rIdImage1,
    // rIdImage2 and so on in order of first use, matching media/imageN.png in relations().
    QString id = m_pictureIds.value(printed.picture.cacheKey());
    if (id.isEmpty()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        printed.picture.save(&buffer, "PNG");
        id = QStringLiteral("rIdImage%1").arg(m_pictures.size() + 1);
        m_pictures.emplace_back(id, png);
        m_pictureIds.insert(printed.picture.cacheKey(), id);
    }
    // Each drawing gets its own number for its docPr and cNvPr ids, even when it shares an image.
    const int number = ++m_drawings;
    const QString cx = QString::number(emu(printed.mm.width()));
    const QString cy = QString::number(emu(printed.mm.height()));
    const QString a = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
    const QString pic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
    const QString wp
        = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
    w.writeStartElement(wordNs, QStringLiteral("p"));
    w.writeStartElement(wordNs, QStringLiteral("r"));
    w.writeStartElement(wordNs, QStringLiteral("drawing"));
    w.writeStartElement(wp, QStringLiteral("inline"));
    // No text distance around the inline picture.
    for (const char *side : { "distT", "distB", "distL", "distR" })
        w.writeAttribute(QLatin1String(side), QStringLiteral("0"));
    w.writeEmptyElement(wp, QStringLiteral("extent"));
    w.writeAttribute(QStringLiteral("cx"), cx);
    w.writeAttribute(QStringLiteral("cy"), cy);
    w.writeEmptyElement(wp, QStringLiteral("docPr"));
    w.writeAttribute(QStringLiteral("id"), QString::number(number));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Obrázek %1").arg(number));
    w.writeStartElement(a, QStringLiteral("graphic"));
    w.writeStartElement(a, QStringLiteral("graphicData"));
    w.writeAttribute(QStringLiteral("uri"), pic);
    w.writeStartElement(pic, QStringLiteral("pic"));
    w.writeStartElement(pic, QStringLiteral("nvPicPr"));
    w.writeEmptyElement(pic, QStringLiteral("cNvPr"));
    w.writeAttribute(QStringLiteral("id"), QString::number(number));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Obrázek %1").arg(number));
    w.writeEmptyElement(pic, QStringLiteral("cNvPicPr"));
    w.writeEndElement(); // nvPicPr
    w.writeStartElement(pic, QStringLiteral("blipFill"));
    w.writeEmptyElement(a, QStringLiteral("blip"));
    // r:embed names the relation id that relations() lists for this image.
    w.writeAttribute(relNs, QStringLiteral("embed"), id);
    // stretch with fillRect scales the image to fill the extent given above.
    w.writeStartElement(a, QStringLiteral("stretch"));
    w.writeEmptyElement(a, QStringLiteral("fillRect"));
    w.writeEndElement(); // stretch
    w.writeEndElement(); // blipFill
    w.writeStartElement(pic, QStringLiteral("spPr"));
    w.writeStartElement(a, QStringLiteral("xfrm"));
    w.writeEmptyElement(a, QStringLiteral("off"));
    w.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    w.writeEmptyElement(a, QStringLiteral("ext"));
    w.writeAttribute(QStringLiteral("cx"), cx);
    w.writeAttribute(QStringLiteral("cy"), cy);
    w.writeEndElement(); // xfrm
    w.writeStartElement(a, QStringLiteral("prstGeom"));
    w.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    w.writeEmptyElement(a, QStringLiteral("avLst"));
    w.writeEndElement(); // prstGeom
    w.writeEndElement(); // spPr
    w.writeEndElement(); // pic
    w.writeEndElement(); // graphicData
    w.writeEndElement(); // graphic
    w.writeEndElement(); // inline
    w.writeEndElement(); // drawing
    w.writeEndElement(); // r
    w.writeEndElement(); // p
}

void DocumentWriter::cell(const TablePage &page, const TableCell *cell, int column, int span)
{
    w.writeStartElement(wordNs, QStringLiteral("tc"));
    w.writeStartElement(wordNs, QStringLiteral("tcPr"));
    w.writeEmptyElement(wordNs, QStringLiteral("tcW"));
    w.writeAttribute(wordNs, QStringLiteral("w"), QString::number(gridWidth(column, span)));
    w.writeAttribute(wordNs, QStringLiteral("type"), QStringLiteral("dxa"));
    // A spanning cell, or a gap of several columns, becomes one Word cell with gridSpan.
    if (span > 1) {
        w.writeEmptyElement(wordNs, QStringLiteral("gridSpan"));
        w.writeAttribute(wordNs, QStringLiteral("val"), QString::number(span));
    }
    if (cell) {
        const ReportObject &o = *page.first(*cell).object;
        // Vertical alignment is taken from the cell's first object and written only for text; top
        // is Word's default.
        if (o.vAlign != VAlign::Top && page.first(*cell).kind == PrintedObject::Text) {
            w.writeEmptyElement(wordNs, QStringLiteral("vAlign"));
            w.writeAttribute(wordNs, QStringLiteral("val"),
                o.vAlign == VAlign::Center ? QStringLiteral("center") : QStringLiteral("bottom"));
        }
    }
    w.writeEndElement(); // tcPr
    // A Word cell must hold a paragraph, so an empty cell gets the tiny one.
    if (!cell) {
        emptyParagraph();
    } else {
        // Each object in the cell is written in turn as its own paragraph or picture.
        for (const int index : cell->objects) {
            const PrintedObject &printed = page.objects[size_t(index)];
            if (printed.kind == PrintedObject::Picture)
                picture(printed);
            else
                text(printed);
        }
    }
    w.writeEndElement(); // tc
}

void DocumentWriter::page(const TablePage &page)
{
    const int columns = m_table.columnCount();
    w.writeStartElement(wordNs, QStringLiteral("tbl"));
    w.writeStartElement(wordNs, QStringLiteral("tblPr"));
    w.writeEmptyElement(wordNs, QStringLiteral("tblW"));
    // A fixed layout and an explicit grid keep Word from resizing the columns to fit their
    // content.
    w.writeAttribute(wordNs, QStringLiteral("w"), QString::number(gridWidth(0, columns)));
    w.writeAttribute(wordNs, QStringLiteral("type"), QStringLiteral("dxa"));
    w.writeEmptyElement(wordNs, QStringLiteral("tblLayout"));
    w.writeAttribute(wordNs, QStringLiteral("type"), QStringLiteral("fixed"));
    w.writeEndElement();
    w.writeStartElement(wordNs, QStringLiteral("tblGrid"));
    for (int c = 0; c < columns; ++c) {
        w.writeEmptyElement(wordNs, QStringLiteral("gridCol"));
        w.writeAttribute(wordNs, QStringLiteral("w"), QString::number(gridWidth(c, 1)));
    }
    w.writeEndElement();
    for (const TableRow &row : page.rows) {
        w.writeStartElement(wordNs, QStringLiteral("tr"));
        w.writeStartElement(wordNs, QStringLiteral("trPr"));
        w.writeEmptyElement(wordNs, QStringLiteral("trHeight"));
        // The height is never below 1 twip.
        w.writeAttribute(
            wordNs, QStringLiteral("val"), QString::number(std::max(1, twips(row.heightMm))));
        // Every row keeps its height exactly, as the objects do on the paper: a row that grew
        // with a long text would push the sheet's last rows onto a page of their own.
        w.writeAttribute(wordNs, QStringLiteral("hRule"), QStringLiteral("exact"));
        // cantSplit keeps each row whole on one page.
        w.writeEmptyElement(wordNs, QStringLiteral("cantSplit"));
        w.writeEndElement();
        // next is the first column not yet covered, and uncovered columns before a cell become one
        // empty spanning cell. Cells at columns 2 and 5 of 7 (span 1 each) give: empty 0–1, cell
        // 2, empty 3–4, cell 5, empty 6.
        int next = 0;
        for (const TableCell &c : row.cells) {
            if (c.column > next)
                cell(page, nullptr, next, c.column - next);
            cell(page, &c, c.column, c.span);
            next = c.column + c.span;
        }
        if (next < columns)
            cell(page, nullptr, next, columns - next);
        w.writeEndElement(); // tr
    }
    w.writeEndElement(); // tbl
}

void DocumentWriter::section(const TablePage &page)
{
    // The left margin is the first column's offset, so the table sits where the objects stood. The
    // right margin takes the rest of the paper width and never goes below 0.
    const double left = m_table.columnLeftMm.empty() ? 0 : m_table.columnLeftMm.front();
    const double right = std::max(0.0, page.paperMm.width() - left - m_table.widthMm());
    w.writeStartElement(wordNs, QStringLiteral("sectPr"));
    w.writeEmptyElement(wordNs, QStringLiteral("pgSz"));
    w.writeAttribute(wordNs, QStringLiteral("w"), QString::number(twips(page.paperMm.width())));
    w.writeAttribute(wordNs, QStringLiteral("h"), QString::number(twips(page.paperMm.height())));
    // Word expects orient="landscape" when the width exceeds the height; w and h are already
    // written as the paper is.
    if (page.paperMm.width() > page.paperMm.height())
        w.writeAttribute(wordNs, QStringLiteral("orient"), QStringLiteral("landscape"));
    w.writeEmptyElement(wordNs, QStringLiteral("pgMar"));
    // Top, bottom, header, footer and gutter are 0, because the row heights carry all vertical
    // positions.
    for (const auto &[side, mm] : { std::pair { "top", 0.0 }, std::pair { "bottom", 0.0 },
             std::pair { "left", left }, std::pair { "right", right }, std::pair { "header", 0.0 },
             std::pair { "footer", 0.0 }, std::pair { "gutter", 0.0 } })
        w.writeAttribute(wordNs, QLatin1String(side), QString::number(twips(mm)));
    w.writeEndElement();
}

void DocumentWriter::document()
{
    // Declares the namespaces once, on the root element, so every element below uses its prefix.
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeNamespace(wordNs, QStringLiteral("w"));
    w.writeNamespace(relNs, QStringLiteral("r"));
    w.writeNamespace(
        QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"),
        QStringLiteral("wp"));
    w.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main"),
        QStringLiteral("a"));
    w.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"),
        QStringLiteral("pic"));
    w.writeStartElement(wordNs, QStringLiteral("document"));
    w.writeStartElement(wordNs, QStringLiteral("body"));
    for (size_t i = 0; i < m_table.pages.size(); ++i) {
        if (i > 0) {
            // Between two tables a paragraph must stand, or Word joins them: it starts the page.
            w.writeStartElement(wordNs, QStringLiteral("p"));
            w.writeStartElement(wordNs, QStringLiteral("pPr"));
            // The break paragraph is 1 pt high, so it takes almost no room at the top of the new
            // page.
            w.writeEmptyElement(wordNs, QStringLiteral("pageBreakBefore"));
            w.writeEmptyElement(wordNs, QStringLiteral("spacing"));
            w.writeAttribute(wordNs, QStringLiteral("line"), QStringLiteral("20"));
            w.writeAttribute(wordNs, QStringLiteral("lineRule"), QStringLiteral("exact"));
            w.writeEndElement();
            w.writeEndElement();
        }
        page(m_table.pages[i]);
    }
    emptyParagraph(); // a document ends with a paragraph, not a table
    // One section covers the whole document and is taken from the first page, so pages on other
    // paper use its size and margins.
    section(m_table.pages.front());
    w.writeEndElement(); // body
    w.writeEndElement(); // document
    w.writeEndDocument();
}

QByteArray DocumentWriter::relations() const
{
    // rIdStyles links styles.xml; after it comes one image relation per stored picture, numbered
    // like the media files.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rIdStyles\" Type=\"http://schemas.openxmlformats.org/"
                     "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
    for (size_t i = 0; i < m_pictures.size(); ++i)
        xml += QStringLiteral(
            "<Relationship Id=\"%1\" Type=\"http://schemas.openxmlformats.org/"
            "officeDocument/2006/relationships/image\" Target=\"media/image%2.png\"/>")
                   .arg(m_pictures[i].first)
                   .arg(i + 1)
                   .toUtf8();
    xml += "</Relationships>";
    return xml;
}

} // namespace

void write(const PreparedReport &prepared, const QString &path, const Options &options,
    const ExportProgress &progress)
{
    ExportFiles::requirePages(prepared);
    // Only emptyLines is passed on to TableLayout; the other layout options keep their defaults.
    TableLayout::Options layout;
    layout.emptyLines = options.emptyLines;
    const ReportTable table = TableLayout::build(prepared, layout, progress);

    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    DocumentWriter writer(table, xml);
    writer.document();

    // The prepare time, or the current time when none is set, stamps both the zip entries and the
    // created date.
    const QDateTime when
        = prepared.preparedAt.isValid() ? prepared.preparedAt : QDateTime::currentDateTime();
    ZipWriter zip(when);
    // Adding stops at the first part that fails; [Content_Types].xml goes in first.
    bool ok
        = zip.add(QStringLiteral("[Content_Types].xml"), contentTypes(!writer.pictures().empty()))
        && zip.add(QStringLiteral("_rels/.rels"), packageRelations())
        && zip.add(QStringLiteral("docProps/core.xml"), coreProperties(when))
        && zip.add(QStringLiteral("word/document.xml"), document)
        && zip.add(QStringLiteral("word/styles.xml"), styles())
        && zip.add(QStringLiteral("word/_rels/document.xml.rels"), writer.relations());
    // Pictures go in as media/image1.png onward, the same numbering that relations() uses.
    for (size_t i = 0; ok && i < writer.pictures().size(); ++i)
        ok = zip.add(
            QStringLiteral("word/media/image%1.png").arg(i + 1), writer.pictures()[i].second);
    // Nothing is written to the path unless the whole archive was built.
    if (!ok || !zip.finish())
        throw ExportFiles::writeError(
            path, QCoreApplication::translate("Export", "balík dokumentu DOCX nelze sestavit"));
    ExportFiles::write(path, zip.bytes());
}

}
