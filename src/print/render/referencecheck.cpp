/*
 * Evaluates each expression and data field of the visible text and bar code objects against the
 * first record, and collects one note for each object that reads an unknown name, field or data
 * set. unknownNames builds a single context and walks every page's objects and every visible band.
 * checkObjects filters the objects, and unknownIn picks the printed value's source in the same
 * order that TextExpander::expand and barcodeData use. check and checkText run the evaluator and
 * keep only unknown-name errors.
 */
#include "referencecheck.h"

#include "datasource.h"
#include "expression.h"
#include "textexpander.h"

#include <QCoreApplication>

namespace {

// The names in one expression that the report lacks; other errors (a division by zero, a
// value of the wrong kind) depend on the record and are not this check's business.
void check(const QString &expression, const ExpressionContext &context, QStringList *unknown)
{
    try {
        Expression::evaluate(expression, context);
    } catch (const UnknownNameError &e) {
        // Each name is kept once per object, so a name read in two brackets of one text gives one
        // entry.
        if (!unknown->contains(e.text()))
            unknown->append(e.text());
    } catch (const ExpressionError &) {
    }
}

// Every [expression] of a text, as the text expander finds them.
void checkText(const QString &text, const ExpressionContext &context, QStringList *unknown)
{
    // After each bracket the search resumes past its closing bracket, so brackets nested inside an
    // expression are not checked on their own. An unclosed bracket ends the scan, as it ends
    // expansion.
    for (qsizetype open = text.indexOf(u'['); open >= 0; open = text.indexOf(u'[', open + 1)) {
        const qsizetype close = TextExpander::closingBracket(text, open);
        if (close < 0)
            return;
        QString expression, tag;
        // The inline format tag is dropped, and only the expression part is evaluated.
        TextExpander::splitFormat(text.mid(open + 1, close - open - 1), &expression, &tag);
        check(expression, context, unknown);
        open = close;
    }
}

// Data set names match regardless of case, as in TextExpander.
bool boundToList(const ReportObject &o, const ExpressionContext &context)
{
    return o.dataSetName.compare(context.dataSetName, Qt::CaseInsensitive) == 0;
}

// What an object's printed value reads, in the order the painter reads it.
QStringList unknownIn(const ReportObject &o, const ExpressionContext &context)
{
    QStringList unknown;
    // True only when the field really exists in the bound data set, the one case where the printed
    // value bypasses both the text and the expression.
    const bool hasField = !o.dataField.isEmpty() && context.data && boundToList(o, context)
        && context.data->fieldIndex(o.dataField) >= 0;
    // Memos mirror expand: a found field wins; otherwise the text is scanned only when expressions
    // are allowed.
    if (o.kind == ObjectKind::Memo) {
        if (!hasField && o.allowExpressions)
            checkText(o.text, context, &unknown);
        return unknown;
    }
    // From here bar codes mirror barcodeData branch by branch: missing field, foreign data set,
    // Expression, then Text.
    if (hasField)
        return unknown;
    if (!o.dataField.isEmpty() && boundToList(o, context)) {
        unknown.append(QCoreApplication::translate("Expression", "pole „%1“ v datové sadě „%2“ neexistuje")
                           .arg(o.dataField, o.dataSetName));
    } else if (!o.dataField.isEmpty() && !o.dataSetName.isEmpty()) {
        unknown.append(QCoreApplication::translate("Expression", "datová sada „%1“ neexistuje")
                           .arg(o.dataSetName));
    } else if (!o.expression.trimmed().isEmpty()) {
        check(o.expression, context, &unknown);
    } else {
        checkText(o.text, context, &unknown);
    }
    return unknown;
}

void checkObjects(const std::vector<ReportObject> &objects, const ExpressionContext &context,
    QStringList *notes)
{
    for (const ReportObject &o : objects) {
        // Only visible memos and the two bar code kinds are checked.
        if (!o.visible
            || (o.kind != ObjectKind::Memo && o.kind != ObjectKind::Barcode
                && o.kind != ObjectKind::Barcode2D))
            continue;
        // One note per object lists all of its unknown names, joined by commas.
        const QStringList unknown = unknownIn(o, context);
        if (!unknown.isEmpty())
            notes->append(QCoreApplication::translate("ReferenceCheck",
                "Objekt „%1“: %2; místo hodnoty se tiskne chyba.")
                              .arg(o.name, unknown.join(QStringLiteral(", "))));
    }
}

} // namespace

QStringList ReferenceCheck::unknownNames(
    const Report &report, const DataSource &data, const QDateTime &now)
{
    ExpressionContext context;
    context.data = &data;
    context.variables = &report.variables;
    context.row = data.rowCount() > 0 ? 0 : -1;
    context.line = 1;
    context.now = now;
    QStringList notes;
    // Page-level objects are checked whatever their visibility in bands. Invisible bands are
    // skipped together with their objects.
    for (const ReportPage &page : report.pages) {
        checkObjects(page.objects, context, &notes);
        for (const Band &band : page.bands)
            if (band.visible)
                checkObjects(band.objects, context, &notes);
    }
    return notes;
}
