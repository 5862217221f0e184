/*
 * Builds the panel's values and moves one through a drag. List fields come from
 * ListModel::fieldNames under the data set of a default ExpressionContext. System values wrap
 * their name in brackets. toMimeData writes the JSON format plus plain text, and fromMimeData
 * reads the JSON back with the same acceptance rule as CanvasDrop::from.
 */
#include "datapanelfield.h"

#include "designertexts.h"
#include "expression.h"
#include "listmodel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

const char *const DataPanelField::mimeType = "application/x-lemmik-designer-field";

namespace {

// The price prints as a price: PropertyModel's format preset of that id.
const QString priceField = QStringLiteral("cena");
// The field named cena gets this display format preset in listFields.
const QString pricePreset = QStringLiteral("price");

DataPanelField systemValue(const char *name, const char *description)
{
    DataPanelField value;
    value.expression = QString::fromLatin1(name);
    // The same string is both forms of a system value: Page# is its expression and [Page#] its
    // text and label.
    value.text = u'[' + value.expression + u']';
    value.label = value.text;
    value.description = designerText(description);
    return value;
}

} // namespace

QList<DataPanelField> DataPanelField::listFields()
{
    const QString dataSet = ExpressionContext().dataSetName;
    QList<DataPanelField> fields;
    for (const QString &name : ListModel::fieldNames()) {
        DataPanelField f;
        f.label = name;
        // The description's key is made from the field name: "data.field." followed by the name.
        f.description = designerText(QByteArray("data.field." + name.toLatin1()).constData());
        f.dataSet = dataSet;
        f.field = name;
        // The two spellings differ only in their brackets: [ds."nazev"] for a text object and
        // <ds."nazev"> for an expression.
        f.text = QStringLiteral("[%1.\"%2\"]").arg(dataSet, name);
        f.expression = QStringLiteral("<%1.\"%2\">").arg(dataSet, name);
        if (name == priceField)
            f.format = pricePreset;
        fields.append(f);
    }
    return fields;
}

QList<DataPanelField> DataPanelField::systemValues()
{
    return {
        systemValue("Page#", "data.system.page"),
        systemValue("TotalPages#", "data.system.totalPages"),
        systemValue("Line#", "data.system.line"),
        systemValue("Date", "data.system.date"),
        systemValue("Time", "data.system.time"),
    };
}

QMimeData *DataPanelField::toMimeData() const
{
    QJsonObject json {
        { "text", text },
        { "expression", expression },
        { "dataSet", dataSet },
        { "field", field },
    };
    // "format" is left out when empty; a reader treats a missing member as empty anyway.
    if (!format.isEmpty())
        json.insert(QStringLiteral("format"), format);
    auto *data = new QMimeData;
    data->setData(
        QString::fromLatin1(mimeType), QJsonDocument(json).toJson(QJsonDocument::Compact));
    // The plain text copy lets a drop into an ordinary text field insert the bracketed text.
    data->setText(text);
    return data;
}

std::optional<DataPanelField> DataPanelField::fromMimeData(const QMimeData *data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(mimeType)))
        return std::nullopt;
    const QJsonDocument document
        = QJsonDocument::fromJson(data->data(QString::fromLatin1(mimeType)));
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    DataPanelField f;
    f.text = json.value(QStringLiteral("text")).toString();
    f.expression = json.value(QStringLiteral("expression")).toString();
    f.dataSet = json.value(QStringLiteral("dataSet")).toString();
    f.field = json.value(QStringLiteral("field")).toString();
    f.format = json.value(QStringLiteral("format")).toString();
    // A value without text or expression is refused, the same rule CanvasDrop::from applies.
    if (f.text.isEmpty() || f.expression.isEmpty())
        return std::nullopt;
    // A drag does not carry label or description. The label is rebuilt from the field name, or
    // from the text for a system value, and description stays empty.
    f.label = f.field.isEmpty() ? f.text : f.field;
    return f;
}
