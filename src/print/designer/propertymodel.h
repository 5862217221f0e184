#pragma once

#include "fr3element.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

class DesignerSelection;
class TemplateDocument;
struct Fr3Document;
struct PropertyDefinition;

// The properties of what is selected, as the property panel shows them: groups (position and
// size, font, frame, bar code, …) with one row per property, the name in column 0 and the value in
// column 1. The rows are generated from the template's attribute tables, named and grouped for a
// shop; whatever a shop rarely needs sits in the group "Další vlastnosti".
//
// With several objects selected, the rows are the properties they all have; a value that differs
// between them shows empty, and is written to all of them only when the user sets it. With nothing
// selected the rows are the page's (paper, margins, orientation, columns).
//
// setData on a value is one undoable change of the document (one step for the whole selection);
// a value the property cannot take (out of range, not one of its choices, a broken expression, a
// name already taken) is refused: setData returns false, changes nothing and refused() says why.
class PropertyModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, ValueColumn };
    // How a value is edited; the delegate makes its editor from this.
    enum class Editor {
        Length, // double, mm
        Number, // double
        Integer, // int
        Bool, // bool, shown as a check box (Qt::CheckStateRole)
        Choice, // one of ChoicesRole's values
        Colour, // QColor; transparent only with TransparentRole
        FontFamily, // QString
        Text, // QString, one line
        TextWithExpressions, // QString: text with [expressions], edited in ExpressionEditor
        Expression, // QString: one expression, edited in ExpressionEditor
    };
    enum Role {
        EditorRole = Qt::UserRole + 1, // int(Editor)
        MinimumRole, // double
        MaximumRole, // double
        DecimalsRole, // int
        SuffixRole, // QString, with its leading space
        ChoicesRole, // QVariantList of QVariantList { label, value }
        TransparentRole, // bool
        VariablesRole, // QVariant of ExpressionEditor::Variables: the template's variables
        KeyRole, // QString: the property's key ("left", "fontSize", …)
        MixedRole, // bool: the selected objects differ in this value
        PatternRole, // QString: Text may only be what this regular expression matches
    };

    // A display format as a shop picks it: one choice writes DisplayFormat.Kind, .FormatStr,
    // .DecimalSeparator (and clears .ThousandSeparator, so thousands are separated the program's
    // way).
    struct FormatPreset
    {
        QString id; // "price"
        const char *label; // text name
        int kind; // ordinal of DisplayFormat.Kind: 0 text, 1 number, 2 date and time
        QString formatStr;
        QString decimalSeparator;
    };
    static const QList<FormatPreset> &formatPresets();
    // Writes preset id to the element at path (a text object); false for an unknown id or path.
    // The canvas uses this for a dropped field that wants a format.
    static bool applyFormatPreset(Fr3Document &tree, const ElementPath &path, const QString &id);

    // The colours the colour editor offers, with their names.
    static QList<QPair<QString, QColor>> standardColours();
    // A small square of the colour (crossed out when transparent), for lists and the value cell.
    static QIcon colourSwatch(const QColor &colour);

    PropertyModel(
        TemplateDocument &document, DesignerSelection &selection, QObject *parent = nullptr);
    ~PropertyModel() override;

    // Which page's properties show when nothing is selected (the page the canvas shows).
    void setPageIndex(int page);
    // What the rows belong to: "Nazev (Text)", "Vybrány 3 objekty", "Stránka Page1".
    QString caption() const { return m_caption; }
    // The value cell of a property by key; invalid when the selection has no such property.
    QModelIndex valueIndex(const QString &key) const;
    QStringList keys() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A value was refused; message says why, ready to show.
    void refused(const QString &message);
    void captionChanged(const QString &caption);

private:
    struct Property;
    struct Group
    {
        int id; // PropertyGroup
        QList<int> properties; // indices into m_properties
    };

    void refresh();
    const Property *propertyAt(const QModelIndex &index) const;
    QString displayText(const Property &property) const;
    bool refuse(const QString &message);

    TemplateDocument &m_document;
    DesignerSelection &m_selection;
    int m_page = 0;
    bool m_writing = false; // within setData: the document and the selection change together
    QList<ElementPath> m_targets; // the elements being edited
    QStringList m_targetNames;
    std::vector<Property> m_properties; // std::vector: Property is defined in the source
    QList<std::shared_ptr<const QList<PropertyDefinition>>>
        m_tables; // what m_properties point into
    QList<Group> m_groups;
    QString m_caption;
};
