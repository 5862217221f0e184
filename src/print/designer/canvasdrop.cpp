/*
 * Turns the MIME data of a drag into a CanvasDrop. The panel's JSON format is read member by
 * member and is accepted only when it has both a text and an expression. Failing that, the plain
 * format's UTF-8 text is trimmed and split into its parts by fromText. carriesField only checks
 * for either format, without parsing anything, while from() does the full reading and returns
 * nothing for data it cannot use.
 */
#include "canvasdrop.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QRegularExpression>

namespace {

const QString panelType = QStringLiteral("application/x-lemmik-designer-field");
const QString plainType = QStringLiteral("application/x-lemmik-field");

// [ds."field"] as the parts of an expression: <ds."field">, ds and field; another [expression]
// becomes the expression inside its brackets.
CanvasDrop fromText(const QString &text)
{
    CanvasDrop drop;
    drop.text = text;
    // A data-set name with no spaces, dots, quotes or brackets, then a dot and a quoted field
    // name, with optional spaces just inside the brackets. For example, [ds."nazev"] gives dataSet
    // ds, field nazev and expression <ds."nazev">.
    static const QRegularExpression field(
        QStringLiteral(R"re(^\[\s*([^\s."\[\]]+)\."([^"]+)"\s*\]$)re"));
    if (const QRegularExpressionMatch m = field.match(text); m.hasMatch()) {
        drop.dataSet = m.captured(1);
        drop.field = m.captured(2);
        drop.expression = QStringLiteral("<%1.\"%2\">").arg(drop.dataSet, drop.field);
    } else if (text.startsWith(u'[') && text.endsWith(u']') && text.count(u'[') == 1) {
        drop.expression = text.mid(1, text.size() - 2).trimmed();
    } else {
        // Anything else becomes a quoted string literal with each single quote doubled: it's
        // becomes 'it''s'.
        drop.expression
            = QStringLiteral("'%1'").arg(QString(text).replace(u'\'', QLatin1String("''")));
    }
    return drop;
}

} // namespace

bool CanvasDrop::carriesField(const QMimeData *data)
{
    return data && (data->hasFormat(panelType) || data->hasFormat(plainType));
}

std::optional<CanvasDrop> CanvasDrop::from(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    // When both formats are present, the panel's JSON wins and the plain text is never looked at.
    if (data->hasFormat(panelType)) {
        const QJsonDocument document = QJsonDocument::fromJson(data->data(panelType));
        if (!document.isObject())
            return std::nullopt;
        const QJsonObject json = document.object();
        CanvasDrop drop;
        drop.text = json.value(QStringLiteral("text")).toString();
        drop.expression = json.value(QStringLiteral("expression")).toString();
        drop.dataSet = json.value(QStringLiteral("dataSet")).toString();
        drop.field = json.value(QStringLiteral("field")).toString();
        drop.format = json.value(QStringLiteral("format")).toString();
        // Missing or non-string members read as empty strings, so a JSON object without text or
        // expression is refused rather than half used.
        if (drop.text.isEmpty() || drop.expression.isEmpty())
            return std::nullopt;
        return drop;
    }
    if (data->hasFormat(plainType)) {
        const QString text = QString::fromUtf8(data->data(plainType)).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return fromText(text);
    }
    return std::nullopt;
}
