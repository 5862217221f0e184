#pragma once

#include "outcome.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantMap>

// The report engine's own settings, kept in "lemmik-report.ini" in the program folder beside
// lemmik.ini: the preview's state, every export's last options, the mail entries, each printer's
// print correction and the designer's state. Groups of keys and text values;
// any text may be stored (line breaks included). A missing or damaged file reads as empty, so
// every caller falls back on its defaults; a value that is no number where one is expected does
// the same. Nothing is written until save(), which replaces the file atomically.
class ReportSettingsStore
{
public:
    static QString fileName() { return QStringLiteral("lemmik-report.ini"); }

    // Reads the store of the program folder. The first time there is none, the print offset that
    // older versions kept in lemmik.ini ([setup] printoffsetleft, printoffsettop) is taken over
    // as the offset of every printer that has none of its own.
    explicit ReportSettingsStore(const QString &programFolder);

    QString path() const { return m_path; }

    // A group's keys and values (texts); empty for a group not stored.
    QVariantMap group(const QString &name) const;
    // Replaces a whole group; an empty map removes it.
    void setGroup(const QString &name, const QVariantMap &values);

    QString value(const QString &group, const QString &key, const QString &fallback = {}) const;
    void setValue(const QString &group, const QString &key, const QString &value);
    // A whole number within [minimum, maximum], else fallback.
    int intValue(
        const QString &group, const QString &key, int fallback, int minimum, int maximum) const;
    bool boolValue(const QString &group, const QString &key, bool fallback) const;
    void setInt(const QString &group, const QString &key, int value);
    void setBool(const QString &group, const QString &key, bool value);

    // The print offset older versions kept in the page setup for a printer (empty: the default
    // printer), in millimetres; the program now keeps one correction per printer (see
    // PrinterCalibrations) and takes these over at start.
    QPointF printOffset(const QString &printer) const;
    void setPrintOffset(const QString &printer, const QPointF &offsetMm);

    // Forgets everything (the defaults of every dialog come back); save() makes it last.
    void reset();

    // Writes the file atomically; on failure the file stays as it was and the reason is given.
    Outcome save() const;

    // The groups of the store, for the parts of the program that share it.
    static QString previewGroup() { return QStringLiteral("Preview"); }
    static QString pageSetupGroup() { return QStringLiteral("PageSetup"); }
    static QString mailGroup() { return QStringLiteral("Mail"); }
    static QString designerGroup() { return QStringLiteral("Designer"); }
    static QString exportGroup(const QString &format) { return QStringLiteral("Export.") + format; }

private:
    struct Group
    {
        QString name;
        QList<std::pair<QString, QString>> values;
    };
    void load();
    const Group *find(const QString &name) const;
    Group &findOrAdd(const QString &name);

    QString m_path;
    QList<Group> m_groups;
};
