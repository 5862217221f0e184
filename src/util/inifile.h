#pragma once

#include <QList>
#include <QString>
#include <optional>

// "lemmik.ini": sections of keys, read leniently and written back whole. Section and key names
// compare without regard to case; sections and keys keep the order in which they were read or
// added; keys and sections that the program does not know are kept; comments are not.
class IniFile
{
public:
    // Reads path; a missing or unreadable file reads as empty.
    void load(const QString &path);
    // Writes the whole file atomically; returns the error text, empty on success.
    QString save(const QString &path) const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    QString readString(
        const QString &section, const QString &key, const QString &defaultValue) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    // Drops a section with all its keys (every occurrence of its name).
    void removeSection(const QString &section);

    // The text of the whole file as save() writes it.
    QString text() const;

    // A whole number in decimal, or hexadecimal after "0x" or "$"; nothing when it is none.
    static std::optional<int> parseInteger(const QString &text);

private:
    struct Key
    {
        QString name;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Key> keys;
    };
    const Section *findSection(const QString &name) const;
    Section &sectionForWriting(const QString &name);

    QList<Section> m_sections;
};
