/*
 * Picks the font family that prints for each family a template names, and builds the QFont a text
 * is painted in. A missing family goes to a substitute, and the substitute's character widths
 * either match the named family or do not. Program fonts are registered first, then look-ups walk
 * the substitute table, prefer families the program brought, and cache each answer by lower-case
 * name under a shared lock, so painting threads can ask at once. The cached answers also feed the
 * width check and the per-report notes about substituted fonts.
 */
#include "fontresolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QPaintDevice>

#include <mutex>
#include <shared_mutex>

namespace FontResolver {

namespace {

// For one named family: sameWidths lists families with the same glyph advances, and lookAlikes
// lists families of other advances that are tried only when no same-width family is installed. An
// empty list means no such family is known.
struct Substitutes
{
    QStringList sameWidths; // metric-compatible families, best first
    QStringList lookAlikes; // of other widths
};

const QHash<QString, Substitutes> &substitutes()
{
    // Keys are lower case, and lookUp trims and lowers a name before it searches here.
    static const QHash<QString, Substitutes> table = {
        { "arial", { { "Liberation Sans", "Arimo", "Nimbus Sans" }, {} } },
        { "helvetica", { { "Liberation Sans", "Arimo", "Nimbus Sans" }, {} } },
        { "arial narrow",
            { { "Liberation Sans Narrow", "Nimbus Sans Narrow" }, { "Liberation Sans" } } },
        { "times new roman", { { "Liberation Serif", "Tinos", "Nimbus Roman" }, {} } },
        { "times", { { "Liberation Serif", "Tinos", "Nimbus Roman" }, {} } },
        { "courier new", { { "Liberation Mono", "Cousine", "Nimbus Mono PS" }, {} } },
        { "courier", { { "Liberation Mono", "Cousine", "Nimbus Mono PS" }, {} } },
        { "calibri", { { "Carlito" }, { "Liberation Sans" } } },
        { "cambria", { { "Caladea" }, { "Liberation Serif" } } },
        { "microsoft sans serif", { {}, { "Liberation Sans", "DejaVu Sans" } } },
        { "ms sans serif", { {}, { "Liberation Sans", "DejaVu Sans" } } },
        { "arial black", { {}, { "Liberation Sans", "DejaVu Sans" } } },
        { "tahoma", { {}, { "DejaVu Sans", "Liberation Sans" } } },
        { "verdana", { {}, { "DejaVu Sans", "Liberation Sans" } } },
        { "segoe ui", { {}, { "DejaVu Sans", "Liberation Sans" } } },
        { "roboto", { {}, { "Liberation Sans", "DejaVu Sans" } } },
        { "roboto condensed",
            { {},
                { "Liberation Sans Narrow", "Nimbus Sans Narrow", "DejaVu Sans Condensed",
                    "Liberation Sans" } } },
    };
    return table;
}

// The families of the program's own fonts, registered at start-up before any look-up.
QStringList &programFamilies()
{
    static QStringList families;
    return families;
}

// The families found so far, by the lower-case name asked for. Painting threads of the image
// exports ask at the same time as the window's thread: the map is guarded, and a name is looked
// up outside the lock (two threads finding the same new name find the same family).
struct FoundFamilies
{
    std::shared_mutex lock;
    QHash<QString, Resolved> byName;
};

FoundFamilies &foundFamilies()
{
    static FoundFamilies found;
    return found;
}

QString installed(const QString &name)
{
    // The installed families are read once, at the first call, so fonts registered later are not
    // found; addProgramFonts has to run before any look-up.
    static const QStringList families = QFontDatabase::families();
    for (const QString &f : families)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

// The first of names that is installed, those the program brings first.
QString firstInstalled(const QStringList &names)
{
    // There are two passes over the same list: the first accepts only families the program
    // registered, the second any installed family. For example, with { A, B, C } where the program
    // brought C and the system has A, the first pass returns C.
    for (const bool programsOwn : { true, false })
        for (const QString &name : names)
            if (!programsOwn || programFamilies().contains(name, Qt::CaseInsensitive))
                if (const QString found = installed(name); !found.isEmpty())
                    return found;
    return {};
}

Resolved lookUp(const QString &named)
{
    // An installed family keeps its own name, in the database's spelling, and is marked as neither
    // substituted nor of other widths.
    if (const QString found = installed(named); !found.isEmpty())
        return { found, false, true };
    const auto s = substitutes().constFind(named.trimmed().toLower());
    if (s != substitutes().constEnd()) {
        // A same-width substitute sets sameWidths, so changesWidths stays false. For example, a
        // missing "Calibri" with "Carlito" installed gives { "Carlito", true, true }.
        if (const QString same = firstInstalled(s->sameWidths); !same.isEmpty())
            return { same, true, true };
        if (const QString alike = firstInstalled(s->lookAlikes); !alike.isEmpty())
            return { alike, true, false };
    }
    // When neither list has an installed family, the fixed sans fallback is used. If even that is
    // missing, the named family is handed on unchanged, but it is still marked substituted and of
    // other widths.
    const QString fallback = installed(QStringLiteral("Liberation Sans"));
    return { fallback.isEmpty() ? named : fallback, true, false };
}

void noteFonts(const std::vector<ReportObject> &objects, QStringList *seen)
{
    // Only visible text and 1-D bar code objects count, and families are compared
    // case-insensitively, so each family is kept once, in the order it is first seen.
    for (const ReportObject &o : objects)
        if (o.visible && (o.kind == ObjectKind::Memo || o.kind == ObjectKind::Barcode)
            && !seen->contains(o.font.family, Qt::CaseInsensitive))
            seen->append(o.font.family);
}

} // namespace

QStringList addProgramFonts(const QString &folder)
{
    QStringList added;
    const QDir fonts(folder);
    for (const QString &file :
        fonts.entryList({ QStringLiteral("*.ttf"), QStringLiteral("*.otf") }, QDir::Files)) {
        // A file that fails to load gives a negative id and is skipped without a note.
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (id < 0)
            continue;
        for (const QString &family : QFontDatabase::applicationFontFamilies(id))
            if (!added.contains(family))
                added << family;
    }
    // These families are what firstInstalled favours in its first pass.
    for (const QString &family : added)
        if (!programFamilies().contains(family))
            programFamilies() << family;
    return added;
}

Resolved resolve(const QString &named)
{
    FoundFamilies &found = foundFamilies();
    // Names that differ only in case share one cache entry.
    const QString key = named.toLower();
    {
        const std::shared_lock reading(found.lock);
        const auto hit = found.byName.constFind(key);
        if (hit != found.byName.constEnd())
            return *hit;
    }
    // The look-up runs outside the lock, so two threads may both look up the same new name. Both
    // get the same answer, and the second insert only rewrites it.
    const Resolved chosen = lookUp(named);
    const std::unique_lock writing(found.lock);
    found.byName.insert(key, chosen);
    return chosen;
}

QString family(const QString &named)
{
    return resolve(named).family;
}

bool changesWidths(const QString &named)
{
    const Resolved r = resolve(named);
    return r.substituted && !r.sameWidths;
}

QFont font(const FontSpec &fontSpec, double pixelHeight, const QPaintDevice *device)
{
    QFont f(family(fontSpec.family));
    // Point sizes keep fractions where pixel sizes would be rounded to whole device units.
    const int dpi = device ? device->logicalDpiY() : 96;
    f.setPointSizeF(std::max(0.1, pixelHeight * 72.0 / dpi));
    // The style word carries bold in bit 1, italic in 2, underline in 4 and strike-out in 8.
    f.setBold(fontSpec.style & 1);
    f.setItalic(fontSpec.style & 2);
    f.setUnderline(fontSpec.style & 4);
    f.setStrikeOut(fontSpec.style & 8);
    f.setKerning(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QStringList substitutionNotes(const Report &report)
{
    QStringList families;
    // Objects on hidden bands are left out.
    for (const ReportPage &page : report.pages) {
        noteFonts(page.objects, &families);
        for (const Band &band : page.bands)
            if (band.visible)
                noteFonts(band.objects, &families);
    }
    QStringList notes;
    for (const QString &named : std::as_const(families)) {
        const Resolved r = resolve(named);
        if (!r.substituted)
            continue;
        // Each substituted family gets one note; the wording differs when the substitute keeps the
        // character widths and when texts will be shrunk to fit their boxes.
        notes.append(r.sameWidths
                ? QCoreApplication::translate("FontResolver",
                      "Písmo „%1“ zde není nainstalované; tiskne se písmem „%2“ se stejnými "
                      "šířkami znaků.")
                      .arg(named, r.family)
                : QCoreApplication::translate("FontResolver",
                      "Písmo „%1“ zde není nainstalované; tiskne se písmem „%2“ s jinými šířkami "
                      "znaků, texty se zmenší tak, aby zůstaly ve svých rámečcích.")
                      .arg(named, r.family));
    }
    return notes;
}

}
