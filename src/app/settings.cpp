/*
 * Moves the settings tab's controls, the grid's column widths, the main window's geometry and the
 * older printer calibrations between an IniFile and the running program. Reading fills controls or
 * widgets from keys in the setup and columns sections, using defaults where a key is missing.
 * Writing puts the current state back under the same keys. The import keys pass through
 * ImportOptions in both directions. Calibrations are only read, and forgetPrinterCalibrations then
 * drops their section.
 */
#include "settings.h"

#include "importoptions.h"
#include "inifile.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
const QString setup = QStringLiteral("setup");
const QString columns = QStringLiteral("columns");
// The width every column got in files saved from an untouched grid. A file where every position
// holds exactly this width is treated as having no saved widths.
constexpr int untouchedColumnWidth = 100;
// Marks a geometry key as absent. Because it lies far outside any real coordinate, a saved left of
// 0 or a negative left still counts as given.
constexpr int noValue = -1000000;
}

namespace settings {

QString iniPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("lemmik.ini"));
}

QString readLanguage(const IniFile &ini)
{
    return ini.readString(setup, QStringLiteral("lng"), QString());
}

void readSetup(const IniFile &ini, const SettingsControls &c, HiddenSettings &hidden)
{
    // The import keys come from readImportOptions rather than being read here one by one, so the
    // window gets the same values and defaults as an import run without it.
    const ImportOptions options = readImportOptions(ini);
    c.specznakle->setText(options.specznak);
    c.replacecenachb->setChecked(options.replacecenachb);
    // This key is no import option and is read directly. A missing key leaves the box checked.
    c.noveverzechb->setChecked(ini.readBool(setup, QStringLiteral("noveverzechb"), true));
    c.dialogmoneychb->setChecked(options.dialogmoneychb);
    c.najitle->setText(options.najitle);
    c.najitle1->setText(options.najitle1);
    c.nahraditle->setText(options.nahraditle);
    c.nahraditle1->setText(options.nahraditle1);
    c.poctyskladchb->setChecked(options.poctyskladchb);
    c.poctyprijemchb->setChecked(options.poctyprijemchb);
    // Kept in HiddenSettings only so that writeSetup can write it back; without that, a save would
    // empty the key.
    hidden.updateurl = ini.readString(setup, QStringLiteral("updateurl"), QString());
}

void writeSetup(
    IniFile &ini, const SettingsControls &c, const HiddenSettings &hidden, const QString &language)
{
    // The keys in the order the file has always had them.
    const ImportOptions options = importOptionsOf(c);
    ini.writeString(setup, QStringLiteral("specznak"), options.specznak);
    ini.writeBool(setup, QStringLiteral("replacecenachb"), options.replacecenachb);
    ini.writeBool(setup, QStringLiteral("dialogmoneychb"), options.dialogmoneychb);
    ini.writeString(setup, QStringLiteral("najitle"), options.najitle);
    ini.writeString(setup, QStringLiteral("nahraditle"), options.nahraditle);
    ini.writeString(setup, QStringLiteral("najitle1"), options.najitle1);
    ini.writeString(setup, QStringLiteral("nahraditle1"), options.nahraditle1);
    // The language is passed in by the caller rather than taken from a control, and readLanguage
    // reads it back separately.
    ini.writeString(setup, QStringLiteral("lng"), language);
    ini.writeBool(setup, QStringLiteral("poctyskladchb"), options.poctyskladchb);
    ini.writeBool(setup, QStringLiteral("poctyprijemchb"), options.poctyprijemchb);
    ini.writeBool(setup, QStringLiteral("noveverzechb"), c.noveverzechb->isChecked());
    ini.writeString(setup, QStringLiteral("updateurl"), hidden.updateurl);
}

ImportOptions importOptionsOf(const SettingsControls &c)
{
    ImportOptions options;
    options.specznak = c.specznakle->text();
    options.replacecenachb = c.replacecenachb->isChecked();
    options.dialogmoneychb = c.dialogmoneychb->isChecked();
    options.najitle = c.najitle->text();
    options.nahraditle = c.nahraditle->text();
    options.najitle1 = c.najitle1->text();
    options.nahraditle1 = c.nahraditle1->text();
    options.poctyskladchb = c.poctyskladchb->isChecked();
    options.poctyprijemchb = c.poctyprijemchb->isChecked();
    return options;
}

void readColumnWidths(const IniFile &ini, QHeaderView *header, const QList<int> &defaultWidths)
{
    QList<int> saved;
    bool untouched = true;
    for (int position = 0; position < header->count(); ++position) {
        // A missing key reads as 0. All widths are read before any column is resized, so the
        // untouched test sees every position.
        const int width = ini.readInteger(columns, QString::number(position), 0);
        saved << width;
        untouched = untouched && width == untouchedColumnWidth;
    }
    // Widths belong to positions: the column shown at position n gets the width saved under n.
    for (int position = 0; position < header->count(); ++position) {
        const int column = header->logicalIndex(position);
        // defaultWidths is indexed by logical column, and a column beyond its end falls back to
        // 100.
        const int fallback = defaultWidths.value(column, untouchedColumnWidth);
        const int width = saved[position];
        // Example: saved widths 120, 0, 90 with defaults 80, 60, 50 and no moved columns give 120,
        // 60, 90. Saved widths 100, 100, 100 give 80, 60, 50.
        header->resizeSection(column, width > 0 && !untouched ? width : fallback);
    }
}

void writeColumnWidths(IniFile &ini, const QHeaderView *header)
{
    // Written by position through logicalIndex, mirroring readColumnWidths, so the width stays
    // with the place where a column is shown.
    for (int position = 0; position < header->count(); ++position)
        ini.writeInteger(columns, QString::number(position),
            header->sectionSize(header->logicalIndex(position)));
}

} // namespace settings

namespace settings {

void readWindowGeometry(const IniFile &ini, QWidget *window)
{
    const int width = ini.readInteger(setup, QStringLiteral("width"), noValue);
    const int height = ini.readInteger(setup, QStringLiteral("height"), noValue);
    const int left = ini.readInteger(setup, QStringLiteral("left"), noValue);
    const int top = ini.readInteger(setup, QStringLiteral("top"), noValue);
    QSize size = window->size();
    // The saved size is used only when both width and height are positive.
    const bool sized = width > 0 && height > 0;
    if (sized) {
        size = QSize(width, height);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size());
        // expandedTo comes after boundedTo, so the minimum size hint wins over the screen's
        // available area when the two conflict.
        size = size.expandedTo(window->minimumSizeHint());
    }
    // The title bar must be reachable: a place on a screen that has since gone is dropped, and
    // the window manager places the window instead.
    bool placed = false;
    if (left != noValue && top != noValue) {
        // The probe point lies inside the title bar near its left end. For example, left -30 and
        // top 0 probe the point (10, 10).
        const QPoint titleBar(left + 40, top + 10);
        for (const QScreen *screen : QGuiApplication::screens())
            placed = placed || screen->availableGeometry().contains(titleBar);
    }
    // Without a usable place, only the size is applied. With neither a place nor a size, the
    // window keeps its current geometry.
    if (placed)
        window->setGeometry(QRect(QPoint(left, top), size));
    else if (sized)
        window->resize(size);
    // The maximised state is set after the normal geometry, so leaving it returns to the restored
    // rectangle.
    if (ini.readBool(setup, QStringLiteral("maximized"), false))
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void writeWindowGeometry(IniFile &ini, const QWidget *window)
{
    // The size to come back to from the maximised state, not the size of the whole screen.
    const bool maximized = window->isMaximized();
    // normalGeometry is used only when it is valid. Otherwise geometry is written, which may be
    // the whole screen for a maximised window.
    const QRect normal = maximized && window->normalGeometry().isValid() ? window->normalGeometry()
                                                                         : window->geometry();
    ini.writeInteger(setup, QStringLiteral("left"), normal.x());
    ini.writeInteger(setup, QStringLiteral("top"), normal.y());
    ini.writeInteger(setup, QStringLiteral("width"), normal.width());
    ini.writeInteger(setup, QStringLiteral("height"), normal.height());
    ini.writeBool(setup, QStringLiteral("maximized"), maximized);
}

} // namespace settings

namespace settings {

namespace {
const QString calibrationSection = QStringLiteral("printercalibration");
}

QHash<QString, PrinterCalibration> readPrinterCalibrations(const IniFile &ini)
{
    QHash<QString, PrinterCalibration> calibrations;
    const int count
        = std::clamp(ini.readInteger(calibrationSection, QStringLiteral("count"), 0), 0, 1000);
    for (int i = 1; i <= count; ++i) {
        const auto number = [&](const char *key, double from, double to) -> std::optional<double> {
            bool ok = false;
            const double value = ini.readString(calibrationSection,
                                        QString::fromLatin1(key) + QString::number(i), QString())
                                     .toDouble(&ok);
            return ok && value >= from && value <= to ? std::optional(value) : std::nullopt;
        };
        const QString name
            = ini.readString(calibrationSection, QStringLiteral("name%1").arg(i), QString());
        const auto left
            = number("left", -PrinterCalibration::maxOffsetMm, PrinterCalibration::maxOffsetMm);
        const auto top
            = number("top", -PrinterCalibration::maxOffsetMm, PrinterCalibration::maxOffsetMm);
        const auto scale = number(
            "scale", PrinterCalibration::minScalePercent, PrinterCalibration::maxScalePercent);
        // An entry is kept only when its name and all three numbers are valid. A later entry with
        // the same name replaces an earlier one.
        if (!name.isEmpty() && left && top && scale)
            calibrations.insert(name, { QPointF(*left, *top), *scale });
    }
    return calibrations;
}

void forgetPrinterCalibrations(IniFile &ini)
{
    // Removes every key of the section, count included, so a later readPrinterCalibrations returns
    // an empty hash.
    ini.removeSection(calibrationSection);
}

} // namespace settings
