#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Where an element stands in a template's tree: the child index at each level, from the root
// (the root itself is the empty path).
using ElementPath = QList<int>;

// One element of a template file as it was read: its name, its attributes in file order with
// their unescaped values, and its children. The template model reads its values from these
// elements and the writer writes them back, so everything the model does not understand
// survives a save unchanged.
//
// Copies are cheap: the lists are implicitly shared, so a copy of a whole tree costs one
// reference count, and a change through at() copies only the lists on the way to the element.
// Trees of any depth are copied and destroyed without recursion.
struct Fr3Element
{
    QString name;
    QList<QPair<QString, QString>> attributes;
    QList<Fr3Element> children;

    Fr3Element() = default;
    Fr3Element(const Fr3Element &) = default;
    Fr3Element(Fr3Element &&) noexcept = default;
    Fr3Element &operator=(const Fr3Element &) = default;
    Fr3Element &operator=(Fr3Element &&) noexcept = default;
    ~Fr3Element();

    // Names in templates (of attributes, elements and components) are matched without regard to
    // case: old writers spell "Memo.text".
    static bool sameName(QStringView a, QStringView b)
    {
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
    }

    bool has(QStringView attribute) const;
    QString value(QStringView attribute, const QString &fallback = {}) const;
    // Changes the attribute where it stands (keeping its spelling), or appends it.
    void set(const QString &attribute, const QString &value);
    void remove(QStringView attribute);

    const Fr3Element *child(QStringView childName) const;

    // The element at path below this one; nullptr when the path leads nowhere.
    const Fr3Element *at(const ElementPath &path) const;
    Fr3Element *at(const ElementPath &path);

    // The first component (in file order) below this element whose Name attribute is name,
    // without regard to case as component names go. Collection items (<item> of Variables and
    // Styles) are not components and are not searched.
    std::optional<ElementPath> findPath(QStringView componentName) const;
    const Fr3Element *findByName(QStringView componentName) const;
    Fr3Element *findByName(QStringView componentName);
};
