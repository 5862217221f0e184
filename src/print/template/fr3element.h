#pragma once

#include <QList>
#include <QPair>
#include <QString>

// One element of a template file as it was read: its name, its attributes in file order with
// their unescaped values, and its children. The template model reads its values from these
// elements and the writer writes them back, so everything the model does not understand
// survives a save unchanged.
struct Fr3Element
{
    QString name;
    QList<QPair<QString, QString>> attributes;
    QList<Fr3Element> children;

    // Attribute names are matched without regard to case: old writers spell "Memo.text".
    bool has(QStringView attribute) const;
    QString value(QStringView attribute, const QString &fallback = {}) const;
    void set(const QString &attribute, const QString &value);
    void remove(QStringView attribute);

    const Fr3Element *child(QStringView childName) const;
};
