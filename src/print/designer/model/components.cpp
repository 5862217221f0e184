/*
 * Locates pages, bands and objects in the template tree and reads or writes an object's rectangle.
 * walk fixes the three levels the designer knows: report children of class TfrxReportPage, their
 * band children, and as objects the children of those bands and the non-band children of a page.
 * components and find both build on walk, and findObjects and findContainer filter find's results
 * by role. rectOf and setRect read and write through the class's attribute table.
 */
#include "components.h"

#include "fr3class.h"

#include <algorithm>
#include <cmath>

namespace TemplateEdits {

bool isBandClass(QStringView className)
{
    static const QStringList bands = { "TfrxReportTitle", "TfrxPageHeader", "TfrxColumnHeader",
        "TfrxHeader", "TfrxGroupHeader", "TfrxMasterData", "TfrxDetailData", "TfrxSubdetailData",
        "TfrxGroupFooter", "TfrxFooter", "TfrxChild", "TfrxColumnFooter", "TfrxReportSummary",
        "TfrxPageFooter", "TfrxOverlay" };
    for (const QString &band : bands)
        if (className == band)
            return true;
    // Besides the exact names, any class whose name begins with TfrxDataBand counts as a band.
    return className.startsWith(u"TfrxDataBand");
}

namespace {

// Calls visit(element, path, role) for every page, band and object.
template<typename Visit> void walk(const Fr3Element &root, Visit visit)
{
    for (int p = 0; p < root.children.size(); ++p) {
        const Fr3Element &page = root.children.at(p);
        // Other children of the report are skipped with everything beneath them.
        if (page.name != u"TfrxReportPage")
            continue;
        visit(page, ElementPath { p }, Role::Page);
        for (int b = 0; b < page.children.size(); ++b) {
            const Fr3Element &child = page.children.at(b);
            // A non-band child of a page is an object at depth two, and its own children are not
            // visited.
            if (!isBandClass(child.name)) {
                visit(child, ElementPath { p, b }, Role::Object);
                continue;
            }
            visit(child, ElementPath { p, b }, Role::Band);
            for (int o = 0; o < child.children.size(); ++o)
                visit(child.children.at(o), ElementPath { p, b, o }, Role::Object);
        }
    }
}

} // namespace

QList<Component> components(const Fr3Element &root)
{
    QList<Component> found;
    walk(root, [&](const Fr3Element &e, const ElementPath &path, Role role) {
        found.append({ e.value(u"Name"), path, role });
    });
    return found;
}

QList<Component> find(const Fr3Element &root, const QStringList &names)
{
    // If a name appears twice in names, the later index wins. For names ["A", "B", "a"], slot 0
    // stays empty and the result is B, then A.
    QHash<QString, qsizetype> wanted; // lower-case name -> index in names
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!names[i].isEmpty())
            wanted.insert(names[i].toLower(), i);
    QList<std::optional<Component>> hits(names.size());
    walk(root, [&](const Fr3Element &e, const ElementPath &path, Role role) {
        const QString name = e.value(u"Name");
        if (name.isEmpty())
            return;
        const auto hit = wanted.constFind(name.toLower());
        // The first component of a name wins, as it does for Fr3Element::findPath.
        if (hit != wanted.constEnd() && !hits[*hit])
            hits[*hit] = Component { name, path, role };
    });
    QList<Component> found;
    // Empty slots are names that matched nothing; a path already listed is not added again.
    for (const auto &slot : hits)
        if (slot && std::none_of(found.cbegin(), found.cend(), [&](const Component &c) {
                return c.path == slot->path;
            }))
            found.append(*slot);
    return found;
}

QList<Component> findObjects(const Fr3Element &root, const QStringList &names)
{
    QList<Component> objects = find(root, names);
    objects.removeIf([](const Component &c) { return c.role != Role::Object; });
    return objects;
}

std::optional<Component> findContainer(const Fr3Element &root, const QString &container)
{
    const QList<Component> found = find(root, { container });
    // An empty container name matches nothing, and a name that belongs to an object gives nullopt
    // as well.
    if (found.isEmpty() || found.front().role == Role::Object)
        return std::nullopt;
    return found.front();
}

QRectF rectOf(const Fr3Element &element)
{
    const Fr3Class &table = Fr3Class::of(element.name);
    const auto number = [&](QStringView name) {
        const Fr3Attribute *a = table.find(name);
        // An attribute the class table does not know reads as 0.
        return a ? a->read(element, false).toDouble() : 0.0;
    };
    return QRectF(number(u"Left"), number(u"Top"), number(u"Width"), number(u"Height"));
}

bool setRect(Fr3Document &document, const ElementPath &path, const QRectF &rect)
{
    const Fr3Element *element = std::as_const(document.root).at(path);
    if (!element)
        return false;
    const QRectF now = rectOf(*element);
    bool changed = false;
    const auto put = [&](QStringView name, double was, double value) {
        // Unchanged and non-finite values are skipped, so a NaN leaves the attribute as it was;
        // changed is true when any write reports a change.
        if (was != value && std::isfinite(value))
            changed = document.setAttribute(path, name, value) || changed;
    };
    put(u"Left", now.x(), rect.x());
    put(u"Top", now.y(), rect.y());
    put(u"Width", now.width(), rect.width());
    put(u"Height", now.height(), rect.height());
    return changed;
}

}
