/*
 * Keeps an ini file as an ordered list of sections, each an ordered list of name and value pairs.
 * load() parses text into that list, the read and write methods look names up in it without regard
 * to case, and text() and save() render it back. Reads go through findSection and writes through
 * sectionForWriting, which appends a missing section at the end.
 */
#include "inifile.h"

#include "textfile.h"
#include "trimmed.h"

#include <QSaveFile>

void IniFile::load(const QString &path)
{
    m_sections.clear();
    const QStringList lines = readTextLines(path);
    Section *current = nullptr;
    for (const QString &raw : lines) {
        const QString line = trimmedText(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // Each header starts a new section, even one whose name was seen before; lookups then see
        // only the first.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_sections.append({ trimmedText(line.mid(1, line.size() - 2)), {} });
            current = &m_sections.last();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Keys before the first header and lines without "=" are dropped; the first "=" splits, so
        // a value may hold more of them.
        if (!current || equals < 0)
            continue;
        current->keys.append({ trimmedText(line.left(equals)), trimmedText(line.mid(equals + 1)) });
    }
}

QString IniFile::text() const
{
    QString out;
    for (const Section &section : m_sections) {
        out += QLatin1Char('[') + section.name + QStringLiteral("]\n");
        for (const Key &key : section.keys)
            out += key.name + QLatin1Char('=') + key.value + QLatin1Char('\n');
        // A blank line follows every section, including the last.
        out += QLatin1Char('\n');
    }
    return out;
}

QString IniFile::save(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = text().toUtf8();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        // Dropping the unfinished write leaves any file already at path untouched.
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    // A section written twice counts with its first occurrence only.
    for (const Section &section : m_sections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

void IniFile::removeSection(const QString &name)
{
    // Every section of that name goes, unlike lookups, which stop at the first.
    m_sections.removeIf([&](const Section &section) {
        return section.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

IniFile::Section &IniFile::sectionForWriting(const QString &name)
{
    for (Section &section : m_sections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return section;
    }
    // A missing section is added last, under the name as given.
    m_sections.append({ name, {} });
    return m_sections.last();
}

std::optional<QString> IniFile::value(const QString &sectionName, const QString &keyName) const
{
    const Section *section = findSection(sectionName);
    if (!section)
        return std::nullopt;
    for (const Key &key : section->keys) {
        if (key.name.compare(keyName, Qt::CaseInsensitive) == 0)
            return key.value;
    }
    return std::nullopt;
}

QString IniFile::readString(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

std::optional<int> IniFile::parseInteger(const QString &text)
{
    QString digits = trimmedText(text);
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    } else if (digits.startsWith(QLatin1Char('$'))) {
        base = 16;
        digits.remove(0, 1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    // isDigit also accepts digits of other scripts, hence the separate check for codes above 127.
    for (QChar c : digits) {
        // toLongLong alone would accept blanks and signs inside the number.
        if (!(c.isDigit() || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
            || c.unicode() > 127)
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong number = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qlonglong value = negative ? -number : number;
    // Hexadecimal numbers cover the 32 bits as an unsigned value, as colours written in hex do.
    if (base == 16 && !negative && value <= 0xFFFFFFFFLL)
        return int(quint32(value));
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    // A key that holds no number reads like a missing one.
    return parseInteger(*text).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any nonzero number reads as true; text that is no number gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &sectionName, const QString &keyName, const QString &value)
{
    Section &section = sectionForWriting(sectionName);
    for (Key &key : section.keys) {
        // An existing key keeps its spelling of the name and its place; only its value changes.
        if (key.name.compare(keyName, Qt::CaseInsensitive) == 0) {
            key.value = value;
            return;
        }
    }
    section.keys.append({ keyName, value });
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    // QString::number writes decimal, so parseInteger reads it back as the same value.
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
