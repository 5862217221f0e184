/*
 * Keeps each printer's calibration as a "left;top;scale" string under its name in one group of the
 * report settings store. read drops entries that fail to parse, fall outside the limits or have an
 * empty name. write stores only the non-neutral entries. takeOverOld adds given calibrations and
 * the page setup group's offsets to the stored ones, then writes both groups back.
 */
#include "printercalibrations.h"

#include "reportsettingsstore.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool inRange(const PrinterCalibration &c)
{
    // Each offset is limited on its own, so (50, -50) mm passes and (50.1, 0) does not.
    const double limit = PrinterCalibration::maxOffsetMm;
    return std::abs(c.offsetMm.x()) <= limit && std::abs(c.offsetMm.y()) <= limit
        && c.scalePercent >= PrinterCalibration::minScalePercent
        && c.scalePercent <= PrinterCalibration::maxScalePercent;
}

// "left;top;scale" in millimetres and per cent; "left;top" (the page setup's old form) has the
// scale 100 %.
std::optional<PrinterCalibration> parse(const QString &text)
{
    // Example: "1.5;-2" gives the offset (1.5, -2) mm at 100 %, while "3;0;120" parses but is
    // dropped for its scale; an empty text is one part and gives no value.
    const QStringList parts = text.split(u';');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    double values[3] = { 0, 0, 100 };
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    const PrinterCalibration c { QPointF(values[0], values[1]), values[2] };
    if (!inRange(c))
        return std::nullopt;
    return c;
}

QString format(const PrinterCalibration &c)
{
    return QStringLiteral("%1;%2;%3")
        .arg(QString::number(c.offsetMm.x()), QString::number(c.offsetMm.y()),
            QString::number(c.scalePercent));
}

double clampOffset(double mm)
{
    // Used where two offsets are added: a stored 48 mm plus a page setup's 5 mm becomes 50 mm.
    return std::clamp(mm, -PrinterCalibration::maxOffsetMm, PrinterCalibration::maxOffsetMm);
}

// The page setup wrote "Default" for the default printer, and an older version's one offset was
// taken over as "*" for any printer.
const QString defaultKey = QStringLiteral("Default");
const QString anyKey = QStringLiteral("*");

} // namespace

namespace PrinterCalibrations {

QString group()
{
    return QStringLiteral("PrinterCalibration");
}

QHash<QString, PrinterCalibration> read(const ReportSettingsStore &store)
{
    QHash<QString, PrinterCalibration> calibrations;
    const QVariantMap values = store.group(group());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (const auto c = parse(it.value().toString()); c && !it.key().isEmpty())
            calibrations.insert(it.key(), *c);
    return calibrations;
}

void write(ReportSettingsStore &store, const QHash<QString, PrinterCalibration> &calibrations)
{
    QVariantMap values;
    for (auto it = calibrations.cbegin(); it != calibrations.cend(); ++it)
        if (!it.key().isEmpty() && !it.value().isNeutral())
            values.insert(it.key(), format(it.value()));
    store.setGroup(group(), values);
}

bool takeOverOld(ReportSettingsStore &store, const QHash<QString, PrinterCalibration> &fromIni,
    const QString &defaultPrinter)
{
    QVariantMap pageSetup = store.group(ReportSettingsStore::pageSetupGroup());
    // With nothing in either place the store stays untouched and false is returned.
    if (fromIni.isEmpty() && pageSetup.isEmpty())
        return false;
    QHash<QString, PrinterCalibration> calibrations = read(store);
    // A calibration already in the store wins over a given one for the same printer.
    for (auto it = fromIni.cbegin(); it != fromIni.cend(); ++it)
        if (!calibrations.contains(it.key()) && inRange(it.value()))
            calibrations.insert(it.key(), it.value());

    // The page setup's offset of each printer: its own, else the default printer's, else the
    // one for any printer.
    QHash<QString, QPointF> offsets;
    const auto take = [&](const QString &key, const QString &printer) {
        const auto c = parse(pageSetup.value(key).toString());
        if (c && !printer.isEmpty() && !offsets.contains(printer))
            offsets.insert(printer, c->offsetMm);
        // Per-printer keys are always removed; the default and any-printer keys only when a
        // default printer exists or their value does not parse, so a valid one waits while no
        // printer is the default.
        if (!printer.isEmpty() || !c)
            pageSetup.remove(key); // taken over, or not a value at all
    };
    // Per-printer keys go first, so a printer's own offset wins; keys() is a copy, so take's
    // removals do not disturb the loop.
    for (const QString &key : pageSetup.keys())
        if (key != defaultKey && key != anyKey)
            take(key, key);
    take(defaultKey, defaultPrinter);
    take(anyKey, defaultPrinter);

    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it) {
        // operator[] makes a neutral entry for a printer without one, so the offset is added to
        // zero at 100 %.
        PrinterCalibration &c = calibrations[it.key()];
        c.offsetMm = QPointF(clampOffset(c.offsetMm.x() + it.value().x()),
            clampOffset(c.offsetMm.y() + it.value().y()));
    }
    write(store, calibrations);
    store.setGroup(ReportSettingsStore::pageSetupGroup(), pageSetup);
    return true;
}

}
