/*
 * Applies editing commands to a template document, addressing objects by name. Each function
 * returns whether the document changed. Moves, alignment and sizing gather Placed records and
 * write new rectangles back with setRect. Restacking, deletion and duplication edit parents'
 * children lists directly, where paths (index lists from the root) shift as children move, so
 * order of edits matters.
 */
#include "arrangeedits.h"

#include "componentnames.h"
#include "components.h"

#include <QMap>
#include <algorithm>

namespace TemplateEdits {

namespace {

// rect is kept as stored so moves preserve a line's direction. box is the normalized rectangle
// used to compare positions and sizes.
struct Placed
{
    ElementPath path;
    QRectF rect; // as stored
    QRectF box; // normalized: where it lies
    bool line = false;
};

QList<Placed> placedObjects(const Fr3Document &document, const QStringList &names)
{
    QList<Placed> placed;
    for (const Component &c : findObjects(document.root, names)) {
        const Fr3Element &e = *document.root.at(c.path);
        const QRectF rect = rectOf(e);
        placed.append({ c.path, rect, rect.normalized(), e.name == u"TfrxLineView" });
    }
    return placed;
}

bool moveBy(Fr3Document &document, const Placed &p, double dx, double dy)
{
    return setRect(document, p.path, p.rect.translated(dx, dy));
}

// Worked example: path [0, 2, 5] has parent [0, 2].
ElementPath parentOf(const ElementPath &path)
{
    return path.mid(0, path.size() - 1);
}

// Reorders the children of each parent: the chosen ones to the front or the back of the other
// objects, keeping their order among themselves. Bands on a page keep their places.
bool restack(Fr3Document &document, const QStringList &names, bool toFront)
{
    // The index lists are sorted below so binary_search can be used on them.
    QMap<ElementPath, QList<int>> chosen; // parent -> child indices, in file order
    for (const Component &c : findObjects(document.root, names))
        chosen[parentOf(c.path)].append(c.path.last());
    bool changed = false;
    for (auto it = chosen.begin(); it != chosen.end(); ++it) {
        QList<int> indices = it.value();
        std::sort(indices.begin(), indices.end());
        Fr3Element &parent = *document.root.at(it.key());
        QList<int> moving, staying;
        // Worked example: children 0–4 with 1 and 3 chosen give moving [1, 3] and staying [0, 2,
        // 4]; to the front the order is [0, 2, 4, 1, 3].
        for (int i = 0; i < parent.children.size(); ++i)
            (std::binary_search(indices.cbegin(), indices.cend(), i) ? moving : staying).append(i);
        QList<int> order;
        if (toFront) {
            order = staying + moving;
        } else {
            // Behind the first object that stays; bands of a page are not objects.
            qsizetype firstObject = 0;
            // Worked example: if child 0 is a band, sending 1 and 3 back gives [0, 1, 3, 2, 4]:
            // after the leading bands, before the first staying object.
            while (firstObject < staying.size()
                && isBandClass(parent.children.at(staying.at(firstObject)).name))
                ++firstObject;
            order = staying.mid(0, firstObject) + moving + staying.mid(firstObject);
        }
        // A sorted order means nothing moved, so the parent is left alone and does not count as
        // changed.
        if (std::is_sorted(order.cbegin(), order.cend()))
            continue;
        QList<Fr3Element> children;
        children.reserve(order.size());
        for (int i : order)
            children.append(parent.children.at(i));
        parent.children = children;
        changed = true;
    }
    return changed;
}

bool makeSame(Fr3Document &document, const QStringList &names, bool width)
{
    const QList<Placed> placed = placedObjects(document, names);
    if (placed.size() < 2)
        return false;
    // The first object found is the reference. Lines are skipped, and the reference's normalized
    // width or height is applied to each other stored rect.
    const QRectF reference = placed.front().box;
    bool changed = false;
    for (const Placed &p : placed.mid(1)) {
        if (p.line)
            continue;
        QRectF r = p.rect;
        if (width)
            r.setWidth(reference.width());
        else
            r.setHeight(reference.height());
        changed = setRect(document, p.path, r) || changed;
    }
    return changed;
}

} // namespace

// Pages are never deleted. The result is true whenever any path was collected, even if its removal
// was skipped.
bool deleteComponents(Fr3Document &document, const QStringList &names)
{
    QList<ElementPath> paths;
    for (const Component &c : find(document.root, names))
        if (c.role != Role::Page)
            paths.append(c.path);
    // From the last so that removing one leaves the others' paths valid (an object before its
    // band).
    std::sort(paths.begin(), paths.end(), std::greater<ElementPath>());
    for (const ElementPath &path : paths) {
        Fr3Element *parent = document.root.at(parentOf(path));
        if (parent && path.last() < parent->children.size())
            parent->children.removeAt(path.last());
    }
    return !paths.isEmpty();
}

bool moveObjects(Fr3Document &document, const QStringList &names, double dx, double dy)
{
    // A zero or non-finite offset is refused before any object is touched.
    if ((dx == 0 && dy == 0) || !std::isfinite(dx) || !std::isfinite(dy))
        return false;
    bool changed = false;
    for (const Placed &p : placedObjects(document, names))
        changed = moveBy(document, p, dx, dy) || changed;
    return changed;
}

bool setObjectRects(Fr3Document &document, const QList<QPair<QString, QRectF>> &rects)
{
    QStringList names;
    for (const auto &r : rects)
        names.append(r.first);
    const QList<Component> objects = findObjects(document.root, names);
    bool changed = false;
    // Each rectangle goes to every object whose name matches. When a name appears twice in rects,
    // the later rectangle is the one that stays.
    for (const auto &r : rects)
        for (const Component &c : objects)
            if (Fr3Element::sameName(c.name, r.first))
                changed = setRect(document, c.path, r.second) || changed;
    return changed;
}

bool bringToFront(Fr3Document &document, const QStringList &names)
{
    return restack(document, names, true);
}

bool sendToBack(Fr3Document &document, const QStringList &names)
{
    return restack(document, names, false);
}

bool alignObjects(Fr3Document &document, const QStringList &names, Alignment alignment)
{
    const QList<Placed> placed = placedObjects(document, names);
    if (placed.size() < 2)
        return false;
    // bounds starts null and becomes the union of all normalized boxes.
    QRectF bounds;
    for (const Placed &p : placed)
        bounds = bounds.isNull() ? p.box : bounds.united(p.box);
    bool changed = false;
    for (const Placed &p : placed) {
        double dx = 0, dy = 0;
        switch (alignment) {
        // Worked example: boxes with left edges 10 and 30 both end at 10, the second moving by
        // −20. The stored rect is moved by the same amount.
        case Alignment::Left:
            dx = bounds.left() - p.box.left();
            break;
        case Alignment::Right:
            dx = bounds.right() - p.box.right();
            break;
        case Alignment::Top:
            dy = bounds.top() - p.box.top();
            break;
        case Alignment::Bottom:
            dy = bounds.bottom() - p.box.bottom();
            break;
        case Alignment::HorizontalCentre:
            dx = bounds.center().x() - p.box.center().x();
            break;
        case Alignment::VerticalCentre:
            dy = bounds.center().y() - p.box.center().y();
            break;
        }
        if (dx != 0 || dy != 0)
            changed = moveBy(document, p, dx, dy) || changed;
    }
    return changed;
}

// The first and last objects along the direction stay put, and the ones between get equal gaps.
// Worked example: starts 0, 15, 50, each 10 wide, give a span of 60, 30 occupied and a gap of 15.
// The middle object moves to 25, a shift of 10. The gap turns negative when the objects take more
// room than the span.
bool distributeObjects(Fr3Document &document, const QStringList &names, Qt::Orientation direction)
{
    QList<Placed> placed = placedObjects(document, names);
    if (placed.size() < 3)
        return false;
    const bool across = direction == Qt::Horizontal;
    const auto start = [&](const Placed &p) { return across ? p.box.left() : p.box.top(); };
    const auto size = [&](const Placed &p) { return across ? p.box.width() : p.box.height(); };
    // A stable sort keeps objects with equal starts in the order they were found.
    std::stable_sort(placed.begin(), placed.end(),
        [&](const Placed &a, const Placed &b) { return start(a) < start(b); });
    const Placed &first = placed.front();
    const Placed &last = placed.back();
    double occupied = 0;
    for (const Placed &p : placed)
        occupied += size(p);
    const double gap
        = (start(last) + size(last) - start(first) - occupied) / double(placed.size() - 1);
    double at = start(first) + size(first) + gap;
    bool changed = false;
    for (const Placed &p : placed.mid(1, placed.size() - 2)) {
        const double shift = at - start(p);
        if (shift != 0)
            changed = moveBy(document, p, across ? shift : 0, across ? 0 : shift) || changed;
        at += size(p) + gap;
    }
    return changed;
}

bool makeSameWidth(Fr3Document &document, const QStringList &names)
{
    return makeSame(document, names, true);
}

bool makeSameHeight(Fr3Document &document, const QStringList &names)
{
    return makeSame(document, names, false);
}

// The result is true whenever any object was found. copies, when not null, receives the new names
// in the order the objects were found.
bool duplicateObjects(
    Fr3Document &document, const QStringList &names, const QPointF &offset, QStringList *copies)
{
    const QList<Component> objects = findObjects(document.root, names);
    if (objects.isEmpty())
        return false;
    QSet<QString> used = usedNames(document.root);
    QStringList made;
    // Appending to a parent leaves the paths of the objects still to copy as they were.
    for (const Component &c : objects) {
        Fr3Element copy = *document.root.at(c.path);
        // Each copy gets a fresh name built from the original's stem, checked against the
        // document's used names.
        const QString name = uniqueName(used, stemOf(c.name));
        copy.set(QStringLiteral("Name"), name);
        Fr3Element &parent = *document.root.at(parentOf(c.path));
        parent.children.append(copy);
        // The copy is the parent's last child, so its path is the parent's path plus that index;
        // the offset is applied to the copy only.
        const ElementPath path = parentOf(c.path) + ElementPath { int(parent.children.size() - 1) };
        setRect(document, path, rectOf(copy).translated(offset));
        made.append(name);
    }
    if (copies)
        *copies = made;
    return true;
}

}
