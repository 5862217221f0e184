#pragma once

#include <QHash>
#include <QString>

// Every text the template designer shows, looked up by a name ("menu.file", "prop.left",
// "step.move"). Czech is built in; a language file can replace any entry by name, so no widget of
// the designer carries a literal of its own.
//
// A text with a count holds its plural forms separated by "|" in the order one, few (2–4), many
// ("Přesunout %n objekt|Přesunout %n objekty|Přesunout %n objektů"); a text with a single form is
// used for every count. %n stands for the count, %1, %2 … are filled in by the caller
// (QString::arg).
//
// A name missing from the table is a programming error: it is reported with qWarning and the name
// itself is shown, so it is noticed rather than shown as an empty label.
QString designerText(const char *name);
QString designerText(const char *name, int count);

namespace DesignerTexts {
// The built-in Czech table.
const QHash<QString, QString> &builtIn();
// Entries that replace the built-in ones of the same name (from a language file); an empty hash
// goes back to Czech.
void setReplacements(const QHash<QString, QString> &texts);
// Counts the replacements, so that whoever keeps texts made from the table knows when to make
// them again.
int generation();
}
