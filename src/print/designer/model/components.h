#pragma once

#include "fr3document.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Where the components the designer works on stand in a template's tree: pages are children of
// the report, bands children of a page, objects children of a band or placed on a page without
// one. Deeper elements (a memo's formats) and the components of data and dialog pages are not
// designed here.
namespace TemplateEdits {

enum class Role { Page, Band, Object };

struct Component
{
    QString name; // as the file spells it
    ElementPath path;
    Role role = Role::Object;
};

// Whether className is a band class (title, header, data, footer, …).
bool isBandClass(QStringView className);

// Every page, band and object of the report, in file order.
QList<Component> components(const Fr3Element &root);
// The named components, found in one walk, in the order of names; names that are no page, band
// or object are left out, and each component is listed once.
QList<Component> find(const Fr3Element &root, const QStringList &names);
// Only the objects among them.
QList<Component> findObjects(const Fr3Element &root, const QStringList &names);
// The band or page named container; nullopt when there is none.
std::optional<Component> findContainer(const Fr3Element &root, const QString &container);

// An object's rectangle in template pixels as the file holds it (a line's width or height may be
// negative).
QRectF rectOf(const Fr3Element &element);
// Writes the rectangle's four values in the file's style; only values that change are touched.
bool setRect(Fr3Document &document, const ElementPath &path, const QRectF &rect);

}
