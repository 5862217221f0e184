/*
 * Shared helpers for the page exports: the no-pages error, and the warnings gathered from the
 * template, the layout and the font lookup.
 */
#include "pageexport.h"

#include "fontresolver.h"
#include "templateerror.h"

#include <QCoreApplication>

namespace {

// The layout step notes what it had to leave out in the prepared report where it does so.
template<typename Prepared> QStringList layoutWarnings(const Prepared &prepared)
{
    // Compiles either way: a prepared report type without a warnings member adds none.
    if constexpr (requires { prepared.warnings; })
        return prepared.warnings;
    else
        return {};
}

}

namespace PageExport {

QString noPagesText()
{
    return QCoreApplication::translate("PageExport",
        "Sestava nemá žádnou stránku (je seznam prázdný?), není co exportovat. Žádný soubor "
        "nebyl zapsán.");
}

void requirePages(const PreparedReport &prepared)
{
    if (prepared.pageCount() == 0)
        throw TemplateError(noPagesText());
}

QStringList warnings(const PreparedReport &prepared)
{
    // Template warnings come first, then layout warnings not already listed, then font notes,
    // which are not checked for repeats. Without a report, only the layout's warnings remain.
    QStringList all = prepared.report ? prepared.report->warnings : QStringList();
    for (const QString &warning : layoutWarnings(prepared))
        if (!all.contains(warning))
            all.append(warning);
    if (prepared.report)
        all += FontResolver::substitutionNotes(*prepared.report);
    return all;
}

}
