/*
 * Keeps an ordered list of named groups, each an ordered list of key and value texts, read from
 * and written to an INI-like file. load() splits lines into groups and decodes percent-encoded
 * names and backslash-escaped values. save() writes them back with the same encodings through
 * QSaveFile. Lookups scan the lists in order. When no file exists yet, the constructor moves the
 * older print offset into the PageSetup group in memory.
 */
#include "reportsettingsstore.h"

#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <cmath>

namespace {

// A settings file of this program is a few kilobytes; anything far larger is not one.
constexpr qint64 maxFileSize = 1024 * 1024;

// The offset of a printer without one of its own.
const QString anyPrinter = QStringLiteral("*");

// Names may hold any character (printer names hold spaces, "=" or "]"): the characters that
// would end a name are written as %XX.
QString encodeName(const QString &name)
{
    // Letters, digits, -._~ and the listed characters stay, while =, [, ], % and line breaks
    // become %XX. Non-ASCII characters become %XX of their UTF-8 bytes, so the result is plain
    // Latin-1. A printer named Laser [2] is written Laser %5B2%5D.
    return QString::fromLatin1(QUrl::toPercentEncoding(name, " ()+,-./:@_"));
}

QString decodeName(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toLatin1());
}

QString encodeValue(const QString &value)
{
    // Only backslash and the two line-break characters are escaped, so a value stays on one line.
    // An = needs no escape because load() splits at the first one.
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString decodeValue(const QString &text)
{
    // A backslash and n or r become that line break, and a backslash before anything else yields
    // that character. A lone backslash at the end is kept. A stored a\\n reads back as a,
    // backslash, n, because the first pair is consumed together.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    }
    return out;
}

std::optional<QPointF> parseOffset(const QString &text)
{
    const QStringList parts = text.split(u';');
    if (parts.size() != 2)
        return std::nullopt;
    bool okLeft = false, okTop = false;
    const double left = parts[0].trimmed().toDouble(&okLeft);
    const double top = parts[1].trimmed().toDouble(&okTop);
    // The page setup offers ±50 mm; anything beyond is not a value it wrote.
    if (!okLeft || !okTop || std::abs(left) > 50 || std::abs(top) > 50)
        return std::nullopt;
    return QPointF(left, top);
}

} // namespace

ReportSettingsStore::ReportSettingsStore(const QString &programFolder)
    : m_path(QDir(programFolder).filePath(fileName()))
{
    // An existing file means no migration. Otherwise the two old values are joined as left;top,
    // and if either is missing the join fails to parse and nothing is taken over.
    if (QFile::exists(m_path)) {
        load();
        return;
    }
    IniFile legacy;
    legacy.load(QDir(programFolder).filePath(QStringLiteral("lemmik.ini")));
    const QString left
        = legacy.readString(QStringLiteral("setup"), QStringLiteral("printoffsetleft"), {});
    const QString top
        = legacy.readString(QStringLiteral("setup"), QStringLiteral("printoffsettop"), {});
    if (const auto offset = parseOffset(left + u';' + top))
        setPrintOffset(anyPrinter, *offset);
}

void ReportSettingsStore::load()
{
    QFile file(m_path);
    // An oversized or unreadable file leaves the store empty. Lines before the first header are
    // ignored, as are lines with no = or with = first. A repeated header adds to the earlier
    // group, and every entry of a repeated key is kept.
    if (file.size() > maxFileSize || !file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    Group *current = nullptr;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (const QStringView trimmed = line.trimmed();
            trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            current = &findOrAdd(decodeName(trimmed.mid(1, trimmed.size() - 2).toString()));
            continue;
        }
        // Values keep their spaces; save() writes line breaks and backslashes escaped.
        const qsizetype equals = line.indexOf(u'=');
        if (!current || equals <= 0)
            continue;
        const QString key = decodeName(line.left(equals).trimmed().toString());
        current->values.append({ key, decodeValue(line.mid(equals + 1).toString()) });
    }
}

const ReportSettingsStore::Group *ReportSettingsStore::find(const QString &name) const
{
    for (const Group &group : m_groups)
        if (group.name == name)
            return &group;
    return nullptr;
}

ReportSettingsStore::Group &ReportSettingsStore::findOrAdd(const QString &name)
{
    for (Group &group : m_groups)
        if (group.name == name)
            return group;
    m_groups.append({ name, {} });
    return m_groups.last();
}

QVariantMap ReportSettingsStore::group(const QString &name) const
{
    QVariantMap map;
    if (const Group *group = find(name))
        for (const auto &[key, value] : group->values)
            map.insert(key, value);
    return map;
}

void ReportSettingsStore::setGroup(const QString &name, const QVariantMap &values)
{
    // Removing first puts the group at the end of the file order. Values are stored as
    // QVariant::toString gives them, in the map's sorted key order.
    m_groups.removeIf([&](const Group &group) { return group.name == name; });
    if (values.isEmpty())
        return;
    Group &group = findOrAdd(name);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        group.values.append({ it.key(), it.value().toString() });
}

QString ReportSettingsStore::value(
    const QString &group, const QString &key, const QString &fallback) const
{
    if (const Group *g = find(group))
        for (auto it = g->values.crbegin(); it != g->values.crend(); ++it)
            if (it->first == key)
                return it->second; // the last one written counts
    return fallback;
}

void ReportSettingsStore::setValue(const QString &group, const QString &key, const QString &value)
{
    Group &g = findOrAdd(group);
    // Earlier entries of the key are dropped, so the key appears once, at the end of its group.
    g.values.removeIf([&](const auto &entry) { return entry.first == key; });
    g.values.append({ key, value });
}

int ReportSettingsStore::intValue(
    const QString &group, const QString &key, int fallback, int minimum, int maximum) const
{
    bool ok = false;
    const int number = value(group, key).trimmed().toInt(&ok);
    // Surrounding spaces are ignored. With a range of 1 to 100, " 42 " gives 42, while "250" or
    // "x" gives the fallback.
    return ok && number >= minimum && number <= maximum ? number : fallback;
}

bool ReportSettingsStore::boolValue(const QString &group, const QString &key, bool fallback) const
{
    const QString text = value(group, key).trimmed();
    // Only 1 and 0 are read; true or yes give the fallback.
    if (text == u"1")
        return true;
    if (text == u"0")
        return false;
    return fallback;
}

void ReportSettingsStore::setInt(const QString &group, const QString &key, int value)
{
    setValue(group, key, QString::number(value));
}

void ReportSettingsStore::setBool(const QString &group, const QString &key, bool value)
{
    setValue(group, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QPointF ReportSettingsStore::printOffset(const QString &printer) const
{
    const QString name = printer.isEmpty() ? QStringLiteral("Default") : printer;
    // A printer's own valid entry wins. Without one, the * entry taken from the older settings
    // applies, and without that the offset is zero.
    if (const auto own = parseOffset(value(pageSetupGroup(), name)))
        return *own;
    return parseOffset(value(pageSetupGroup(), anyPrinter)).value_or(QPointF());
}

void ReportSettingsStore::setPrintOffset(const QString &printer, const QPointF &offsetMm)
{
    const QString name = printer.isEmpty() ? QStringLiteral("Default") : printer;
    setValue(pageSetupGroup(), name,
        QString::number(offsetMm.x()) + u';' + QString::number(offsetMm.y()));
}

void ReportSettingsStore::reset()
{
    m_groups.clear();
}

Outcome ReportSettingsStore::save() const
{
    QString text;
    // A blank line follows each group, and load() passes over it because it has no =. QSaveFile
    // replaces the target only on commit(), so any failure leaves the old file and puts the reason
    // in the Outcome.
    for (const Group &group : m_groups) {
        text += u'[' + encodeName(group.name) + QStringLiteral("]\n");
        for (const auto &[key, value] : group.values)
            text += encodeName(key) + u'=' + encodeValue(value) + u'\n';
        text += u'\n';
    }
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Outcome::failed(file.errorString());
    return Outcome::done();
}
