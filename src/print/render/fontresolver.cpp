#include "fontresolver.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QPaintDevice>

#include <mutex>
#include <shared_mutex>

namespace FontResolver {

namespace {

// The families found so far, by the lower-case name asked for. Painting threads of the image
// exports ask at the same time as the window's thread: the map is guarded, and a name is looked
// up outside the lock (two threads finding the same new name find the same family).
struct FoundFamilies
{
    std::shared_mutex lock;
    QHash<QString, QString> byName;
};

FoundFamilies &foundFamilies()
{
    static FoundFamilies found;
    return found;
}

// The families of the program's own fonts, registered at start-up before any look-up.
QStringList &programFamilies()
{
    static QStringList families;
    return families;
}

QString lookUp(const QString &named, const QString &key)
{
    static const QStringList installed = QFontDatabase::families();
    auto find = [](const QString &name) -> QString {
        for (const QString &f : installed)
            if (f.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        return {};
    };
    static const QList<QPair<QString, QStringList>> substitutes = {
        { "arial", { "Liberation Sans", "Arimo", "DejaVu Sans" } },
        { "helvetica", { "Liberation Sans", "DejaVu Sans" } },
        { "microsoft sans serif", { "Liberation Sans", "DejaVu Sans" } },
        { "ms sans serif", { "Liberation Sans", "DejaVu Sans" } },
        { "arial narrow", { "Liberation Sans Narrow", "Nimbus Sans Narrow", "Liberation Sans" } },
        { "arial black", { "Liberation Sans", "DejaVu Sans" } },
        { "times new roman", { "Liberation Serif", "Tinos", "DejaVu Serif" } },
        { "times", { "Liberation Serif", "DejaVu Serif" } },
        { "courier new", { "Liberation Mono", "Cousine", "DejaVu Sans Mono" } },
        { "courier", { "Liberation Mono", "DejaVu Sans Mono" } },
        { "tahoma", { "DejaVu Sans", "Liberation Sans" } },
        { "verdana", { "DejaVu Sans", "Liberation Sans" } },
        { "segoe ui", { "DejaVu Sans", "Liberation Sans" } },
        { "roboto", { "Liberation Sans", "DejaVu Sans" } },
        { "roboto condensed",
            { "Liberation Sans Narrow", "Nimbus Sans Narrow", "DejaVu Sans Condensed",
                "Liberation Sans" } },
    };
    // The substitutes for a name, those the program brings first.
    const auto substitute = [&](const QString &lowerName) -> QString {
        for (const auto &s : substitutes) {
            if (s.first != lowerName)
                continue;
            for (const bool programsOwn : { true, false }) {
                for (const QString &candidate : s.second) {
                    if (programsOwn
                        && !programFamilies().contains(candidate, Qt::CaseInsensitive))
                        continue;
                    const QString found = find(candidate);
                    if (!found.isEmpty())
                        return found;
                }
            }
        }
        return {};
    };
    QString chosen = find(named);
    if (chosen.isEmpty())
        chosen = substitute(key);
    if (chosen.isEmpty())
        chosen = substitute(QStringLiteral("arial"));
    if (chosen.isEmpty())
        chosen = named;
    return chosen;
}

} // namespace

QStringList addProgramFonts(const QString &folder)
{
    QStringList added;
    const QDir fonts(folder);
    for (const QString &file :
        fonts.entryList({ QStringLiteral("*.ttf"), QStringLiteral("*.otf") }, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (id < 0)
            continue;
        for (const QString &family : QFontDatabase::applicationFontFamilies(id))
            if (!added.contains(family))
                added << family;
    }
    for (const QString &family : added)
        if (!programFamilies().contains(family))
            programFamilies() << family;
    return added;
}

QString family(const QString &named)
{
    FoundFamilies &found = foundFamilies();
    const QString key = named.toLower();
    {
        const std::shared_lock reading(found.lock);
        const auto hit = found.byName.constFind(key);
        if (hit != found.byName.constEnd())
            return *hit;
    }
    const QString chosen = lookUp(named, key);
    const std::unique_lock writing(found.lock);
    found.byName.insert(key, chosen);
    return chosen;
}

QFont font(const FontSpec &fontSpec, double pixelHeight, const QPaintDevice *device)
{
    QFont f(family(fontSpec.family));
    // Point sizes keep fractions where pixel sizes would be rounded to whole device units.
    const int dpi = device ? device->logicalDpiY() : 96;
    f.setPointSizeF(std::max(0.1, pixelHeight * 72.0 / dpi));
    f.setBold(fontSpec.style & 1);
    f.setItalic(fontSpec.style & 2);
    f.setUnderline(fontSpec.style & 4);
    f.setStrikeOut(fontSpec.style & 8);
    f.setKerning(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}
