#pragma once

#include <QHash>
#include <QString>

// Every text the template designer shows, looked up by a name ("menu.file", "prop.left",
// "step.move"). Czech is built in. The report texts of the current language replace an entry by
// the same name with "designer." before it ("designer.menu.file"): the language folders
// lngs/report/<code>/ carry the window's texts in frxrcDesgn.xml and the property panel's in
// frxrcInsp.xml. A loaded text that loses or gains a place marker (%1) is not used; the Czech one
// stands in for it. No widget of the designer carries a literal of its own.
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
// The text of a name made at run time ("barType." + a type read from a template); fallback when
// the table has no such name.
QString designerText(const QString &name, const QString &fallback);

namespace DesignerTexts {
// The built-in Czech table.
const QHash<QString, QString> &builtIn();
// The name of an entry among the report texts ("designer.menu.file").
QString reportTextName(const QString &name);
// True for the entries of the property panel, which a language keeps in frxrcInsp.xml.
bool isInspectorText(const QString &name);
// Entries that replace the built-in ones of the same name (from a language file); an empty hash
// goes back to Czech.
void setReplacements(const QHash<QString, QString> &texts);
// Counts the replacements and the loads of report texts, so that whoever keeps texts made from
// the table knows when to make them again.
int generation();
}
