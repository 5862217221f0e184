/*
 * Builds the property panel's rows from the current selection and writes edited values back into
 * the template as undoable steps. refresh resolves the selected names to element paths, falling
 * back to the shown page, and looks up each target's property table. It keeps only the properties
 * every target has, reads and merges their values into one Property per row with a mixed flag and
 * the tightest limits, then groups runs of rows. index, parent, rowCount and data expose a
 * two-level tree whose internal ids encode the group. setData normalises and checks a value,
 * writes it to every target in one document step while m_writing holds back refreshes, then
 * refreshes once.
 */
#include "propertymodel.h"

#include "designerselection.h"
#include "designertexts.h"
#include "expressioneditor.h"
#include "fr3class.h"
#include "propertymodel_table.h"
#include "templatedocument.h"
#include "templateerror.h"

#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <cmath>

// One row's merged state over all targets: definitions[t] belongs to m_targets[t], and refresh
// keeps a Property only when every target supplied a definition.
struct PropertyModel::Property
{
    // The property of each target, in m_targets' order; the tables are held by m_tables.
    QList<const PropertyDefinition *> definitions;
    QVariant value; // invalid when mixed
    // Set as soon as any target's value differs from the first target's under sameValue; data
    // reports it as PartiallyChecked for Bool rows, and displayText shows nothing.
    bool mixed = false;
    double minimum = 0, maximum = 0; // the tightest limits of all targets

    // The first target's definition supplies the row's label, editor, decimals and choices; any
    // Property that refresh stores has at least one definition.
    const PropertyDefinition &definition() const { return *definitions.front(); }
};

namespace {

// Group rows carry 0 as their internal id, property rows their group's index + 1.
constexpr quintptr groupRow = 0;

using Editor = PropertyModel::Editor;

// The editors whose values are compared with a tolerance and checked against the row's minimum and
// maximum in setData.
bool isNumeric(Editor editor)
{
    return editor == Editor::Length || editor == Editor::Number || editor == Editor::Integer;
}

// Whether two values of a property mean the same, to the precision the panel shows.
bool sameValue(const PropertyDefinition &definition, const QVariant &a, const QVariant &b)
{
    // Two invalid values match, as when both are mixed or unreadable; an invalid value never
    // matches a valid one.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (isNumeric(definition.editor)) {
        const int decimals = definition.editor == Editor::Integer ? 0 : definition.decimals;
        // Values match when they round to the same shown digits: with 2 decimals the tolerance is
        // 0.005, so 10.001 and 10.004 match while 10.00 and 10.01 do not; Integer uses 0 decimals,
        // a tolerance of 0.5.
        return std::abs(a.toDouble() - b.toDouble()) < 0.5 * std::pow(10.0, -decimals);
    }
    if (definition.editor == Editor::Colour) {
        const QColor x = a.value<QColor>(), y = b.value<QColor>();
        // Any two fully transparent colours match whatever their RGB; otherwise the ARGB values
        // must be equal.
        return (x.alpha() == 0 && y.alpha() == 0) || x.rgba() == y.rgba();
    }
    // Choice values held as different non-string types, for example an int against a double,
    // compare as numbers; a string on either side falls through to QVariant equality.
    if (definition.editor == Editor::Choice && a.typeId() != b.typeId()
        && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return a.toDouble() == b.toDouble();
    return a == b;
}

// The value as the property's editor type, or invalid when it is not one.
QVariant normalised(const PropertyDefinition &definition, const QVariant &value)
{
    bool ok = false;
    switch (definition.editor) {
    case Editor::Length:
    case Editor::Number: {
        // Anything that converts to a finite double is accepted, so a numeric string passes while
        // NaN and infinity give an invalid value.
        const double d = value.toDouble(&ok);
        return ok && std::isfinite(d) ? QVariant(d) : QVariant();
    }
    case Editor::Integer: {
        const double d = value.toDouble(&ok);
        // Only whole numbers below 1e9 in magnitude are taken, keeping the int cast in range: 3.0
        // becomes 3, while 3.5 or 2e9 yields an invalid value that setData refuses.
        return ok && d == std::floor(d) && std::abs(d) < 1e9 ? QVariant(int(d)) : QVariant();
    }
    // Bool, Colour and the text editors convert nothing: the variant must already hold that type.
    case Editor::Bool:
        return value.typeId() == QMetaType::Bool ? value : QVariant();
    case Editor::Colour:
        return value.typeId() == QMetaType::QColor && value.value<QColor>().isValid() ? value
                                                                                      : QVariant();
    case Editor::Choice:
        // A value matching a choice is replaced by that choice's stored value, so what is written
        // has the choice's type; a value matching no choice is invalid.
        for (const auto &choice : definition.choices)
            if (sameValue(definition, choice.second, value))
                return choice.second;
        return {};
    case Editor::FontFamily:
    case Editor::Text:
    case Editor::TextWithExpressions:
    case Editor::Expression:
        return value.typeId() == QMetaType::QString ? value : QVariant();
    }
    return {};
}

QString formatNumber(double value, int decimals)
{
    // Numbers are shown in the Czech locale, so with a decimal comma: 12.5 with 2 decimals reads
    // 12,50.
    return QLocale(QLocale::Czech).toString(value, 'f', decimals);
}

QString colourName(const QColor &colour)
{
    // The first standard colour that matches wins, with the same transparency rule as sameValue;
    // any other colour is named by its uppercase #RRGGBB code inside the custom-colour text.
    for (const auto &c : PropertyModel::standardColours())
        if ((c.second.alpha() == 0 && colour.alpha() == 0) || c.second.rgba() == colour.rgba())
            return c.first;
    return designerText("colour.custom").arg(colour.name(QColor::HexRgb).toUpper());
}

QString objectKindName(const QString &className)
{
    static const QList<QPair<QString, const char *>> kinds = {
        { "TfrxMemoView", "object.memo" },
        { "TfrxSysMemoView", "object.memo" },
        { "TfrxBarCodeView", "object.barcode" },
        { "TfrxBarcode2DView", "object.barcode2D" },
        { "TfrxPictureView", "object.picture" },
        { "TfrxLineView", "object.line" },
        { "TfrxShapeView", "object.shape" },
        { "TfrxGradientView", "object.gradient" },
        { "TfrxReportPage", "object.page" },
    };
    // Listed classes map to their text keys; whether a listed class matches is decided by
    // Fr3Element::sameName.
    for (const auto &k : kinds)
        if (Fr3Element::sameName(k.first, className))
            return designerText(k.second);
    const Fr3Class &table = Fr3Class::of(className);
    // An unlisted class whose attribute table has Height but no Left is named as a band; anything
    // else shows its raw class name.
    if (!table.find(u"Left") && table.find(u"Height"))
        return designerText("object.band");
    return className;
}

// The paths of the pages, bands and objects by name (lower case, as names are matched): one pass
// over the model rather than a search of the tree for each of many selected names.
QHash<QString, ElementPath> componentPaths(const Report &report)
{
    QHash<QString, ElementPath> paths;
    auto add = [&](const QString &name, const ElementPath &path) {
        // Keys are lower-cased so a selected name matches regardless of case.
        const QString key = name.toLower();
        if (!paths.contains(key)) // of two alike names the first one, as a search would find
            paths.insert(key, path);
    };
    // Pages come before their objects and bands, and a page's own objects before any band's, which
    // decides which element wins when names collide.
    for (const ReportPage &page : report.pages) {
        add(page.name, page.path);
        for (const ReportObject &object : page.objects)
            add(object.name, object.path);
        for (const Band &band : page.bands) {
            add(band.name, band.path);
            for (const ReportObject &object : band.objects)
                add(object.name, object.path);
        }
    }
    return paths;
}

} // namespace

const QList<PropertyModel::FormatPreset> &PropertyModel::formatPresets()
{
    // Built once on first use and returned by reference; kind follows the ordinals the header
    // gives for DisplayFormat.Kind.
    static const QList<FormatPreset> presets = {
        { QStringLiteral("text"), "format.text", 0, QString(), QString() },
        { QStringLiteral("number"), "format.number", 1, QStringLiteral("%2.2n"),
            QStringLiteral(",") },
        { QStringLiteral("integer"), "format.integer", 1, QStringLiteral("%2.0n"),
            QStringLiteral(",") },
        { QStringLiteral("price"), "format.price", 1, QStringLiteral("%2.2m"),
            QStringLiteral(",") },
        { QStringLiteral("date"), "format.date", 2, QStringLiteral("dd.mm.yyyy"), QString() },
        { QStringLiteral("dateTime"), "format.dateTime", 2, QStringLiteral("dd.mm.yyyy hh:nn"),
            QString() },
        { QStringLiteral("time"), "format.time", 2, QStringLiteral("hh:nn"), QString() },
    };
    return presets;
}

bool PropertyModel::applyFormatPreset(Fr3Document &tree, const ElementPath &path, const QString &id)
{
    for (const FormatPreset &preset : formatPresets()) {
        if (preset.id != id)
            continue;
        // The attributes are set in this order and && stops at the first failed setAttribute,
        // returning false; nothing here undoes the ones set before it.
        return tree.setAttribute(path, u"DisplayFormat.Kind", preset.kind)
            && tree.setAttribute(path, u"DisplayFormat.FormatStr", preset.formatStr)
            && tree.setAttribute(path, u"DisplayFormat.DecimalSeparator", preset.decimalSeparator)
            && tree.setAttribute(path, u"DisplayFormat.ThousandSeparator", QString());
    }
    // An unknown id writes nothing.
    return false;
}

QList<QPair<QString, QColor>> PropertyModel::standardColours()
{
    // Built on each call and returned by value, so the names are looked up through designerText
    // every time; colourName matches the transparent entry for any colour with alpha 0.
    return {
        { designerText("colour.transparent"), QColor(Qt::transparent) },
        { designerText("colour.black"), QColor(Qt::black) },
        { designerText("colour.white"), QColor(Qt::white) },
        { designerText("colour.gray"), QColor(128, 128, 128) },
        { designerText("colour.lightGray"), QColor(192, 192, 192) },
        { designerText("colour.red"), QColor(255, 0, 0) },
        { designerText("colour.darkRed"), QColor(128, 0, 0) },
        { designerText("colour.green"), QColor(0, 128, 0) },
        { designerText("colour.darkGreen"), QColor(0, 64, 0) },
        { designerText("colour.blue"), QColor(0, 0, 255) },
        { designerText("colour.darkBlue"), QColor(0, 0, 128) },
        { designerText("colour.yellow"), QColor(255, 255, 0) },
        { designerText("colour.orange"), QColor(255, 128, 0) },
    };
}

QIcon PropertyModel::colourSwatch(const QColor &colour)
{
    QPixmap pixmap(14, 14);
    // A transparent colour is drawn on white, then gets a red diagonal from bottom-left to
    // top-right over the gray border.
    pixmap.fill(colour.alpha() == 0 ? QColor(Qt::white) : colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(Qt::gray));
    painter.drawRect(0, 0, 13, 13);
    if (colour.alpha() == 0) {
        painter.setPen(Qt::red);
        painter.drawLine(1, 12, 12, 1);
    }
    return QIcon(pixmap);
}

PropertyModel::PropertyModel(
    TemplateDocument &document, DesignerSelection &selection, QObject *parent)
    : QAbstractItemModel(parent)
    , m_document(document)
    , m_selection(selection)
{
    // Changes to either the document or the selection rebuild the rows; the refresh below fills
    // them before any view attaches.
    connect(&m_document, &TemplateDocument::changed, this, &PropertyModel::refresh);
    connect(&m_selection, &DesignerSelection::changed, this, &PropertyModel::refresh);
    refresh();
}

PropertyModel::~PropertyModel() = default;

void PropertyModel::setPageIndex(int page)
{
    // The same page changes nothing; a new page only alters the rows when nothing is selected, but
    // refresh runs either way and keeps rows that stay the same.
    if (page == m_page)
        return;
    m_page = page;
    refresh();
}

void PropertyModel::refresh()
{
    if (m_writing)
        return; // setData refreshes once the change is complete
    const Report &report = m_document.report();
    const Fr3Element &root = report.document.root;

    // What is edited: the selected components that still exist, else the page.
    QList<ElementPath> targets;
    QStringList names;
    // The name-to-path table is built only when something is selected; names are looked up in it
    // lower-cased.
    const QHash<QString, ElementPath> paths
        = m_selection.isEmpty() ? QHash<QString, ElementPath>() : componentPaths(report);
    for (const QString &name : m_selection.names()) {
        std::optional<ElementPath> path = paths.value(name.toLower());
        // A name the table lacks is searched in the whole element tree; a name found nowhere is
        // dropped, so an object deleted since it was selected is not edited.
        if (!paths.contains(name.toLower()))
            path = root.findPath(name); // a component the model does not read
        if (path) {
            targets.append(*path);
            names.append(name);
        }
    }
    QString caption;
    // With no target left, the page at m_page is edited, clamped into the page list: a negative
    // index picks page 0, one past the end the last page. With no pages at all there is no target
    // and so no rows.
    if (targets.isEmpty() && !report.pages.empty()) {
        const ReportPage &page
            = report.pages[std::clamp<size_t>(std::max(m_page, 0), 0, report.pages.size() - 1)];
        targets.append(page.path);
        names.append(page.name);
        caption = designerText("properties.page").arg(page.name);
    } else if (targets.size() == 1) {
        caption = designerText("properties.one")
                      .arg(names.front(), objectKindName(root.at(targets.front())->name));
    } else if (!targets.isEmpty()) {
        caption = designerText("properties.many", int(targets.size()));
    }

    // The properties every target has, in the first one's order. Targets of one class share a
    // table, so a large selection of alike objects costs one lookup per table.
    QList<std::shared_ptr<const QList<PropertyDefinition>>> tables;
    // elements[t] and tables[t] pair with targets[t]; targets of one class share a table pointer,
    // which keys the position cache below.
    QList<const Fr3Element *> elements;
    for (const ElementPath &path : targets) {
        elements.append(root.at(path));
        tables.append(PropertyTable::of(*elements.back()));
    }
    QHash<const QList<PropertyDefinition> *, QHash<QString, qsizetype>> positions;
    // Builds a key-to-index hash for a table the first time it is asked, so each distinct table is
    // scanned once however many targets use it; a key the table lacks gives -1.
    auto position = [&](const QList<PropertyDefinition> *table, const QString &key) -> qsizetype {
        auto found = positions.find(table);
        if (found == positions.end()) {
            QHash<QString, qsizetype> byKey;
            for (qsizetype i = 0; i < table->size(); ++i)
                byKey.insert(table->at(i).key, i);
            found = positions.insert(table, byKey);
        }
        return found->value(key, -1);
    };
    std::vector<Property> properties;
    if (!tables.isEmpty()) {
        for (const PropertyDefinition &first : *tables.front()) {
            // Rows follow the first target's table order; singleOnly properties are left out once
            // more than one target is edited.
            if (first.singleOnly && targets.size() > 1)
                continue;
            Property property;
            for (const auto &table : std::as_const(tables)) {
                // For any target sharing the first table, the index is the definition's own offset
                // found by pointer subtraction. The first missing key stops the scan, and the size
                // check below then drops the property.
                const qsizetype i = table == tables.front() ? &first - table->constData()
                                                            : position(table.get(), first.key);
                if (i < 0)
                    break;
                property.definitions.append(&table->at(i));
            }
            if (property.definitions.size() != targets.size())
                continue;
            // Limits start from the first definition's static range and each target narrows them,
            // its limits callback replacing its static pair when set: targets limited to 0–200 and
            // 10–500 give a row range of 10–200.
            property.minimum = first.minimum;
            property.maximum = first.maximum;
            for (qsizetype t = 0; t < targets.size(); ++t) {
                const PropertyDefinition &definition = *property.definitions[t];
                const Fr3Element &element = *elements[t];
                const QVariant value = definition.read(report, element);
                // The first target's value is the reference; once a difference is found no more
                // values are compared, but every target's limits are still merged.
                if (t == 0)
                    property.value = value;
                else if (!property.mixed && !sameValue(definition, property.value, value))
                    property.mixed = true;
                double minimum = definition.minimum, maximum = definition.maximum;
                if (definition.limits)
                    std::tie(minimum, maximum) = definition.limits(report, element);
                property.minimum = std::max(property.minimum, minimum);
                property.maximum = std::min(property.maximum, maximum);
            }
            // A mixed row keeps no value, so EditRole returns an invalid variant and the cell
            // shows nothing.
            if (property.mixed)
                property.value = QVariant();
            properties.push_back(std::move(property));
        }
    }

    QList<Group> groups;
    // Groups are runs of equal group id in row order, so one id occurring in two separate runs
    // gives two group rows.
    for (int i = 0; i < int(properties.size()); ++i) {
        const int group = int(properties[i].definition().group);
        if (groups.isEmpty() || groups.back().id != group)
            groups.append(Group { group, {} });
        groups.back().properties.append(i);
    }

    // The same rows with new values (an edit, an undo) keep the view's state and open editors.
    bool sameRows = groups.size() == m_groups.size() && properties.size() == m_properties.size();
    // Rows count as the same when the counts, every key, every choice list and every group id
    // match in order; then only values are replaced.
    for (size_t i = 0; sameRows && i < properties.size(); ++i)
        sameRows = properties[i].definition().key == m_properties[i].definition().key
            && properties[i].definition().choices == m_properties[i].definition().choices;
    for (qsizetype g = 0; sameRows && g < groups.size(); ++g)
        sameRows = groups[g].id == m_groups[g].id;

    // m_tables holds the shared tables that the new rows' definition pointers point into, until
    // the next refresh replaces them.
    m_targets = targets;
    m_targetNames = names;
    m_tables = tables;
    if (sameRows) {
        m_properties = std::move(properties);
        // Each group's value column is announced as changed from its first row to its last; every
        // group has at least one row.
        for (qsizetype g = 0; g < m_groups.size(); ++g)
            emit dataChanged(index(0, ValueColumn, index(int(g), 0)),
                index(int(m_groups[g].properties.size()) - 1, ValueColumn, index(int(g), 0)));
    } else {
        // Otherwise the view is reset, which drops its expansion state and any open editor.
        beginResetModel();
        m_properties = std::move(properties);
        m_groups = groups;
        endResetModel();
    }
    // captionChanged fires only when the text actually changes.
    if (caption != m_caption) {
        m_caption = caption;
        emit captionChanged(m_caption);
    }
}

QModelIndex PropertyModel::valueIndex(const QString &key) const
{
    // Searches the groups in display order and returns the first row with the key, with its group
    // as parent.
    for (qsizetype g = 0; g < m_groups.size(); ++g)
        for (qsizetype r = 0; r < m_groups[g].properties.size(); ++r)
            if (m_properties[m_groups[g].properties[r]].definition().key == key)
                return index(int(r), ValueColumn, index(int(g), 0));
    return {};
}

QStringList PropertyModel::keys() const
{
    QStringList keys;
    // Keys in m_properties order, which is also the display order since groups are built from
    // consecutive rows.
    for (const Property &p : m_properties)
        keys.append(p.definition().key);
    return keys;
}

QModelIndex PropertyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column > ValueColumn || row < 0)
        return {};
    // Top-level rows are groups and carry groupRow as their internal id.
    if (!parent.isValid())
        return row < m_groups.size() ? createIndex(row, column, groupRow) : QModelIndex();
    // Only a group may be a parent; a property index as parent yields no index.
    if (parent.internalId() != groupRow || parent.row() >= m_groups.size())
        return {};
    if (row >= m_groups[parent.row()].properties.size())
        return {};
    // A property row stores its group's row plus one, so group 0's rows carry 1 and never collide
    // with groupRow.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex PropertyModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == groupRow)
        return {};
    // The group is recovered from the internal id: id 3 gives group row 2, always in column 0.
    return createIndex(int(child.internalId() - 1), 0, groupRow);
}

int PropertyModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    // Only column 0 of a group has children, keeping the tree to two levels; QList::value yields
    // an empty Group for an out-of-range row, so 0 rows.
    if (parent.internalId() != groupRow || parent.column() != 0)
        return 0;
    return int(m_groups.value(parent.row()).properties.size());
}

int PropertyModel::columnCount(const QModelIndex &) const
{
    return 2;
}

const PropertyModel::Property *PropertyModel::propertyAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == groupRow)
        return nullptr;
    // The group comes from the internal id and both indices are bounds-checked, so an out-of-range
    // index yields null instead of a row.
    const qsizetype group = qsizetype(index.internalId() - 1);
    if (group >= m_groups.size() || index.row() >= m_groups[group].properties.size())
        return nullptr;
    return &m_properties[m_groups[group].properties[index.row()]];
}

QString PropertyModel::displayText(const Property &property) const
{
    const PropertyDefinition &definition = property.definition();
    const QVariant &v = property.value;
    // Mixed or invalid values show as empty text.
    if (property.mixed || !v.isValid())
        return {};
    const QString suffix
        = definition.suffix.isEmpty() ? QString() : designerText(definition.suffix.constData());
    switch (definition.editor) {
    case Editor::Length:
    case Editor::Number:
        return formatNumber(v.toDouble(), definition.decimals) + suffix;
    case Editor::Integer:
        return QString::number(v.toInt()) + suffix;
    // Bool rows show only their check box, which comes from CheckStateRole.
    case Editor::Bool:
        return {};
    case Editor::Choice:
        for (const auto &choice : definition.choices)
            if (sameValue(definition, choice.second, v))
                return choice.first;
        // A value matching no choice is shown through displayOther when set, otherwise as plain
        // text.
        return definition.displayOther ? definition.displayOther(v) : v.toString();
    case Editor::Colour:
        return colourName(v.value<QColor>());
    case Editor::FontFamily:
    case Editor::Text:
    case Editor::TextWithExpressions:
    case Editor::Expression: {
        QString text = v.toString();
        // Windows line ends are unified first; "Total\r\nsum" shows only "Total", inside the
        // multi-line text.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        const qsizetype lineEnd = text.indexOf(u'\n');
        return lineEnd < 0 ? text : designerText("value.multiLine").arg(text.left(lineEnd));
    }
    }
    return {};
}

QVariant PropertyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Group rows have data only in the name column: the translated title, its untranslated key for
    // KeyRole, and a bold font.
    if (index.internalId() == groupRow) {
        if (index.column() != NameColumn || index.row() >= m_groups.size())
            return {};
        const char *title = PropertyTable::groupTitle(PropertyGroup(m_groups[index.row()].id));
        if (role == Qt::DisplayRole)
            return designerText(title);
        if (role == KeyRole)
            return QString::fromLatin1(title);
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    const Property *property = propertyAt(index);
    if (!property)
        return {};
    const PropertyDefinition &definition = property->definition();
    if (index.column() == NameColumn) {
        // The name cell shows the label, also as its tooltip.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return designerText(definition.label.constData());
        if (role == KeyRole)
            return definition.key;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayText(*property);
    case Qt::ToolTipRole:
        // The tooltip carries the full value as text, so a multi-line text cut short in the cell
        // can be read whole.
        return definition.editor == Editor::Bool ? QVariant()
                                                 : QVariant(property->value.toString());
    case Qt::EditRole:
        return property->value;
    case Qt::CheckStateRole:
        if (definition.editor != Editor::Bool)
            return {};
        // A mixed Bool row shows partially checked.
        if (property->mixed)
            return Qt::PartiallyChecked;
        return property->value.toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        if (definition.editor == Editor::Colour && !property->mixed && property->value.isValid())
            return colourSwatch(property->value.value<QColor>());
        return {};
    case EditorRole:
        return int(definition.editor);
    case MinimumRole:
        return property->minimum;
    case MaximumRole:
        return property->maximum;
    case DecimalsRole:
        // Integer editors report 0 decimals whatever the definition holds, as sameValue and
        // setData count them.
        return definition.editor == Editor::Integer ? 0 : definition.decimals;
    case SuffixRole:
        return definition.suffix.isEmpty() ? QString()
                                           : designerText(definition.suffix.constData());
    case ChoicesRole: {
        // Each choice becomes a two-element list, label first and value second.
        QVariantList choices;
        for (const auto &choice : definition.choices)
            choices.append(QVariant(QVariantList { choice.first, choice.second }));
        return choices;
    }
    case TransparentRole:
        return definition.transparent;
    case VariablesRole:
        // The variables are read from the current report on each request.
        return QVariant::fromValue(m_document.report().variables);
    case KeyRole:
        return definition.key;
    case MixedRole:
        return property->mixed;
    case PatternRole:
        return definition.pattern;
    default:
        return {};
    }
}

Qt::ItemFlags PropertyModel::flags(const QModelIndex &index) const
{
    const Property *property = propertyAt(index);
    // Group rows are enabled but neither selectable nor editable; an invalid index gets no flags.
    if (!property)
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    if (index.column() == NameColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Bool values are toggled through the check state instead of an editor.
    if (property->definition().editor == Editor::Bool)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant PropertyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Any section other than NameColumn gets the value column's title.
    return designerText(section == NameColumn ? "properties.columnName" : "properties.columnValue");
}

bool PropertyModel::refuse(const QString &message)
{
    // Emits the reason and returns false, so each refusal in setData is one return statement.
    emit refused(message);
    return false;
}

bool PropertyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const Property *property = propertyAt(index);
    if (!property || index.column() != ValueColumn)
        return false;
    const PropertyDefinition &definition = property->definition();
    QVariant wanted = value;
    // A check-box toggle arrives as CheckStateRole and becomes a bool; any other role than
    // EditRole is refused without a message.
    if (role == Qt::CheckStateRole && definition.editor == Editor::Bool)
        wanted = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;

    const QString label = designerText(definition.label.constData());
    // The value is converted to the editor's type before any check, so the range check sees a
    // number even when given text.
    wanted = normalised(definition, wanted);
    if (!wanted.isValid())
        return refuse(designerText("properties.notAValue").arg(label));
    if (isNumeric(definition.editor)) {
        const double v = wanted.toDouble();
        const int decimals = definition.editor == Editor::Integer ? 0 : definition.decimals;
        // The range allows 1e-9 of slack for rounding: with limits 0–100, 100.0000000001 is
        // accepted while 100.01 is refused and reported with the row's decimals.
        if (v < property->minimum - 1e-9 || v > property->maximum + 1e-9)
            return refuse(
                designerText("properties.outOfRange")
                    .arg(formatNumber(v, decimals), formatNumber(property->minimum, decimals),
                        formatNumber(property->maximum, decimals)));
    }
    // A transparent colour is refused unless the property allows transparency.
    if (definition.editor == Editor::Colour && !definition.transparent
        && wanted.value<QColor>().alpha() == 0)
        return refuse(designerText("properties.notAValue").arg(label));

    const Report &report = m_document.report();
    for (qsizetype t = 0; t < m_targets.size(); ++t) {
        // Each target's own definition may veto the value; the first non-empty message is shown
        // and nothing is written.
        if (property->definitions[t]->problem) {
            const QString problem = property->definitions[t]->problem(report, m_targets[t], wanted);
            if (!problem.isEmpty())
                return refuse(problem);
        }
    }
    // A mixed row is always written, since setting it makes all targets equal.
    if (!property->mixed && sameValue(definition, property->value, wanted))
        return true; // nothing to change

    // Copies: the edit rebuilds the model, and with it this property.
    const QList<const PropertyDefinition *> definitions = property->definitions;
    const auto tables = m_tables; // keeps the definitions alive through the rebuild
    const QList<ElementPath> targets = m_targets;
    const QStringList oldNames = m_targetNames;
    // The step text names the label, and the target count when there are several.
    const QString step = targets.size() == 1
        ? designerText("step.setProperty").arg(label)
        : designerText("step.setPropertyMany", int(targets.size())).arg(label);
    bool written = false, failed = false;
    // While m_writing is set, refresh returns at once, so the document change and the rename of
    // the selection rebuild the rows only once, below.
    m_writing = true;
    try {
        // The lambda's return tells apply whether anything changed, found by comparing each
        // target's attributes before and after its write.
        written = m_document.apply(step, [&](Fr3Document &tree) {
            bool changed = false;
            for (qsizetype t = 0; t < targets.size(); ++t) {
                const Fr3Element before = *std::as_const(tree.root).at(targets[t]);
                // The first failed write stops the loop and returns false; the refusal is sent
                // only after the refresh.
                if (!definitions[t]->write(tree, targets[t], wanted)) {
                    failed = true;
                    return false;
                }
                const Fr3Element &after = *std::as_const(tree.root).at(targets[t]);
                changed = changed || after.attributes != before.attributes;
            }
            return changed;
        });
    } catch (const TemplateError &error) {
        // The flag is cleared before refusing, so later refreshes are not held back.
        m_writing = false;
        return refuse(error.message());
    }
    // A renamed object stays selected under its new name.
    if (written && definition.key == u"name" && m_selection.contains(oldNames.front())) {
        // Only the first target's old name is replaced, at its own position, so the selection's
        // order is kept.
        QStringList names = m_selection.names();
        names.replace(names.indexOf(oldNames.front()), wanted.toString());
        m_selection.set(names);
    }
    // Cleared before refresh, or refresh would return without rebuilding.
    m_writing = false;
    refresh();
    // A failed write still refreshes first, so the rows show the document as it stands.
    if (failed)
        return refuse(designerText("properties.notAValue").arg(label));
    return true;
}
