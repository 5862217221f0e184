/*
 * Names components the way the format's designer does. nameStem turns a class name into a stem,
 * stemOf strips the number from an existing name, usedNames gathers every name in the tree in
 * lower case, and uniqueName appends the smallest free number and records the result in the set it
 * was given.
 */
#include "componentnames.h"

#include <vector>

namespace TemplateEdits {

QString nameStem(QStringView className)
{
    QStringView stem = className;
    if (stem.startsWith(u"Tfrx"))
        stem = stem.mid(4);
    // "TfrxMemoView" becomes "MemoView" and then "Memo". The size check keeps a bare "View" from
    // becoming empty.
    if (stem.endsWith(u"View") && stem.size() > 4)
        stem.chop(4);
    if (stem == u"ReportPage")
        return QStringLiteral("Page");
    return stem.isEmpty() ? QStringLiteral("Object") : stem.toString();
}

QString stemOf(const QString &name)
{
    qsizetype end = name.size();
    // "Memo12" stops at index 4, giving "Memo"; a name made only of digits gives "Object".
    while (end > 0 && name.at(end - 1).isDigit())
        --end;
    return end > 0 ? name.left(end) : QStringLiteral("Object");
}

QSet<QString> usedNames(const Fr3Element &root)
{
    QSet<QString> used;
    // A depth-first walk with an explicit stack. An item element is skipped before it is pushed,
    // so nothing beneath it is visited.
    std::vector<const Fr3Element *> pending { &root };
    while (!pending.empty()) {
        const Fr3Element *e = pending.back();
        pending.pop_back();
        for (const Fr3Element &c : e->children) {
            // Items of the data set, variable and style lists are not components.
            if (c.name == u"item")
                continue;
            const QString name = c.value(u"Name");
            if (!name.isEmpty())
                used.insert(name.toLower());
            pending.push_back(&c);
        }
    }
    return used;
}

QString uniqueName(QSet<QString> &used, const QString &stem)
{
    // Counts up from 1 until a name is free. Comparison is in lower case, so "memo1" in used also
    // blocks "Memo1".
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!used.contains(name.toLower())) {
            used.insert(name.toLower());
            return name;
        }
    }
}

QString uniqueName(const Fr3Element &root, const QString &stem)
{
    QSet<QString> used = usedNames(root);
    return uniqueName(used, stem);
}

}
