/*
 * Turns a text object's template text into printed text. expand either formats the bound data
 * field's value directly or walks the text bracket by bracket. It uses closingBracket to find each
 * end, splitFormat to cut off an inline format tag, and evaluateBracket to evaluate the expression
 * and format its value. Values are formatted by applyTag for inline tags or by formatValue for the
 * object's DisplayFormat, both through ValueFormat. An evaluation error becomes an inline marker,
 * so one bad bracket leaves the rest of the text printed.
 */
#include "textexpander.h"

#include "datasource.h"
#include "valueformat.h"

namespace TextExpander {

qsizetype closingBracket(const QString &text, qsizetype open, bool honourQuotes)
{
    int depth = 0;
    QChar quote;
    // depth counts nested brackets, and brackets inside quotes are ignored: in [Name + ']'] the
    // quoted bracket is skipped and the last one closes. The rescan without quotes either finds a
    // bracket or gives -1, so it never recurses again.
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        // Outside any bracket a double quote is plain text; once inside, both quote kinds open
        // quoted text.
        if (honourQuotes && (c == u'\'' || (c == u'"' && depth > 0)))
            quote = c;
        else if (c == u'[')
            ++depth;
        else if (c == u']' && --depth == 0)
            return i;
    }
    // A quote left open: close the bracket anyway, so the expression shows as broken.
    return honourQuotes && !quote.isNull() ? closingBracket(text, open, false) : -1;
}

void splitFormat(const QString &inner, QString *expression, QString *tag)
{
    QChar quote;
    // Stops two characters before the end so that a kind letter always follows " #": "a #n" splits
    // into "a" and tag "n", and "Price #n0.00" into "Price" and "n0.00".
    for (qsizetype i = 0; i + 2 < inner.size(); ++i) {
        const QChar c = inner[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        // A " #n" inside a quoted string does not split.
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u' ' && inner[i + 1] == u'#') {
            const QChar kind = inner[i + 2].toLower();
            // Only n, d and b, in either case, start a tag, so "a #x" stays one expression.
            if (kind == u'n' || kind == u'd' || kind == u'b') {
                *expression = inner.left(i);
                *tag = inner.mid(i + 2);
                return;
            }
        }
    }
    *expression = inner;
    tag->clear();
}

namespace {

// Only the first character of the decimal separator is used. A thousands separator is taken only
// when it is a single character other than a space; otherwise the Separators default stays.
ValueFormat::Separators separatorsOf(const DisplayFormat &format)
{
    ValueFormat::Separators s;
    if (!format.decimalSeparator.isEmpty())
        s.decimal = format.decimalSeparator[0];
    if (format.thousandSeparator.size() == 1 && format.thousandSeparator != u" ")
        s.thousands = format.thousandSeparator;
    return s;
}

QString applyNumeric(
    const QString &formatStr, const QVariant &value, const ValueFormat::Separators &s)
{
    // A value that is not a number prints as plain text. A format containing % ("%2.2f") goes to
    // formatDelphi, any other non-empty one ("0.00") goes to formatFloat, and an empty one prints
    // plain text.
    double number = 0;
    if (!ValueFormat::toNumber(value, &number))
        return ValueFormat::toText(value);
    if (formatStr.contains(u'%'))
        return ValueFormat::formatDelphi(formatStr, value, s);
    if (formatStr.isEmpty())
        return ValueFormat::toText(value);
    return ValueFormat::formatFloat(formatStr, number, s);
}

// Dates, date-times and times convert directly. Anything else must parse as ISO 8601 text;
// otherwise ok is false and the caller prints plain text.
QDateTime asDateTime(const QVariant &value, bool *ok)
{
    *ok = true;
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODate);
    *ok = parsed.isValid();
    return parsed;
}

QString applyTag(const QString &tag, const QVariant &value, const ReportObject &object)
{
    // tag is never empty here: evaluateBracket calls this only with a tag from splitFormat, which
    // always holds its kind letter, and formatValue prefixes 'b'.
    const QChar kind = tag[0].toLower();
    const QString format = tag.mid(1);
    if (kind == u'n')
        return applyNumeric(format, value, separatorsOf(object.displayFormat));
    if (kind == u'd') {
        bool ok = false;
        const QDateTime dt = asDateTime(value, &ok);
        return ok ? ValueFormat::formatDateTime(format, dt) : ValueFormat::toText(value);
    }
    // #bFalseText,TrueText
    const QStringList texts = format.split(u',');
    bool truth = value.toBool();
    // A string counts as true only when it reads "true" in any case. A missing text prints empty:
    // "#bNo" with a true value gives "".
    if (value.typeId() == QMetaType::QString)
        truth = value.toString().compare(u"true", Qt::CaseInsensitive) == 0;
    return texts.value(truth ? 1 : 0);
}

// With the template's ConvertNulls an empty value prints as the zero of a numeric format (an
// empty price as "0,00 Kč"); in text it stays empty.
QVariant nullConverted(const QVariant &value, bool numeric, const ExpressionContext &context)
{
    return context.convertNulls && numeric && value.isNull() ? QVariant(0.0) : value;
}

bool isNumericTag(const QString &tag)
{
    return !tag.isEmpty() && tag[0].toLower() == u'n';
}

} // namespace

QString formatValue(const QVariant &value, const ReportObject &object)
{
    // Blanks a numeric zero, but a string "0" still prints.
    if (object.hideZeros) {
        double number = 0;
        if (ValueFormat::toNumber(value, &number) && number == 0
            && value.typeId() != QMetaType::QString)
            return {};
    }
    const DisplayFormat &f = object.displayFormat;
    switch (f.kind) {
    case DisplayFormat::Numeric:
        return applyNumeric(f.formatStr, value, separatorsOf(f));
    case DisplayFormat::DateTime: {
        bool ok = false;
        const QDateTime dt = asDateTime(value, &ok);
        // A DateTime format that is empty prints the value as plain text.
        return ok && !f.formatStr.isEmpty() ? ValueFormat::formatDateTime(f.formatStr, dt)
                                            : ValueFormat::toText(value);
    }
    case DisplayFormat::Boolean:
        // Reuses the inline path: a formatStr of "No,Yes" becomes the tag "bNo,Yes".
        return applyTag(u'b' + f.formatStr, value, object);
    case DisplayFormat::Text:
        break;
    }
    return ValueFormat::toText(value);
}

// A broken expression's marker quotes its start: enough to find it in the template, and an
// expression of 100,000 characters costs no more to lay out and print than a short one.
QString quoted(const QString &expression)
{
    constexpr qsizetype shown = 60;
    if (expression.size() <= shown)
        return expression;
    // When the 60th character is the first half of a surrogate pair, the cut moves back by one,
    // giving 59 characters and "…" with no half pair left.
    const qsizetype cut = expression.at(shown - 1).isHighSurrogate() ? shown - 1 : shown;
    return expression.left(cut) + u'…';
}

QString evaluateBracket(
    const QString &inner, const ReportObject &object, const ExpressionContext &context)
{
    QString expression, tag;
    splitFormat(inner, &expression, &tag);
    try {
        // Nulls become zero only when the value will be formatted as a number: by the tag when
        // there is one, otherwise by the object's DisplayFormat.
        const QVariant value = nullConverted(Expression::evaluate(expression, context),
            tag.isEmpty() ? object.displayFormat.kind == DisplayFormat::Numeric : isNumericTag(tag),
            context);
        return tag.isEmpty() ? formatValue(value, object) : applyTag(tag, value, object);
    } catch (const ExpressionError &error) {
        // The marker quotes the bracket's whole inner text, format tag included, followed by the
        // error message.
        return QStringLiteral("[?%1: %2]").arg(quoted(inner), QString::fromStdString(error.what()));
    }
}

QString expand(const ReportObject &object, const ExpressionContext &context)
{
    // DataField wins when it names a field of the bound data set.
    if (!object.dataField.isEmpty() && context.data
        && object.dataSetName.compare(context.dataSetName, Qt::CaseInsensitive) == 0) {
        const int index = context.data->fieldIndex(object.dataField);
        // A DataField that the bound data set lacks falls back to expanding the text.
        if (index >= 0) {
            // A row out of range, such as -1 for an empty list, prints nothing.
            if (context.row < 0 || context.row >= context.data->rowCount())
                return {};
            return formatValue(nullConverted(context.data->value(context.row, index),
                                   object.displayFormat.kind == DisplayFormat::Numeric, context),
                object);
        }
    }
    const QString &text = object.text;
    if (!object.allowExpressions || !text.contains(u'['))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    qsizetype pos = 0;
    while (pos < text.size()) {
        // Literal runs between brackets are copied as they are; an unclosed '[' and everything
        // after it print literally.
        const qsizetype open = text.indexOf(u'[', pos);
        if (open < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, open - pos);
        const qsizetype close = closingBracket(text, open);
        if (close < 0) {
            out += QStringView(text).mid(open);
            break;
        }
        out += evaluateBracket(text.mid(open + 1, close - open - 1), object, context);
        // Resumes after the closing bracket, so "A[x]B" prints "A", then x's value, then "B".
        pos = close + 1;
    }
    return out;
}

QString barcodeData(const ReportObject &object, const ExpressionContext &context, QString *error)
{
    error->clear();
    // Same bound-set test as expand, but here a missing field is an error instead of a fall-back
    // to the text.
    if (!object.dataField.isEmpty() && context.data
        && object.dataSetName.compare(context.dataSetName, Qt::CaseInsensitive) == 0) {
        const int index = context.data->fieldIndex(object.dataField);
        if (index < 0) {
            // Not the design-time sample: a code that scans but is wrong on every label.
            *error = QStringLiteral("pole „%1“ v datové sadě „%2“ neexistuje")
                         .arg(object.dataField, object.dataSetName);
            return {};
        }
        // The field's value is encoded as plain text, without the object's DisplayFormat or null
        // conversion.
        return ValueFormat::toText(context.data->value(context.row, index));
    }
    // A DataField bound to another data set is an error. A DataField whose data set name is empty
    // and not the bound one falls through to Expression and Text.
    if (!object.dataField.isEmpty() && !object.dataSetName.isEmpty()
        && object.dataSetName.compare(context.dataSetName, Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("datová sada „%1“ neexistuje").arg(object.dataSetName);
        return {};
    }
    if (!object.expression.trimmed().isEmpty()) {
        try {
            // The expression's value is encoded as plain text, with no DisplayFormat applied.
            return ValueFormat::toText(Expression::evaluate(object.expression, context));
        } catch (const ExpressionError &e) {
            *error = QString::fromStdString(e.what());
            return {};
        }
    }
    // The text of a bar code may hold [expressions] too.
    ReportObject plain;
    plain.text = object.text;
    return expand(plain, context);
}

}
