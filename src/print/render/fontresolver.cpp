#include "fontresolver.h"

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
    QString chosen = find(named);
    if (chosen.isEmpty()) {
        for (const auto &s : substitutes) {
            if (s.first == key) {
                for (const QString &candidate : s.second) {
                    chosen = find(candidate);
                    if (!chosen.isEmpty())
                        break;
                }
            }
        }
    }
    if (chosen.isEmpty())
        chosen = find(QStringLiteral("Liberation Sans"));
    if (chosen.isEmpty())
        chosen = named;
    return chosen;
}

} // namespace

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
