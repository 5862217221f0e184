/*
 * Looks up the canvas's texts by name in a table built once from Latin-1 names and UTF-8 texts.
 * For a count, the text is split at "|" and one form is picked by the Czech rule: one, two to
 * four, or many. %n is then replaced with the number. A name missing from the table warns and
 * yields the name itself.
 */
#include "canvastexts.h"

#include <QHash>
#include <QStringList>

namespace {

struct Entry
{
    const char *name;
    const char *text;
};

// clang-format off
const Entry czech[] = {
    { "band.reportTitle", "Titulek sestavy" },
    { "band.pageHeader", "Záhlaví stránky" },
    { "band.columnHeader", "Záhlaví sloupce" },
    { "band.header", "Záhlaví dat" },
    { "band.groupHeader", "Záhlaví skupiny" },
    { "band.masterData", "Data: %1" },
    { "band.detailData", "Podřízená data: %1" },
    { "band.groupFooter", "Zápatí skupiny" },
    { "band.footer", "Zápatí dat" },
    { "band.child", "Navazující pás" },
    { "band.columnFooter", "Zápatí sloupce" },
    { "band.reportSummary", "Souhrn sestavy" },
    { "band.pageFooter", "Zápatí stránky" },
    { "band.overlay", "Podklad stránky" },
    { "band.other", "Pás %1" },
    { "band.unbound", "bez dat" },
    { "step.move", "Přesunout %n objekt|Přesunout %n objekty|Přesunout %n objektů" },
    { "step.nudge", "Posunout %n objekt|Posunout %n objekty|Posunout %n objektů" },
    { "step.resize", "Změnit velikost objektu|Změnit velikost %n objektů|Změnit velikost %n objektů" },
    { "step.insert", "Vložit objekt %1" },
    { "step.editText", "Upravit text objektu %1" },
    { "step.barcodeData", "Nastavit data čárového kódu" },
};
// clang-format on

const QHash<QString, QString> &table()
{
    // Built on the first call and kept for the life of the program; a duplicate name would keep
    // only the last entry inserted.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> t;
        for (const Entry &e : czech)
            t.insert(QString::fromLatin1(e.name), QString::fromUtf8(e.text));
        return t;
    }();
    return texts;
}

// Czech plural forms: 1; 2–4; everything else.
int czechForm(int count)
{
    // The sign is dropped, so -3 takes the same form as 3. 1 gives 0, 3 gives 1, and 0, 5 or 12
    // give 2.
    const int n = count < 0 ? -count : count;
    return n == 1 ? 0 : (n >= 2 && n <= 4 ? 1 : 2);
}

} // namespace

QString canvasText(const char *name)
{
    const QString key = QString::fromLatin1(name);
    const auto found = table().constFind(key);
    if (found != table().constEnd())
        return *found;
    // The name itself is shown, so a missing text stays visible on the canvas instead of coming
    // out empty.
    qWarning("canvasText: no text named \"%s\"", name);
    return key;
}

QString canvasText(const char *name, int count)
{
    const QStringList forms = canvasText(name).split(u'|');
    // The index is clamped to the last form, so a text with no "|" serves every count. For
    // example, "step.move" with 3 takes its second form and gives "Přesunout 3 objekty".
    QString text = forms.value(std::min<qsizetype>(czechForm(count), forms.size() - 1));
    return text.replace(QLatin1String("%n"), QString::number(count));
}
