/*
 * Builds the rows of the designer's property panel for one template element, each a
 * PropertyDefinition that says how to read a value from an element and how to write an edit back
 * into the Fr3Document at a path, with its editor, limits, choices and an optional problem check.
 * PropertyTable::of sorts the element into report, page, band or object, walks the attributes of
 * its class table and lets addAttribute turn each attribute key into one or more rows. Lengths are
 * converted between template pixels and mm, set bits become check boxes, font heights become
 * points, and paper, orientation and margin rows keep the page's sizes consistent. Attributes with
 * no row of their own get a generic one in "more". The finished list is sorted by group and cached
 * under the class, the bar type and the designer texts' generation.
 */
#include "propertymodel_table.h"

#include "designertexts.h"
#include "expressioneditor.h"
#include "fr3class.h"
#include "report.h"
#include "units.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

using Editor = PropertyModel::Editor;
using G = PropertyGroup;
using Type = Fr3Attribute::Type;

// What an element is, as far as the panel cares.
enum class Kind { Object, Band, Page, Report };

// Sorts by which attributes the class table has, and the first test that holds wins: a script text
// marks the report, a paper width a page, a missing Left a band, and anything else is an object.
Kind kindOf(const Fr3Element &element)
{
    const Fr3Class &table = Fr3Class::of(element.name);
    if (table.find(u"ScriptText.Text"))
        return Kind::Report;
    if (table.find(u"PaperWidth"))
        return Kind::Page;
    if (!table.find(u"Left"))
        return Kind::Band;
    return Kind::Object;
}

bool isClass(const Fr3Element &element, QStringView className)
{
    return Fr3Element::sameName(element.name, className);
}

// Lengths are written as the template designer writes them, to five decimals of their unit.
double tidy(double value)
{
    // For example 12.3456789 becomes 1234567.89, which rounds to 1234568, giving 12.34568.
    return std::round(value * 1e5) / 1e5;
}

// Looks the attribute up in the element's class table. A name the class does not know reads as an
// invalid QVariant, so readNumber gives 0 for it.
QVariant readAttribute(const Report &report, const Fr3Element &element, QStringView name)
{
    const Fr3Attribute *a = Fr3Class::of(element.name).find(name);
    return a ? a->read(element, report.document.argbColours()) : QVariant();
}

double readNumber(const Report &report, const Fr3Element &element, QStringView name)
{
    return readAttribute(report, element, name).toDouble();
}

// Fills only the fields every row has. The builders below add read, write, limits, choices and
// checks on top of it.
PropertyDefinition definition(const QString &key, const QByteArray &label, G group, Editor editor)
{
    PropertyDefinition s;
    s.key = key;
    s.label = label;
    s.group = group;
    s.editor = editor;
    return s;
}

// A template attribute shown as it is, in the editor its type asks for.
PropertyDefinition plain(const Fr3Attribute &a, const QByteArray &label, G group, Editor editor)
{
    // The row reads and writes the attribute as stored. A write returns whatever setAttribute
    // reports, so a failed store shows as false.
    PropertyDefinition s = definition(a.key, label, group, editor);
    const QString name = a.name;
    // The class tables live as long as the program: read through the attribute itself.
    const Fr3Attribute *attribute = &a;
    s.read = [attribute](const Report &report, const Fr3Element &element) {
        // The document's ARGB setting matters only for colours, so every other type reads with it
        // off.
        const bool argb = attribute->type == Type::Colour && report.document.argbColours();
        return attribute->read(element, argb);
    };
    s.write = [name](Fr3Document &tree, const ElementPath &path, const QVariant &value) {
        return tree.setAttribute(path, name, value);
    };
    return s;
}

// A length the file keeps in template pixels, shown in mm.
PropertyDefinition pixels(
    const Fr3Attribute &a, const QByteArray &label, G group, double min, double max)
{
    // Reading converts the stored pixels to mm. Writing converts the edited mm back to pixels and
    // rounds them with tidy, so the file never gets a long binary fraction.
    PropertyDefinition s = definition(a.key, label, group, Editor::Length);
    s.minimum = min;
    s.maximum = max;
    s.suffix = "unit.mm";
    const QString name = a.name;
    const Fr3Attribute *attribute = &a;
    s.read = [attribute](const Report &, const Fr3Element &element) {
        return Units::pixelsToMm(attribute->read(element, false).toDouble());
    };
    s.write = [name](Fr3Document &tree, const ElementPath &path, const QVariant &mm) {
        return tree.setAttribute(path, name, tidy(Units::mmToPixels(mm.toDouble())));
    };
    return s;
}

// A length the file keeps in mm (the page's).
PropertyDefinition millimetres(
    const Fr3Attribute &a, const QByteArray &label, G group, double min, double max)
{
    // Keeps plain's reader, because the stored value already is in mm. Only the writer differs: it
    // rounds to five decimals.
    PropertyDefinition s = plain(a, label, group, Editor::Length);
    s.minimum = min;
    s.maximum = max;
    s.suffix = "unit.mm";
    const QString name = a.name;
    s.write = [name](Fr3Document &tree, const ElementPath &path, const QVariant &mm) {
        return tree.setAttribute(path, name, tidy(mm.toDouble()));
    };
    return s;
}

// A plain row with a numeric editor, a range and a count of decimals, which is 2 unless given.
PropertyDefinition number(const Fr3Attribute &a, const QByteArray &label, G group, double min,
    double max, int decimals = 2)
{
    PropertyDefinition s = plain(a, label, group, Editor::Number);
    s.minimum = min;
    s.maximum = max;
    s.decimals = decimals;
    return s;
}

PropertyDefinition integer(
    const Fr3Attribute &a, const QByteArray &label, G group, double min, double max)
{
    PropertyDefinition s = plain(a, label, group, Editor::Integer);
    s.minimum = min;
    s.maximum = max;
    return s;
}

// An enumeration by ordinal, its values named in Czech.
PropertyDefinition enumeration(const Fr3Attribute &a, const QByteArray &label, G group)
{
    // Choice i carries ordinal i, so the order of the attribute's names must match the stored
    // ordinals. Each label is looked up as "enum." followed by the name.
    PropertyDefinition s = plain(a, label, group, Editor::Choice);
    for (int i = 0; i < a.names.size(); ++i)
        s.choices.append(
            { designerText(QByteArray("enum." + a.names[i].toLatin1()).constData()), QVariant(i) });
    return s;
}

// One bit of a set (Font.Style, Frame.Typ) as a check box; the other bits stay as they are.
PropertyDefinition bit(
    const Fr3Attribute &a, const QString &key, const QByteArray &label, G group, int mask)
{
    // The key is given apart from the attribute, because several rows share one attribute:
    // frameLines gives four and Font.Style gives four.
    PropertyDefinition s = definition(key, label, group, Editor::Bool);
    const QString name = a.name;
    const Fr3Attribute *attribute = &a;
    s.read = [attribute, mask](const Report &, const Fr3Element &element) {
        // The box is ticked when any bit of the mask is set: stored 5 (bits 1 and 4) with mask 4
        // reads true, and with mask 2 it reads false.
        return QVariant((attribute->read(element, false).toInt() & mask) != 0);
    };
    s.write = [name, mask](Fr3Document &tree, const ElementPath &path, const QVariant &on) {
        // The current bits are read again from the document at write time, so a bit another row
        // changed meanwhile is kept. From 5, switching on mask 2 gives 7 and switching off mask 1
        // gives 4. The write fails when no element is at the path or its class lacks the
        // attribute.
        const Fr3Element *element = std::as_const(tree.root).at(path);
        const Fr3Attribute *stored = element ? Fr3Class::of(element->name).find(name) : nullptr;
        if (!stored)
            return false;
        const int bits = stored->read(*element, tree.argbColours()).toInt();
        return tree.setAttribute(path, name, on.toBool() ? bits | mask : bits & ~mask);
    };
    return s;
}

// The text a template keeps for a bar code's or text's data: a bound field wins over the text
// or expression, so writing one drops the binding, or the field would still be printed.
PropertyDefinition unbindingText(
    const Fr3Attribute &a, const QByteArray &label, G group, Editor editor)
{
    PropertyDefinition s = plain(a, label, group, editor);
    const QString name = a.name;
    const bool expression = editor == Editor::Expression;
    s.read = [name, expression](const Report &report, const Fr3Element &element) {
        // With no bound field, the stored text is shown. With one, the binding is shown in the
        // template's own syntax: data set Orders and field Total read as <Orders."Total"> for an
        // expression and as [Orders."Total"] for a text.
        const QString field = readAttribute(report, element, u"DataField").toString();
        if (field.isEmpty())
            return readAttribute(report, element, name);
        const QString dataSet = readAttribute(report, element, u"DataSetName").toString();
        return QVariant(expression ? QStringLiteral("<%1.\"%2\">").arg(dataSet, field)
                                   : QStringLiteral("[%1.\"%2\"]").arg(dataSet, field));
    };
    s.write
        = [name, expression](Fr3Document &tree, const ElementPath &path, const QVariant &value) {
              // The first replace turns CR LF into LF so that the second does not double them:
              // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
              QString text = value.toString();
              if (!expression) {
                  // Lines of a text end in CR LF in templates, whatever the editor gave.
                  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                  text.replace(u'\n', QLatin1String("\r\n"));
              }
              // The binding is cleared only after the text is stored. Because of the &&, a failed
              // text write leaves DataField as it was.
              return tree.setAttribute(path, name, text)
                  && tree.setAttribute(path, u"DataField", QString());
          };
    const ExpressionEditor::Mode mode
        = expression ? ExpressionEditor::Expression : ExpressionEditor::Text;
    s.problem = [mode](const Report &report, const ElementPath &path, const QVariant &value) {
        // A text that does not evaluate its brackets prints them as they are.
        const Fr3Element *element = report.document.root.at(path);
        // With no element at the path, or in expression mode, the value is always checked against
        // the report's variables.
        if (mode == ExpressionEditor::Text && element
            && !readAttribute(report, *element, u"AllowExpressions").toBool())
            return QString();
        return ExpressionEditor::check(value.toString(), mode, report.variables);
    };
    return s;
}

// A whole-point integer row that reads and writes the negative pixel height kept in Font.Height.
PropertyDefinition fontSize(const Fr3Attribute &height, G group)
{
    PropertyDefinition s
        = definition(QStringLiteral("fontSize"), "prop.fontSize", group, Editor::Integer);
    s.minimum = 1;
    s.maximum = 500;
    s.suffix = "unit.pt";
    const QString name = height.name;
    // Font.Height is the character height in pixels at 96 dpi, negative; sizes are whole points,
    // as the template designer has them (-13 px is 10 pt).
    const Fr3Attribute *attribute = &height;
    s.read = [attribute](const Report &, const Fr3Element &element) {
        // From -13: 13 × 72 / 96 is 9.75, which rounds to 10 pt.
        return QVariant(int(std::lround(std::abs(attribute->read(element, false).toDouble())
            * Units::pointsPerInch / Units::pixelsPerInch)));
    };
    s.write = [name](Fr3Document &tree, const ElementPath &path, const QVariant &points) {
        // Back again: 10 × 96 / 72 is 13.33, which rounds to 13 and is stored as -13, so a size
        // read and written unchanged keeps the same height.
        return tree.setAttribute(path, name,
            -double(std::lround(points.toDouble() * Units::pixelsPerInch / Units::pointsPerInch)));
    };
    return s;
}

// Fill: old files write Color, newer Fill.BackColor, and the latter wins when both are there;
// a change goes where the element keeps its fill.
PropertyDefinition fill(G group)
{
    PropertyDefinition s = definition(QStringLiteral("fill"), "prop.fill", group, Editor::Colour);
    s.transparent = true;
    // Read and write both use this test, so an edit lands in the same attribute its shown value
    // came from.
    auto attributeOf = [](const Fr3Element &element) {
        return element.has(u"Fill.BackColor") ? QStringLiteral("Fill.BackColor")
                                              : QStringLiteral("Color");
    };
    s.read = [attributeOf](const Report &report, const Fr3Element &element) {
        return readAttribute(report, element, attributeOf(element));
    };
    s.write = [attributeOf](Fr3Document &tree, const ElementPath &path, const QVariant &colour) {
        const Fr3Element *element = std::as_const(tree.root).at(path);
        return element && tree.setAttribute(path, attributeOf(*element), colour);
    };
    return s;
}

PropertyDefinition rotation(const Fr3Attribute &a, G group)
{
    PropertyDefinition s = plain(a, "prop.rotation", group, Editor::Choice);
    // The four fixed angles are stored as doubles.
    for (int degrees : { 0, 90, 180, 270 })
        s.choices.append({ designerText("unit.degrees").arg(degrees), QVariant(double(degrees)) });
    // An angle not in the list is shown through the degrees text, formatted in the Czech locale,
    // so 45.5 appears as "45,5".
    s.displayOther = [](const QVariant &value) {
        return designerText("unit.degrees").arg(QLocale(QLocale::Czech).toString(value.toDouble()));
    };
    return s;
}

bool sameFormat(const PropertyModel::FormatPreset &preset, int kind, const QString &formatStr,
    const QString &decimal)
{
    // An empty separator means the program's own, which is the decimal comma.
    const auto separator = [](const QString &s) { return s.isEmpty() ? QStringLiteral(",") : s; };
    // Kind and format string must both match. The separator is compared only for kind 1, with an
    // empty one taken as a comma, so a preset with "" matches a file with ",".
    return preset.kind == kind && preset.formatStr == formatStr
        && (kind != 1 || separator(preset.decimalSeparator) == separator(decimal));
}

PropertyDefinition displayFormat()
{
    PropertyDefinition s = definition(
        QStringLiteral("displayFormat"), "prop.displayFormat", G::Format, Editor::Choice);
    // Each preset becomes a choice that carries its id, not the stored kind.
    for (const auto &preset : PropertyModel::formatPresets())
        s.choices.append({ designerText(preset.label), preset.id });
    // A format of the template's own shows as itself.
    s.read = [](const Report &report, const Fr3Element &element) {
        // The three stored attributes are matched against each preset in turn, and the first match
        // gives its id. With no match the raw FormatStr is returned, and displayOther shows it in
        // the "format.custom" text.
        const int kind = readAttribute(report, element, u"DisplayFormat.Kind").toInt();
        const QString formatStr
            = readAttribute(report, element, u"DisplayFormat.FormatStr").toString();
        const QString decimal
            = readAttribute(report, element, u"DisplayFormat.DecimalSeparator").toString();
        for (const auto &preset : PropertyModel::formatPresets())
            if (sameFormat(preset, kind, formatStr, decimal))
                return QVariant(preset.id);
        return QVariant(formatStr);
    };
    s.write = [](Fr3Document &tree, const ElementPath &path, const QVariant &id) {
        // The preset id decides which format attributes are stored. That work is left to
        // PropertyModel::applyFormatPreset.
        return PropertyModel::applyFormatPreset(tree, path, id.toString());
    };
    s.displayOther
        = [](const QVariant &value) { return designerText("format.custom").arg(value.toString()); };
    return s;
}

// The width of one module (the narrowest bar, or a 2-D code's square) in mm. At Zoom 1 a 1-D
// module is one template pixel, a 2-D one PixelSize pixels.
PropertyDefinition moduleWidth(bool twoD)
{
    PropertyDefinition s
        = definition(QStringLiteral("moduleWidth"), "prop.moduleWidth", G::Barcode, Editor::Length);
    s.minimum = 0.05;
    s.maximum = 20;
    s.decimals = 3;
    s.suffix = "unit.mm";
    // For example, a 2-D code with PixelSize 4 and Zoom 0.5 has a module of 2 pixels, shown in mm.
    // A 1-D code uses a pixel size of 1, so the module width is Zoom alone.
    s.read = [twoD](const Report &report, const Fr3Element &element) {
        const double pixelSize
            = twoD ? readNumber(report, element, u"BarProperties.PixelSize") : 1.0;
        return QVariant(Units::pixelsToMm(readNumber(report, element, u"Zoom") * pixelSize));
    };
    // Writing divides the module's pixels by the pixel size to get Zoom. It refuses when there is
    // no element, or when a 2-D class lacks PixelSize or holds a value of 0 or less, so no
    // division by zero happens.
    s.write = [twoD](Fr3Document &tree, const ElementPath &path, const QVariant &mm) {
        const Fr3Element *element = std::as_const(tree.root).at(path);
        if (!element)
            return false;
        double pixelSize = 1;
        if (twoD) {
            const Fr3Attribute *a = Fr3Class::of(element->name).find(u"BarProperties.PixelSize");
            pixelSize = a ? a->read(*element, false).toDouble() : 0;
        }
        if (pixelSize <= 0)
            return false;
        return tree.setAttribute(path, u"Zoom", tidy(Units::mmToPixels(mm.toDouble()) / pixelSize));
    };
    return s;
}

// The types whose data carry a check digit that may be computed or given.
bool hasCheckDigit(const QString &barType)
{
    // Bar types are compared without regard to case, so "BCCODEEAN13" counts as well.
    static const QStringList types
        = { "bcCodeEAN13", "bcCodeEAN8", "bcCodeUPC_A", "bcCodeUPC_E0", "bcCodeUPC_E1" };
    return types.contains(barType, Qt::CaseInsensitive);
}

// CalcCheckSum is what other programs read for "compute the check digit" (True) or "the data
// hold it" (False); without it the digit is computed when the data are one digit short.
PropertyDefinition checkDigit()
{
    // Choice 0 (automatic) means the attribute is absent, 1 means it is stored as True, and 2
    // means it is stored as False.
    PropertyDefinition s
        = definition(QStringLiteral("checkDigit"), "prop.checkDigit", G::Barcode, Editor::Choice);
    s.choices = { { designerText("checkDigit.auto"), 0 }, { designerText("checkDigit.compute"), 1 },
        { designerText("checkDigit.given"), 2 } };
    static const QString name = QStringLiteral("CalcCheckSum");
    s.read = [](const Report &, const Fr3Element &element) {
        if (!element.has(name))
            return QVariant(0);
        // Any stored value other than a case-blind "true" reads as 2, the data holding the digit.
        return QVariant(element.value(name).compare(u"true", Qt::CaseInsensitive) == 0 ? 1 : 2);
    };
    s.write = [](Fr3Document &tree, const ElementPath &path, const QVariant &choice) {
        // This edits the element directly rather than through setAttribute, because choice 0 must
        // remove the attribute. Any nonzero choice other than 1 stores False, and the write
        // reports success once the element exists.
        Fr3Element *element = tree.root.at(path);
        if (!element)
            return false;
        if (choice.toInt() == 0)
            element->remove(name);
        else
            element->set(
                name, choice.toInt() == 1 ? QStringLiteral("True") : QStringLiteral("False"));
        return true;
    };
    return s;
}

// Gives an empty string for a class with no BarType, which hasCheckDigit then rejects.
QString barTypeOf(const Fr3Element &element)
{
    const Fr3Attribute *a = Fr3Class::of(element.name).find(u"BarType");
    return a ? a->text(element) : QString();
}

PropertyDefinition barType(const Fr3Attribute &a)
{
    // Choices carry the type name as their value, not an ordinal, and each label is looked up as
    // "barType." followed by that name.
    PropertyDefinition s = definition(a.key, "prop.barType", G::Barcode, Editor::Choice);
    // By name, so a type this table does not list still shows as what the file says.
    for (const QString &name : a.names)
        s.choices.append(
            { designerText(QByteArray("barType." + name.toLatin1()).constData()), name });
    s.read = [a](const Report &, const Fr3Element &element) { return QVariant(a.text(element)); };
    s.write = [name = a.name](Fr3Document &tree, const ElementPath &path, const QVariant &value) {
        return tree.setAttribute(path, name, value.toString());
    };
    // A type from the file that has no choice is shown by its raw name.
    s.displayOther = [](const QVariant &value) { return value.toString(); };
    return s;
}

PropertyDefinition componentName(const Fr3Attribute &a)
{
    // Marked singleOnly, because one name cannot go to several elements.
    PropertyDefinition s = plain(a, "prop.name", G::More, Editor::Text);
    s.singleOnly = true;
    // Names are identifiers of the template's script.
    s.pattern = QStringLiteral("[A-Za-z_][A-Za-z0-9_]*");
    // The pattern is anchored, so the whole name must fit: "_a2" passes, while "2a" and "a b"
    // fail.
    s.problem = [pattern = s.pattern](
                    const Report &report, const ElementPath &path, const QVariant &value) {
        const QRegularExpression identifier(QRegularExpression::anchoredPattern(pattern));
        const QString name = value.toString();
        if (!identifier.match(name).hasMatch())
            return designerText("properties.badName");
        // A name already held by an element at another path is refused. The element's own name is
        // found at its own path and so still passes.
        const auto existing = report.document.root.findPath(name);
        if (existing && *existing != path)
            return designerText("properties.nameTaken").arg(name);
        return QString();
    };
    return s;
}

// Paper sizes by the template's paper code, portrait.
struct Paper
{
    // The template's PaperSize code for this paper.
    int code;
    const char *label;
    // Width and height in mm, portrait, so width never exceeds height.
    double width, height;
};
// The order here is the order of the paper choices. paper and paperSide both match against these
// entries.
constexpr Paper papers[] = {
    { 9, "paper.a4", 210, 297 },
    { 11, "paper.a5", 148, 210 },
    { 70, "paper.a6", 105, 148 },
    { 8, "paper.a3", 297, 420 },
    { 1, "paper.letter", 215.9, 279.4 },
    { 5, "paper.legal", 215.9, 355.6 },
};
// The code stored for any size that does not match a listed paper, and the value shown for any
// unknown code.
constexpr int customPaper = 256;

// A linear search that returns null for codes not in the table, customPaper among them.
const Paper *paperOf(int code)
{
    for (const Paper &p : papers)
        if (p.code == code)
            return &p;
    return nullptr;
}

struct PageBox
{
    // The page's paper sides and margins in mm, as stored.
    double width, height, left, right, top, bottom;
    // True only when Orientation reads as ordinal 1.
    bool landscape;
};

PageBox pageBox(const Report &report, const Fr3Element &page)
{
    return { readNumber(report, page, u"PaperWidth"), readNumber(report, page, u"PaperHeight"),
        readNumber(report, page, u"LeftMargin"), readNumber(report, page, u"RightMargin"),
        readNumber(report, page, u"TopMargin"), readNumber(report, page, u"BottomMargin"),
        readAttribute(report, page, u"Orientation").toInt() == 1 };
}

// Paper that leaves no room between the margins prints nothing: refused.
QString marginsProblem(double width, double height, const PageBox &box)
{
    // For example, on a 210 mm wide page margins of 100 and 110 leave 0 mm and are refused, while
    // 100 and 109 leave 1 mm and pass.
    if (box.left + box.right >= width || box.top + box.bottom >= height)
        return designerText("properties.marginsTooWide");
    return {};
}

PropertyDefinition paper()
{
    PropertyDefinition s
        = definition(QStringLiteral("paper"), "prop.paper", G::Paper, Editor::Choice);
    for (const Paper &p : papers)
        s.choices.append({ designerText(p.label), p.code });
    s.choices.append({ designerText("paper.custom"), customPaper });
    // A code not in the table, and a missing PaperSize, which reads as 0, both show as custom
    // paper.
    s.read = [](const Report &report, const Fr3Element &page) {
        const int code = readAttribute(report, page, u"PaperSize").toInt();
        return QVariant(paperOf(code) ? code : customPaper);
    };
    // Checks the current margins against the new paper's sides, swapped when the page lies
    // landscape: A5 landscape is 210 wide and 148 high. Custom paper, or no page at the path,
    // gives no problem.
    s.problem = [](const Report &report, const ElementPath &path, const QVariant &code) {
        const Paper *p = paperOf(code.toInt());
        const Fr3Element *page = report.document.root.at(path);
        if (!p || !page)
            return QString();
        const PageBox box = pageBox(report, *page);
        return box.landscape ? marginsProblem(p->height, p->width, box)
                             : marginsProblem(p->width, p->height, box);
    };
    s.write = [](Fr3Document &tree, const ElementPath &path, const QVariant &code) {
        // PaperSize is stored first, so choosing custom paper still records the code, while the
        // sides stay as they are.
        if (!tree.setAttribute(path, u"PaperSize", code.toInt()))
            return false;
        const Paper *p = paperOf(code.toInt());
        if (!p)
            return true; // a paper of its own keeps its size
        const Fr3Element *page = std::as_const(tree.root).at(path);
        const bool landscape = page->value(u"Orientation") == u"poLandscape";
        // A known paper's sides follow the orientation, so A4 landscape is stored as 297 × 210.
        return tree.setAttribute(path, u"PaperWidth", landscape ? p->height : p->width)
            && tree.setAttribute(path, u"PaperHeight", landscape ? p->width : p->height);
    };
    return s;
}

// The paper's width or height: a size of its own makes the paper custom unless it is a known
// paper's.
PropertyDefinition paperSide(const Fr3Attribute &a, bool width)
{
    PropertyDefinition s
        = millimetres(a, width ? "prop.paperWidth" : "prop.paperHeight", G::Paper, 5, 5000);
    // The smallest side is the two margins across it plus 1 mm: margins of 10 and 15 allow a width
    // of 26 mm or more.
    s.limits = [width](const Report &report, const Fr3Element &page) {
        const PageBox box = pageBox(report, page);
        return QPair<double, double>(
            (width ? box.left + box.right : box.top + box.bottom) + 1, 5000);
    };
    const QString name = a.name;
    s.write = [name](Fr3Document &tree, const ElementPath &path, const QVariant &mm) {
        // After the edited side is stored, both sides are read back to decide PaperSize.
        if (!tree.setAttribute(path, name, tidy(mm.toDouble())))
            return false;
        const Fr3Element *page = std::as_const(tree.root).at(path);
        const Fr3Class &table = Fr3Class::of(page->name);
        const double w = table.find(u"PaperWidth")->read(*page, false).toDouble();
        const double h = table.find(u"PaperHeight")->read(*page, false).toDouble();
        int code = customPaper;
        // A match counts either way round, so 297 × 210 is still A4 (code 9). qFuzzyCompare
        // tolerates the fraction tidy leaves, and a size matching no paper keeps customPaper
        // (256).
        for (const Paper &p : papers)
            if ((qFuzzyCompare(p.width, w) && qFuzzyCompare(p.height, h))
                || (qFuzzyCompare(p.width, h) && qFuzzyCompare(p.height, w)))
                code = p.code;
        return tree.setAttribute(path, u"PaperSize", code);
    };
    return s;
}

PropertyDefinition margin(
    const Fr3Attribute &a, const QByteArray &label, bool horizontal, bool first)
{
    PropertyDefinition s = millimetres(a, label, G::Margins, 0, 1000);
    // A margin may grow until 1 mm is left beside the opposite margin: on a 210 mm width with a
    // right margin of 10, the left one goes up to 199. The upper limit never drops below 0.
    s.limits = [horizontal, first](const Report &report, const Fr3Element &page) {
        const PageBox box = pageBox(report, page);
        const double room = horizontal ? box.width - (first ? box.right : box.left)
                                       : box.height - (first ? box.bottom : box.top);
        return QPair<double, double>(0, std::max(0.0, room - 1));
    };
    return s;
}

// Turning the page swaps its sides when they do not fit the new orientation.
PropertyDefinition orientation(const Fr3Attribute &a)
{
    PropertyDefinition s = enumeration(a, "prop.orientation", G::Paper);
    // The new orientation is stored first. Then the stored sides are compared with it.
    s.write = [](Fr3Document &tree, const ElementPath &path, const QVariant &value) {
        if (!tree.setAttribute(path, u"Orientation", value))
            return false;
        const Fr3Element *page = std::as_const(tree.root).at(path);
        const Fr3Class &table = Fr3Class::of(page->name);
        const double w = table.find(u"PaperWidth")->read(*page, false).toDouble();
        const double h = table.find(u"PaperHeight")->read(*page, false).toDouble();
        const bool landscape = value.toInt() == 1;
        // Sides that already lie the new way, or a square paper, are kept. A4 stored as 210 × 297
        // and turned to landscape (1) has w > h false, which differs from landscape true, so the
        // sides are swapped to 297 × 210.
        if (landscape == (w > h) || w == h)
            return true;
        return tree.setAttribute(path, u"PaperWidth", h)
            && tree.setAttribute(path, u"PaperHeight", w);
    };
    return s;
}

// Columns of 0 mean one column.
PropertyDefinition columns(const Fr3Attribute &a, G group, double max)
{
    // The editor starts at 1.
    PropertyDefinition s = integer(a, "prop.columns", group, 1, max);
    // A stored 0 or a negative count reads as 1. A write stores the edited value through plain.
    s.read = [name = a.name](const Report &report, const Fr3Element &element) {
        return QVariant(std::max(1, readAttribute(report, element, name).toInt()));
    };
    return s;
}

// An attribute a shop rarely needs, in "more", edited as its type asks.
PropertyDefinition generic(const Fr3Attribute &a)
{
    // The label key is "prop." followed by the attribute key, for example "prop.tag" for key tag.
    const QByteArray label = "prop." + a.key.toLatin1();
    switch (a.type) {
    case Type::Pixels:
        return pixels(a, label, G::More, -10000, 10000);
    case Type::Millimetres:
        return millimetres(a, label, G::More, 0, 5000);
    case Type::Number:
        return number(a, label, G::More, -1e6, 1e6, 3);
    case Type::Integer:
        return integer(a, label, G::More, -1e6, 1e6);
    case Type::BitSet:
        // The largest value sets every named bit: three names give 0 to 7.
        return integer(a, label, G::More, 0, (1 << a.names.size()) - 1);
    case Type::Bool:
        return plain(a, label, G::More, Editor::Bool);
    case Type::Enum:
        return enumeration(a, label, G::More);
    case Type::Colour:
        return plain(a, label, G::More, Editor::Colour);
    // Both text types fall out of the switch to the text row below, as does any type not listed.
    case Type::Text:
    case Type::Utf16Text:
        break;
    }
    return plain(a, label, G::More, Editor::Text);
}

// A shop's property of a template attribute, or the generic row in "more".
void addAttribute(
    QList<PropertyDefinition> &out, const Fr3Element &element, Kind kind, const Fr3Attribute &a)
{
    // Picks the rows by attribute key. Most keys give one row, but frameLines and fontStyle give
    // four each, formatKind gives two, paperWidth gives two and fillColor gives none. A key
    // matching no branch, such as text on a class that is neither a memo nor a bar code, falls to
    // generic.
    const QString &k = a.key;
    const bool object = kind == Kind::Object;
    // Classes are recognised by their attributes: a WordWrap marks a text object and a BarType a
    // bar code.
    const bool memo = object && Fr3Class::of(element.name).find(u"WordWrap");
    const bool barcode = object && Fr3Class::of(element.name).find(u"BarType");
    const bool twoD = barcode && isClass(element, u"TfrxBarcode2DView");
    const bool line = object && isClass(element, u"TfrxLineView");
    const bool page = kind == Kind::Page;
    // Fonts, frames and fills of bands and pages are rare: "more".
    const G fontGroup = object ? G::Font : G::More;
    const G frameGroup = object ? G::Frame : G::More;
    // Every other object's width and height must be at least 0.
    const double sizeMin = line ? -2000 : 0; // lines run left or up with a negative size

    if (k == u"name") {
        out.append(componentName(a));
    } else if (k == u"left" || k == u"top") {
        // A band's Left also lands here with the label "prop.top".
        if (kind == Kind::Band) // a band's Top only orders bands of one kind
            out.append(pixels(a, "prop.top", G::More, -10000, 10000));
        else
            out.append(
                pixels(a, k == u"left" ? "prop.left" : "prop.top", G::Position, -2000, 2000));
    } else if (k == u"width" || k == u"height") {
        const QByteArray label = k == u"width" ? "prop.width" : "prop.height";
        // A band's height belongs with the band rows, and its width goes to "more".
        if (kind == Kind::Band)
            out.append(pixels(a, label, k == u"height" ? G::Band : G::More, 0, 2000));
        else
            out.append(pixels(a, label, G::Position, sizeMin, 2000));
    } else if (k == u"frameLines") {
        // The masks 1, 2, 4 and 8 are the left, right, top and bottom lines of the one frameLines
        // value.
        out.append(bit(a, QStringLiteral("frameLeft"), "prop.frameLeft", frameGroup, 1));
        out.append(bit(a, QStringLiteral("frameRight"), "prop.frameRight", frameGroup, 2));
        out.append(bit(a, QStringLiteral("frameTop"), "prop.frameTop", frameGroup, 4));
        out.append(bit(a, QStringLiteral("frameBottom"), "prop.frameBottom", frameGroup, 8));
    } else if (k == u"frameWidth") {
        out.append(pixels(a, "prop.frameWidth", frameGroup, 0, 10));
    } else if (k == u"frameColor") {
        out.append(plain(a, "prop.frameColor", frameGroup, Editor::Colour));
    } else if (k == u"frameStyle") {
        out.append(enumeration(a, "prop.frameStyle", frameGroup));
    } else if (k == u"color") {
        out.append(fill(object ? G::Fill : G::More));
    } else if (k == u"fillColor") {
        // shown with Color as one fill
    } else if (k == u"fontName") {
        out.append(plain(a, "prop.fontName", fontGroup, Editor::FontFamily));
    } else if (k == u"fontHeight") {
        out.append(fontSize(a, fontGroup));
    } else if (k == u"fontStyle") {
        out.append(bit(a, QStringLiteral("bold"), "prop.bold", fontGroup, 1));
        out.append(bit(a, QStringLiteral("italic"), "prop.italic", fontGroup, 2));
        out.append(bit(a, QStringLiteral("underline"), "prop.underline", fontGroup, 4));
        // Strike-out is always in "more", even on objects.
        out.append(bit(a, QStringLiteral("strikeOut"), "prop.strikeOut", G::More, 8));
    } else if (k == u"fontColor") {
        out.append(plain(a, "prop.fontColor", fontGroup, Editor::Colour));
    } else if (k == u"text" && memo) {
        out.append(unbindingText(a, "prop.text", G::Content, Editor::TextWithExpressions));
    } else if (k == u"text" && barcode) {
        out.append(plain(a, "prop.sampleText", G::More, Editor::Text));
    } else if (k == u"expression") {
        out.append(unbindingText(a, "prop.expression", G::Barcode, Editor::Expression));
    } else if ((k == u"hAlign" || k == u"vAlign") && memo) {
        out.append(enumeration(a, k == u"hAlign" ? "prop.hAlign" : "prop.vAlign", G::Layout));
    } else if (k == u"rotation") {
        out.append(rotation(a, barcode ? G::Barcode : G::Layout));
    } else if (k == u"wordWrap" || k == u"shrinkToFit") {
        out.append(plain(a, "prop." + k.toLatin1(), G::Layout, Editor::Bool));
    } else if (k == u"stretchMode") {
        out.append(enumeration(a, "prop.stretchMode", G::Layout));
    } else if (k == u"bandStretched") {
        out.append(plain(a, "prop.bandStretched", G::Band, Editor::Bool));
    } else if (k == u"formatKind") {
        out.append(displayFormat());
        out.append(enumeration(a, "prop.formatKind", G::More));
    } else if (k == u"gapX" || k == u"gapY" || k == u"lineSpacing" || k == u"charSpacing") {
        out.append(pixels(a, "prop." + k.toLatin1(), G::More, -100, 100));
    } else if (k == u"barType") {
        out.append(barType(a));
    } else if (k == u"zoom") {
        out.append(moduleWidth(twoD));
    } else if (k == u"autoSize" || k == u"barColor" || k == u"showText") {
        out.append(plain(a, "prop." + k.toLatin1(), G::Barcode,
            k == u"barColor" ? Editor::Colour : Editor::Bool));
        // The check digit row comes right after showText, and only for a 1-D bar code of a listed
        // type. The type is part of the cache signature, so a change of type builds a new table.
        if (k == u"showText" && !twoD && hasCheckDigit(barTypeOf(element)))
            out.append(checkDigit());
    } else if (k == u"hexText") {
        out.append(plain(a, "prop.hexText", G::Barcode, Editor::Text));
    } else if (k == u"pixelSize") {
        out.append(number(a, "prop.pixelSize", G::More, 1, 100, 2));
    } else if (k == u"quietZone") {
        out.append(integer(a, "prop.quietZone", G::More, 0, 100));
    } else if (k == u"stretched" || k == u"keepAspectRatio" || k == u"center") {
        out.append(plain(a, "prop." + k.toLatin1(), G::Picture, Editor::Bool));
    } else if (k == u"diagonal") {
        out.append(plain(a, "prop.diagonal", G::Shape, Editor::Bool));
    } else if (k == u"shape") {
        out.append(enumeration(a, "prop.shape", G::Shape));
    } else if (k == u"curve") {
        out.append(number(a, "prop.curve", G::Shape, 0, 50, 1));
    } else if (k == u"beginColor" || k == u"endColor") {
        out.append(plain(a, k == u"beginColor" ? "prop.beginColor" : "prop.endColor", G::Gradient,
            Editor::Colour));
    } else if (k == u"gradientStyle") {
        out.append(enumeration(a, "prop.gradientStyle", G::Gradient));
    } else if (k == u"visible" && kind == Kind::Band) {
        out.append(plain(a, "prop.visible", G::Band, Editor::Bool));
    } else if (k == u"startNewPage") {
        out.append(plain(a, "prop.startNewPage", G::Band, Editor::Bool));
    } else if (k == u"columns") {
        out.append(columns(a, G::Columns, page ? 20 : 100));
    } else if (k == u"columnWidth") {
        // A page keeps its column width in mm, and bands keep theirs in pixels.
        if (page)
            out.append(millimetres(a, "prop.columnWidth", G::Columns, 0, 5000));
        else
            out.append(pixels(a, "prop.columnWidth", G::Columns, 0, 2000));
    } else if (k == u"columnGap") {
        out.append(pixels(a, "prop.columnGap", G::Columns, 0, 500));
    } else if (k == u"rowCount") {
        out.append(integer(a, "prop.rowCount", G::More, 0, 100000));
    } else if (k == u"filter") {
        // The filter is checked as an expression against the report's variables, whatever element
        // it belongs to.
        PropertyDefinition s = plain(a, "prop.filter", G::More, Editor::Expression);
        s.problem = [](const Report &report, const ElementPath &, const QVariant &value) {
            return ExpressionEditor::check(
                value.toString(), ExpressionEditor::Expression, report.variables);
        };
        out.append(s);
    } else if (k == u"paperWidth" || k == u"paperHeight") {
        // The paper choice comes just before the width, so both keep the order of the page's class
        // table within their group.
        if (k == u"paperWidth")
            out.append(paper());
        out.append(paperSide(a, k == u"paperWidth"));
    } else if (k == u"paperSize") {
        out.append(integer(a, "prop.paperSize", G::More, 1, 1000));
    } else if (k == u"orientation") {
        out.append(orientation(a));
    } else if (k == u"leftMargin" || k == u"rightMargin") {
        out.append(margin(a, k == u"leftMargin" ? "prop.leftMargin" : "prop.rightMargin", true,
            k == u"leftMargin"));
    } else if (k == u"topMargin" || k == u"bottomMargin") {
        out.append(margin(a, k == u"topMargin" ? "prop.topMargin" : "prop.bottomMargin", false,
            k == u"topMargin"));
    } else {
        out.append(generic(a));
    }
}

} // namespace

// Gives the shared, read-only rows for an element, built on first use and then reused for every
// element with the same signature. The cache is static and entries stay for the rest of the
// program.
std::shared_ptr<const QList<PropertyDefinition>> PropertyTable::of(const Fr3Element &element)
{
    // What the table depends on: the class, a bar code's type (its check digit), and the texts.
    QString signature = element.name.toLower();
    // For example, "tfrxbarcodeview|bccodeean13|" followed by the generation. A class without
    // BarType adds no bar type part, because its rows do not depend on one.
    if (Fr3Class::of(element.name).find(u"BarType"))
        signature += u'|' + barTypeOf(element).toLower();
    // Labels and choices are fixed when the rows are built, so a new text generation must miss the
    // old entries.
    signature += u'|' + QString::number(DesignerTexts::generation());
    static QHash<QString, std::shared_ptr<const QList<PropertyDefinition>>> cache;
    if (const auto cached = cache.constFind(signature); cached != cache.constEnd())
        return *cached;

    QList<PropertyDefinition> out;
    const Kind kind = kindOf(element);
    // The report itself gets an empty list, which is cached like any other.
    if (kind != Kind::Report) {
        for (const Fr3Attribute &a : Fr3Class::of(element.name).attributes())
            addAttribute(out, element, kind, a);
        // Stable: within a group the table's order.
        std::stable_sort(
            out.begin(), out.end(), [](const PropertyDefinition &a, const PropertyDefinition &b) {
                // Rows are ordered by the group's value in PropertyGroup, so that order decides
                // which group the panel shows first.
                return a.group < b.group;
            });
    }
    auto table = std::make_shared<const QList<PropertyDefinition>>(std::move(out));
    cache.insert(signature, table);
    return table;
}

const char *PropertyTable::groupTitle(PropertyGroup group)
{
    // Each group maps to its text key. More, and any value the switch does not list, give
    // "group.more".
    switch (group) {
    case G::Content:
        return "group.content";
    case G::Position:
        return "group.position";
    case G::Font:
        return "group.font";
    case G::Layout:
        return "group.layout";
    case G::Format:
        return "group.format";
    case G::Frame:
        return "group.frame";
    case G::Fill:
        return "group.fill";
    case G::Barcode:
        return "group.barcode";
    case G::Picture:
        return "group.picture";
    case G::Shape:
        return "group.shape";
    case G::Gradient:
        return "group.gradient";
    case G::Paper:
        return "group.paper";
    case G::Margins:
        return "group.margins";
    case G::Columns:
        return "group.columns";
    case G::Band:
        return "group.band";
    case G::More:
        break;
    }
    return "group.more";
}
