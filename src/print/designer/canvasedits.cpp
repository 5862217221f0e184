/*
 * Edits the template tree for the canvas. Each edit first checks that the element at the given
 * path still carries the expected Name, compared with Fr3Element::sameName. It then writes
 * attributes through Fr3Document::setAttribute. A change is reported only when the element's
 * attribute list differs from a copy taken before, so writing a value equal to the current one
 * counts as no change.
 */
#include "canvasedits.h"

namespace {

bool isComponent(const Fr3Document &document, const ElementPath &path, const QString &name)
{
    const Fr3Element *element = document.root.at(path);
    return element && Fr3Element::sameName(element->value(u"Name"), name);
}

} // namespace

bool CanvasEdits::place(Fr3Document &document, const QList<Placement> &placements)
{
    bool changed = false;
    for (const Placement &p : placements) {
        if (!isComponent(document, p.path, p.name))
            continue;
        // A copy of the whole element, taken before the four writes; only its attributes are
        // compared afterwards.
        const Fr3Element before = *document.root.at(p.path);
        document.setAttribute(p.path, u"Left", p.rect.x());
        document.setAttribute(p.path, u"Top", p.rect.y());
        document.setAttribute(p.path, u"Width", p.rect.width());
        document.setAttribute(p.path, u"Height", p.rect.height());
        // Once changed is true, the comparison is skipped for later placements, but their
        // attributes are still written.
        changed = changed || document.root.at(p.path)->attributes != before.attributes;
    }
    return changed;
}

bool CanvasEdits::setBandHeight(
    Fr3Document &document, const ElementPath &path, const QString &name, double height)
{
    // A zero or negative height is refused without touching the tree.
    if (!isComponent(document, path, name) || height <= 0)
        return false;
    const QList<QPair<QString, QString>> before = document.root.at(path)->attributes;
    return document.setAttribute(path, u"Height", height)
        && document.root.at(path)->attributes != before;
}

bool CanvasEdits::setText(
    Fr3Document &document, const ElementPath &path, const QString &name, const QString &text)
{
    if (!isComponent(document, path, name))
        return false;
    // Every line ending becomes CR LF. CR LF and lone CR first become LF, then each LF becomes CR
    // LF, so "a\rb\r\nc" ends as "a\r\nb\r\nc" with no doubled CR.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\r', u'\n');
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QList<QPair<QString, QString>> before = document.root.at(path)->attributes;
    return document.setAttribute(path, u"Text", lines)
        && document.root.at(path)->attributes != before;
}

bool CanvasEdits::setBarcodeExpression(
    Fr3Document &document, const ElementPath &path, const QString &name, const QString &expression)
{
    if (!isComponent(document, path, name))
        return false;
    const QList<QPair<QString, QString>> before = document.root.at(path)->attributes;
    // If the expression cannot be written, DataField is left alone as well.
    if (!document.setAttribute(path, u"Expression", expression))
        return false;
    // The result of clearing DataField is ignored; whether anything changed comes from the
    // comparison below.
    document.setAttribute(path, u"DataField", QString());
    return document.root.at(path)->attributes != before;
}
