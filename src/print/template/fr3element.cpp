#include "fr3element.h"

#include <vector>

Fr3Element::~Fr3Element()
{
    // Destroying the children one inside the other would take a stack frame per level. Instead
    // the lists this element alone owns are emptied one level at a time; what is still shared
    // with a copy of the tree only loses a reference.
    if (children.isEmpty() || !children.isDetached())
        return;
    std::vector<QList<Fr3Element>> pending;
    pending.push_back(std::move(children));
    while (!pending.empty()) {
        QList<Fr3Element> list = std::move(pending.back());
        pending.pop_back();
        if (!list.isDetached())
            continue;
        for (Fr3Element &c : list)
            if (!c.children.isEmpty())
                pending.push_back(std::move(c.children));
    }
}

bool Fr3Element::has(QStringView attribute) const
{
    for (const auto &a : attributes)
        if (sameName(a.first, attribute))
            return true;
    return false;
}

QString Fr3Element::value(QStringView attribute, const QString &fallback) const
{
    for (const auto &a : attributes)
        if (sameName(a.first, attribute))
            return a.second;
    return fallback;
}

void Fr3Element::set(const QString &attribute, const QString &value)
{
    for (auto &a : attributes) {
        if (sameName(a.first, attribute)) {
            a.second = value;
            return;
        }
    }
    attributes.append({ attribute, value });
}

void Fr3Element::remove(QStringView attribute)
{
    attributes.removeIf(
        [&](const QPair<QString, QString> &a) { return sameName(a.first, attribute); });
}

const Fr3Element *Fr3Element::child(QStringView childName) const
{
    for (const auto &c : children)
        if (sameName(c.name, childName))
            return &c;
    return nullptr;
}

const Fr3Element *Fr3Element::at(const ElementPath &path) const
{
    const Fr3Element *e = this;
    for (int index : path) {
        if (index < 0 || index >= e->children.size())
            return nullptr;
        e = &e->children.at(index);
    }
    return e;
}

Fr3Element *Fr3Element::at(const ElementPath &path)
{
    // Check the whole path first, so a path that leads nowhere copies no shared list.
    if (!std::as_const(*this).at(path))
        return nullptr;
    Fr3Element *e = this;
    for (int index : path)
        e = &e->children[index];
    return e;
}

std::optional<ElementPath> Fr3Element::findPath(QStringView componentName) const
{
    // Depth first in file order, with an explicit stack: each entry is an element and the index
    // of its next child to visit.
    std::vector<std::pair<const Fr3Element *, int>> stack { { this, 0 } };
    ElementPath path;
    while (!stack.empty()) {
        auto &[element, next] = stack.back();
        if (next == element->children.size()) {
            stack.pop_back();
            if (!path.isEmpty())
                path.removeLast();
            continue;
        }
        const int index = next++;
        const Fr3Element &c = element->children.at(index);
        if (c.name == u"item")
            continue;
        path.append(index);
        if (sameName(c.value(u"Name"), componentName))
            return path;
        stack.push_back({ &c, 0 });
    }
    return std::nullopt;
}

const Fr3Element *Fr3Element::findByName(QStringView componentName) const
{
    const auto path = findPath(componentName);
    return path ? at(*path) : nullptr;
}

Fr3Element *Fr3Element::findByName(QStringView componentName)
{
    const auto path = findPath(componentName);
    return path ? at(*path) : nullptr;
}
