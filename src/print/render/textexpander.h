#pragma once

#include "expression.h"
#include "report.h"

// The printed text of a text object: every [expression] in its text replaced by its value,
// formatted by an inline format ([expr #n%2.2f], [expr #n0.00], [expr #ddd.mm.yyyy]) or else by
// the object's DisplayFormat. An expression that cannot be evaluated prints as a visible marker
// "[?…]" and the rest of the text still prints.
namespace TextExpander {

QString expand(const ReportObject &object, const ExpressionContext &context);

// The position of the bracket that closes the one at open, skipping quoted text and nested
// brackets; -1 when it is never closed.
qsizetype closingBracket(const QString &text, qsizetype open, bool honourQuotes = true);

// Splits "expr #n%2.2f" into the expression and its format tag (" #" outside quotes).
void splitFormat(const QString &inner, QString *expression, QString *tag);

// The text of one value as the object formats it.
QString formatValue(const QVariant &value, const ReportObject &object);

// The text of one [..] expression with an optional inline format tag.
QString evaluateBracket(
    const QString &inner, const ReportObject &object, const ExpressionContext &context);

// The data a bar code encodes: its DataField, else its Expression, else its Text. A DataField
// that the bound data set lacks, like an expression that cannot be evaluated, sets *error.
QString barcodeData(const ReportObject &object, const ExpressionContext &context, QString *error);

}
