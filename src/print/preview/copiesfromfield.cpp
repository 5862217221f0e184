/*
 * Builds the expanded row list once, in the constructor. It reads the count field of each row and
 * appends that row's index as many times as the count says. Afterwards rowCount and value work
 * only through m_sourceRow and the wrapped rows.
 */
#include "copiesfromfield.h"

#include "renderlimits.h"
#include "templateerror.h"

#include <QCoreApplication>
#include <cmath>
#include <optional>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CopiesFromField", text);
}

// Labels for a count of goods; nothing when the text is no number.
std::optional<double> labelsFor(const QString &text)
{
    // A decimal comma is accepted: " 2,5 " becomes 2.5 and then 3 labels, while -1 or 0 give none.
    QString number = text.trimmed();
    number.replace(u',', u'.');
    bool ok = false;
    const double count = number.toDouble(&ok);
    // Infinity and NaN are refused even when they parse as numbers.
    if (!ok || !std::isfinite(count))
        return std::nullopt;
    return count <= 0 ? 0 : std::ceil(count);
}

}

CopiesFromField::CopiesFromField(const DataSource &rows, const QString &fieldName)
    : m_rows(rows)
{
    const int field = rows.fieldIndex(fieldName);
    if (field < 0)
        throw TemplateError(tr("Pole %1, podle kterého se má tisknout počet štítků, v seznamu "
                               "není.")
                                .arg(fieldName));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString text = rows.value(row, field).toString();
        const std::optional<double> copies
            = text.trimmed().isEmpty() ? std::optional<double>(1) : labelsFor(text);
        if (!copies)
            throw TemplateError(tr("„%1“ v poli %2 na řádku %3 seznamu není počet kusů.")
                                    .arg(text.trimmed(), fieldName)
                                    .arg(row + 1));
        if (*copies > maxCopiesPerRow)
            throw TemplateError(
                tr("Počet kusů %1 v poli %2 na řádku %3 seznamu je příliš velký (nejvýše %4).")
                    .arg(text.trimmed(), fieldName)
                    .arg(row + 1)
                    .arg(maxCopiesPerRow));
        // Checked before the insert, so the list never grows past the limit, and the error is
        // raised at the first row that would cross it.
        if (m_sourceRow.size() + qsizetype(*copies) > RenderLimits::maxPlacedBands)
            throw TemplateError(tr("Podle pole %1 by se tisklo více než %2 štítků.")
                                    .arg(fieldName)
                                    .arg(RenderLimits::maxPlacedBands));
        // Appends copies entries that each hold row; a count of zero appends nothing.
        m_sourceRow.insert(m_sourceRow.size(), qsizetype(*copies), row);
    }
}
