#include "fr3element.h"

bool Fr3Element::has(QStringView attribute) const
{
    for (const auto &a : attributes)
        if (QStringView(a.first).compare(attribute, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Fr3Element::value(QStringView attribute, const QString &fallback) const
{
    for (const auto &a : attributes)
        if (QStringView(a.first).compare(attribute, Qt::CaseInsensitive) == 0)
            return a.second;
    return fallback;
}

void Fr3Element::set(const QString &attribute, const QString &value)
{
    for (auto &a : attributes) {
        if (a.first.compare(attribute, Qt::CaseInsensitive) == 0) {
            a.second = value;
            return;
        }
    }
    attributes.append({ attribute, value });
}

void Fr3Element::remove(QStringView attribute)
{
    attributes.removeIf([&](const QPair<QString, QString> &a) {
        return QStringView(a.first).compare(attribute, Qt::CaseInsensitive) == 0;
    });
}

const Fr3Element *Fr3Element::child(QStringView childName) const
{
    for (const auto &c : children)
        if (QStringView(c.name).compare(childName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}
