/*
 * Parses glabels template files into LabelStock products, and lengths with units into millimetres.
 * read streams through a file and collects, for each Template, its attributes, its first Label-*
 * shape, the Layout inside that shape and any roll category into a TemplateText. At the Template's
 * end it hands this to build, which fills a product or returns the reason to skip it. Products
 * already read, from earlier files through known and from this file so far, let an equiv template
 * copy another product's geometry. A file with an XML error adds no products and leaves known
 * unchanged.
 */
#include "labelstockreader.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace LabelStockReader {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LabelStockReader", text);
}

// What a Template element says, gathered while the stream passes it.
struct TemplateText
{
    QXmlStreamAttributes attributes;
    QString shape; // Label-rectangle, Label-round, …
    QXmlStreamAttributes shapeAttributes;
    QXmlStreamAttributes layout;
    // Counted so that a template with more than one grid of labels can be skipped.
    int layouts = 0;
    bool rollCategory = false;
};

QString attribute(const QXmlStreamAttributes &a, const char *name)
{
    return a.value(QLatin1String(name)).toString().trimmed();
}

// A product from its template; an empty message means it was read.
QString build(const TemplateText &t, const QHash<QString, QSizeF> &papers,
    const QHash<QString, LabelStock> &known, LabelStock &out)
{
    out.brand = attribute(t.attributes, "brand");
    out.part = attribute(t.attributes, "part");
    if (out.brand.isEmpty() && out.part.isEmpty()) {
        // The oldest files name a product in one attribute: "Avery 5160".
        const QString name = attribute(t.attributes, "name");
        out.brand = name.section(u' ', 0, 0);
        // A name without a space leaves part empty, so the product is refused just below.
        out.part = name.section(u' ', 1);
    }
    if (out.part.isEmpty())
        return tr("výrobek nemá číslo");
    out.description = attribute(t.attributes, "description");

    const QString equiv = attribute(t.attributes, "equiv");
    if (!equiv.isEmpty()) {
        // The equiv part is looked up under the product's own brand.
        const auto original = known.constFind(key(out.brand, equiv));
        if (original == known.constEnd())
            return tr("odkazuje na neznámý výrobek %1").arg(equiv);
        const LabelStock own = out;
        // The geometry comes whole from the referenced product, which passed LabelStockCheck when
        // it was read; only brand, part and a non-empty description come from this template.
        out = *original;
        out.brand = own.brand;
        out.part = own.part;
        if (!own.description.isEmpty())
            out.description = own.description;
        return {};
    }

    if (t.shape.isEmpty())
        return tr("chybí tvar etikety");
    if (t.layouts == 0)
        return tr("chybí rozložení etiket");
    // An empty optional attribute reads as 0; any other text must parse as a length.
    const auto need = [&](const QXmlStreamAttributes &a, const char *name, double &value,
                          bool optional = false) {
        const QString text = attribute(a, name);
        if (text.isEmpty() && optional) {
            value = 0;
            return true;
        }
        const std::optional<double> v = length(text);
        if (!v)
            return false;
        value = *v;
        return true;
    };
    const QXmlStreamAttributes &s = t.shapeAttributes;
    double radius = 0;
    bool ok = true;
    if (t.shape == u"Label-rectangle" || t.shape == u"Label-ellipse") {
        ok = need(s, "width", out.labelWidthMm) && need(s, "height", out.labelHeightMm)
            && need(s, "round", out.cornerRadiusMm, true);
        // An ellipse is stored as a rectangle whose corner radius is half its shorter side.
        if (t.shape == u"Label-ellipse")
            out.cornerRadiusMm = std::min(out.labelWidthMm, out.labelHeightMm) / 2;
    } else if (t.shape == u"Label-round" || t.shape == u"Label-cd") {
        ok = need(s, "radius", radius);
        // Round labels and CDs are squares as wide as the diameter, with corners of the full
        // radius.
        out.labelWidthMm = out.labelHeightMm = 2 * radius;
        out.cornerRadiusMm = radius;
        // Business-card CDs are cut to a width and height.
        if (ok && t.shape == u"Label-cd") {
            double w = 0, h = 0;
            ok = need(s, "width", w, true) && need(s, "height", h, true);
            if (w > 0)
                out.labelWidthMm = w;
            if (h > 0)
                out.labelHeightMm = h;
        }
    } else {
        // Any other shape needs only width and height and keeps square corners.
        ok = need(s, "width", out.labelWidthMm) && need(s, "height", out.labelHeightMm);
    }
    if (!ok)
        return tr("rozměr etikety nelze přečíst");

    const QString nx = attribute(t.layout, "nx"), ny = attribute(t.layout, "ny");
    bool nxOk = false, nyOk = false;
    // nx and ny must be whole numbers; the offsets and pitches default to 0.
    out.nx = nx.toInt(&nxOk);
    out.ny = ny.toInt(&nyOk);
    if (!nxOk || !nyOk || !need(t.layout, "x0", out.x0Mm, true)
        || !need(t.layout, "y0", out.y0Mm, true) || !need(t.layout, "dx", out.dxMm, true)
        || !need(t.layout, "dy", out.dyMm, true))
        return tr("rozložení etiket nelze přečíst");

    const QString size = attribute(t.attributes, "size");
    out.roll = size.compare(u"roll", Qt::CaseInsensitive) == 0 || t.rollCategory;
    // The paper comes from the named size first, then from the template's own width and height,
    // then, for rolls only, from the layout.
    const auto paper = papers.constFind(size);
    double width = 0, height = 0;
    if (paper != papers.constEnd()) {
        out.paperWidthMm = paper->width();
        out.paperHeightMm = paper->height();
    } else if (need(t.attributes, "width", width) && need(t.attributes, "height", height)) {
        out.paperWidthMm = width;
        out.paperHeightMm = height;
    } else if (out.roll) {
        // A roll without a length: as long as its labels and their margins.
        out.paperWidthMm = 2 * out.x0Mm + (out.nx - 1) * out.pitchX() + out.labelWidthMm;
        out.paperHeightMm = 2 * out.y0Mm + (out.ny - 1) * out.pitchY() + out.labelHeightMm;
    } else {
        return tr("neznámý formát papíru %1").arg(size);
    }
    // A product is kept only when its geometry passes the same check as a custom one.
    const LabelStockCheck check = LabelStockCheck::of(out);
    if (!check.ok())
        return check.message;
    return {};
}

} // namespace

QString key(const QString &brand, const QString &part)
{
    // Lowercase, so lookups ignore letter case: ("Brand", "AB12") gives "brand\nab12", with the
    // newline keeping brand and part apart.
    return brand.toLower() + u'\n' + part.toLower();
}

std::optional<double> length(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*(mm|cm|in|pt|pc)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Traces: "1in" gives 25.4, "2.5cm" gives 25, "6pc" gives 6 × 12 × 25.4 / 72 = 25.4, and a
    // bare "72" gives 25.4. A leading sign is accepted, and callers decide whether a negative
    // length is allowed.
    const double value = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    if (unit == u"mm")
        return value;
    if (unit == u"cm")
        return value * 10;
    if (unit == u"in")
        return value * 25.4;
    if (unit == u"pc")
        return value * 12 * 25.4 / 72;
    return value * 25.4 / 72; // points, with or without "pt"
}

QHash<QString, QSizeF> paperSizes(const QByteArray &paperSizesFile)
{
    // Standard sizes come first; entries in the file replace those with the same id.
    QHash<QString, QSizeF> sizes = {
        { QStringLiteral("A3"), QSizeF(297, 420) },
        { QStringLiteral("A4"), QSizeF(210, 297) },
        { QStringLiteral("A5"), QSizeF(148, 210) },
        { QStringLiteral("A6"), QSizeF(105, 148) },
        { QStringLiteral("US-Letter"), QSizeF(215.9, 279.4) },
        { QStringLiteral("US-Legal"), QSizeF(215.9, 355.6) },
    };
    QXmlStreamReader xml(paperSizesFile);
    // Empty input leaves only the defaults. On an XML error atEnd turns true, so sizes read before
    // the error are kept.
    while (!paperSizesFile.isEmpty() && !xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Paper-size")
            continue;
        const auto a = xml.attributes();
        const std::optional<double> w = length(attribute(a, "width"));
        const std::optional<double> h = length(attribute(a, "height"));
        // An entry needs an id and a positive width and height.
        if (!attribute(a, "id").isEmpty() && w && h && *w > 0 && *h > 0)
            sizes.insert(attribute(a, "id"), QSizeF(*w, *h));
    }
    return sizes;
}

Result read(const QByteArray &file, const QString &fileName, const QHash<QString, QSizeF> &papers,
    QHash<QString, LabelStock> &known)
{
    Result result;
    QHash<QString, LabelStock> added;
    // This file's products go into lookup at once, so a later template can refer to an earlier one
    // in the same file; known receives them only at the end.
    QHash<QString, LabelStock> lookup = known; // earlier files and this one so far
    QXmlStreamReader xml(file);
    std::optional<TemplateText> current;
    int depthInShape = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (name == u"Template") {
                // A new Template discards whatever was gathered before it.
                current = TemplateText { xml.attributes(), {}, {}, {}, 0, false };
            } else if (current && depthInShape == 0 && name.startsWith(u"Label-")) {
                ++depthInShape;
                if (current->shape.isEmpty()) {
                    current->shape = name.toString();
                    current->shapeAttributes = xml.attributes();
                }
            } else if (current && depthInShape > 0) {
                ++depthInShape;
                // Only the first Layout's attributes are kept.
                if (name == u"Layout" && ++current->layouts == 1)
                    current->layout = xml.attributes();
            } else if (current && name == u"Meta") {
                current->rollCategory = current->rollCategory
                    || xml.attributes()
                            .value(QLatin1String("category"))
                            .compare(u"roll", Qt::CaseInsensitive)
                        == 0;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depthInShape > 0) {
                --depthInShape;
            } else if (current && xml.name() == u"Template") {
                LabelStock stock;
                const QString why
                    = current->layouts > 1 ? QString() : build(*current, papers, lookup, stock);
                if (current->layouts > 1) {
                    // This warning uses the raw brand and part attributes, since no product was
                    // built.
                    result.warnings.append(
                        tr("%1: výrobek %2 %3 vynechán: etikety leží na archu ve více mřížkách.")
                            .arg(fileName, attribute(current->attributes, "brand"),
                                attribute(current->attributes, "part")));
                } else if (!why.isEmpty()) {
                    // Here brand and part are as build left them, possibly split from the name
                    // attribute; a full stop is added when the reason lacks one.
                    result.warnings.append(tr("%1: výrobek %2 %3 vynechán: %4")
                                               .arg(fileName, stock.brand, stock.part,
                                                   why.endsWith(u'.') ? why : why + u'.'));
                } else {
                    result.products.append(stock);
                    lookup.insert(key(stock.brand, stock.part), stock);
                    added.insert(key(stock.brand, stock.part), stock);
                }
                current.reset();
            }
        }
    }
    if (xml.hasError()) {
        // A damaged file gives no products, and a single warning replaces all the others.
        result.products.clear();
        result.warnings = { tr("Soubor etiket %1 je poškozený (řádek %2: %3), přeskočen.")
                                .arg(fileName)
                                .arg(xml.lineNumber())
                                .arg(xml.errorString()) };
        return result;
    }
    // Reached only when the file had no XML error.
    known.insert(added);
    return result;
}

}
