/*
 * Answers Qt translation calls from the report texts by context and Czech source, ignoring the
 * disambiguation and the plural count.
 */
#include "reporttranslator.h"

#include "reporttexts.h"

QString ReportTranslator::translate(
    const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    // A null result makes Qt try the next translator and, failing all, show the source text
    // unchanged.
    if (!context || !sourceText)
        return QString();
    return ReportTexts::translate(QString::fromUtf8(context), QString::fromUtf8(sourceText));
}
