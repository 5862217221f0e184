/*
 * Scans a report's texts, data fields, expressions, band filters and conditions, variable values
 * and script for the names text1 to text5, and ORs one bit per name into a mask.
 */
#include "templatefields.h"

#include "report.h"
#include "textexpander.h"

#include <QRegularExpression>

namespace {

// A field name standing alone: frxDBDataset1."text2", <text2>, DataField="text2".
void addNamesIn(const QString &expression, int *used)
{
    // Whole word and case-insensitive: TEXT3 sets 1 << 2 = 4, while text12, text6 or mytext3 match
    // nothing.
    static const QRegularExpression name(QStringLiteral("\\btext([1-5])\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch &m : name.globalMatch(expression))
        *used |= 1 << (m.captured(1).toInt() - 1);
}

// Only what stands in brackets is an expression; the rest of a text prints as it is.
void addNamesInText(const QString &text, int *used)
{
    // In texts only the bracketed parts count, so a literal text2 outside brackets sets no bit.
    for (qsizetype open = text.indexOf(u'['); open >= 0; open = text.indexOf(u'[', open + 1)) {
        const qsizetype close = TextExpander::closingBracket(text, open);
        if (close < 0)
            return;
        addNamesIn(text.mid(open + 1, close - open - 1), used);
        open = close;
    }
}

void addObjects(const std::vector<ReportObject> &objects, int *used)
{
    for (const ReportObject &o : objects) {
        addNamesIn(o.dataField, used);
        addNamesIn(o.expression, used);
        addNamesInText(o.text, used);
    }
}

} // namespace

int TemplateFields::usedTexts(const Report &report)
{
    int used = 0;
    for (const ReportPage &page : report.pages) {
        addObjects(page.objects, &used);
        for (const Band &band : page.bands) {
            // Filters and conditions are scanned whole, because they are expressions throughout.
            addNamesIn(band.filter, &used);
            addNamesIn(band.condition, &used);
            addObjects(band.objects, &used);
        }
    }
    for (const auto &variable : report.variables)
        addNamesIn(variable.second, &used);
    addNamesIn(report.script, &used);
    return used;
}
