#pragma once

#include "propertymodel.h"

#include <QByteArray>
#include <QVariant>
#include <functional>
#include <memory>

struct Report;

// The groups of the property panel, in the order it shows them.
enum class PropertyGroup {
    Content,
    Position,
    Font,
    Layout,
    Format,
    Frame,
    Fill,
    Barcode,
    Picture,
    Shape,
    Gradient,
    Paper,
    Margins,
    Columns,
    Band,
    More,
};

// One property as the panel shows it for one element: its name, group and editor, how its value
// is read from the element and written back, and what it refuses.
struct PropertyDefinition
{
    QString key; // unique per element: "left", "bold", "displayFormat"
    QByteArray label; // text name
    PropertyGroup group = PropertyGroup::More;
    PropertyModel::Editor editor = PropertyModel::Editor::Text;
    double minimum = -1e6, maximum = 1e6; // Length, Number, Integer
    int decimals = 2; // Length, Number
    QByteArray suffix; // text name; empty for none
    QList<QPair<QString, QVariant>> choices; // Choice: label, value
    bool transparent = false; // Colour: "transparent" may be chosen
    bool singleOnly = false; // shown only when one element is selected (its name)
    QString pattern; // Text: what may be typed (a regular expression); empty for anything

    // The element's value, of the editor's type.
    std::function<QVariant(const Report &, const Fr3Element &)> read;
    // Writes a value (already checked against range and choices) to the element at path; false
    // when it cannot.
    std::function<bool(Fr3Document &, const ElementPath &, const QVariant &)> write;
    // Limits that depend on the element itself (margins within the paper); null: the fixed ones.
    std::function<QPair<double, double>(const Report &, const Fr3Element &)> limits;
    // Why the value cannot be written to the element at path; empty when it can.
    std::function<QString(const Report &, const ElementPath &, const QVariant &)> problem;
    // How a value that is not one of the choices shows (a rotation of 45°, a format of its own).
    std::function<QString(const QVariant &)> displayOther;
};

namespace PropertyTable {
// The properties of an element, in the panel's order within each group. The root of the report
// (its script has a tab of its own) gives none. Elements of one class (and bar-code type) share
// one table, made once: the panel reads a large selection on every change, while dragging too.
std::shared_ptr<const QList<PropertyDefinition>> of(const Fr3Element &element);
// The text name of a group's title.
const char *groupTitle(PropertyGroup group);
}
