/*
 * Moves objects between templates through the clipboard as a small .fr3 document. copyObjects
 * takes the named objects' elements whole and puts them under a report element that carries the
 * marker attribute (and the FMX flag when the source writes ARGB colours), serialized with the
 * source's line endings. toMimeData and fragmentFrom wrap and unwrap those bytes. pasteObjects
 * parses the fragment, keeps only object elements, renames any that clash with the target's names,
 * rewrites numbers and colours into the target's style, appends each to the container and then
 * shifts it by the offset.
 */
#include "clipboardedits.h"

#include "componentnames.h"
#include "components.h"
#include "fieldedits.h"
#include "fr3class.h"
#include "fr3values.h"
#include "templateerror.h"

#include <QMimeData>

namespace TemplateEdits {

namespace {

// The mark on a fragment's root element.
const QString marker = QStringLiteral("LemmikClipboard");

// Rewrites the numbers and colours of element in the style of the template it goes into.
void adoptStyle(Fr3Element &element, bool argbFrom, const Fr3Document &into)
{
    const bool argbTo = into.argbColours();
    // The separator the target does not use; a number holding it came from a template of the other
    // style.
    const QChar foreign = into.decimalComma ? u'.' : u',';
    const Fr3Class &table = Fr3Class::of(element.name);
    for (auto &a : element.attributes) {
        const Fr3Attribute *attribute = table.find(a.first);
        // Attributes the class table does not know are kept exactly as the fragment spells them.
        if (!attribute)
            continue;
        bool ok = true;
        switch (attribute->type) {
        case Fr3Attribute::Pixels:
        case Fr3Attribute::Millimetres:
        case Fr3Attribute::Number:
            // Only numbers with the foreign separator are rewritten, so "12" passes unchanged
            // while "12.5" becomes "12,5" in a decimal-comma template; when parsing or formatting
            // fails (ok false), the old text stays.
            if (a.second.contains(foreign)) {
                const QString text = attribute->format(
                    attribute->parse(a.second, argbFrom), into.decimalComma, argbTo, &ok);
                if (ok)
                    a.second = text;
            }
            break;
        case Fr3Attribute::Colour:
            // Colours are only parsed and written again when the fragment's colour style and the
            // target's differ.
            if (argbFrom != argbTo) {
                const QString text = attribute->format(
                    attribute->parse(a.second, argbFrom), into.decimalComma, argbTo, &ok);
                if (ok)
                    a.second = text;
            }
            break;
        default:
            break;
        }
    }
}

// True when any attribute names the label list, either as a prefix followed by a dot (compared
// without case) or as the whole value.
bool showsListFields(const Fr3Element &element)
{
    const QString list = listDataSet();
    for (const auto &a : element.attributes)
        if (a.second.contains(list + u'.', Qt::CaseInsensitive)
            || Fr3Element::sameName(a.second, list))
            return true;
    return false;
}

} // namespace

QString clipboardMimeType()
{
    return QStringLiteral("application/x-lemmik-fr3-objects");
}

QByteArray copyObjects(const Fr3Document &document, const QStringList &names)
{
    // findObjects drops pages and bands among the names, so only objects are copied.
    const QList<Component> objects = findObjects(document.root, names);
    if (objects.isEmpty())
        return {};
    Fr3Document fragment;
    fragment.declaration = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>)");
    fragment.crlf = document.crlf;
    fragment.root.name = QStringLiteral("TfrxReport");
    fragment.root.attributes = { { marker, QStringLiteral("1") } };
    if (document.argbColours())
        fragment.root.set(QStringLiteral("ReportOptions.IsFMXReport"), QStringLiteral("True"));
    // Each element is copied with its children, in the order findObjects returns.
    for (const Component &c : objects)
        fragment.root.children.append(*document.root.at(c.path));
    return fragment.serialize();
}

QMimeData *toMimeData(const QByteArray &fragment)
{
    // The same bytes go in under the program's own type and as plain text, so the fragment can be
    // pasted back from plain text as well.
    auto *data = new QMimeData;
    data->setData(clipboardMimeType(), fragment);
    data->setText(QString::fromUtf8(fragment));
    return data;
}

QByteArray fragmentFrom(const QMimeData &data)
{
    // The program's own type is preferred. Plain text from any source is accepted here, and
    // pasteObjects refuses it unless it carries the marker.
    if (data.hasFormat(clipboardMimeType()))
        return data.data(clipboardMimeType());
    return data.hasText() ? data.text().toUtf8() : QByteArray();
}

bool pasteObjects(Fr3Document &document, const QString &container, const QByteArray &fragment,
    const QPointF &offset, QStringList *names)
{
    const std::optional<Component> target = findContainer(document.root, container);
    // findContainer yields only a band or page, so an object name or an unknown name refuses the
    // paste.
    if (!target || fragment.isEmpty())
        return false;
    Fr3Document pasted;
    try {
        // Text that is not an .fr3 document throws a TemplateError, and the paste is refused
        // without a change.
        pasted = Fr3Document::parse(fragment, QString());
    } catch (const TemplateError &) {
        return false;
    }
    // A missing marker reads as false.
    if (!Fr3Values::toBool(pasted.root.value(marker), false))
        return false;
    // A fragment holds objects only; bands, pages and lists of another report are not taken.
    QList<Fr3Element> objects = pasted.root.children;
    objects.removeIf([](const Fr3Element &e) {
        // Bands, pages (class names ending in "Page") and elements outside the Tfrx classes, such
        // as data set items, are dropped.
        return !e.name.startsWith(u"Tfrx") || isBandClass(e.name) || e.name.endsWith(u"Page");
    });
    if (objects.isEmpty())
        return false;
    // The template must stay small enough to be read again.
    if (fragment.size() > 1024 * 1024
        && document.serialize().size() + fragment.size() > Fr3Document::maxFileSize)
        return false;

    // used grows as each object is named, so duplicates within the fragment are also separated.
    // For example, two Memo1 objects pasted into a template that already has Memo1 become Memo2
    // and Memo3.
    QSet<QString> used = usedNames(document.root);
    const bool argbFrom = pasted.argbColours();
    QStringList pastedNames;
    bool fields = false;
    for (Fr3Element object : objects) {
        const QString was = object.value(u"Name");
        QString name = was;
        if (name.isEmpty() || used.contains(name.toLower()))
            name = uniqueName(used, was.isEmpty() ? nameStem(object.name) : stemOf(was));
        else
            used.insert(name.toLower());
        object.set(QStringLiteral("Name"), name);
        adoptStyle(object, argbFrom, document);
        Fr3Element &parent = *document.root.at(target->path);
        parent.children.append(object);
        // The appended object is the container's last child.
        const ElementPath path = target->path + ElementPath { int(parent.children.size() - 1) };
        // A null offset leaves the rectangle untouched; otherwise setRect writes only the values
        // that change.
        if (!offset.isNull())
            setRect(document, path, rectOf(object).translated(offset));
        fields = fields || showsListFields(object);
        pastedNames.append(name);
    }
    // The list is named once after all objects are in, not once per object.
    if (fields)
        ensureDataSet(document);
    if (names)
        *names = pastedNames;
    return true;
}

}
