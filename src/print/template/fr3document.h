#pragma once

#include "fr3element.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

// A template file as a tree of elements, plus what the writer needs to give it back in the same
// shape: the XML declaration, the line ends and the decimal separator of the original.
struct Fr3Document
{
    // Templates are a few kilobytes; the largest real ones hold bitmaps of a few megabytes.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;
    // Real templates nest six levels deep (report, page, band, object, formats, item).
    static constexpr int maxDepth = 256;

    QString declaration
        = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>)");
    bool crlf = true;
    // Whether the file writes its numbers with a decimal comma (most do; new files use a point).
    bool decimalComma = false;
    Fr3Element root;
    // Attribute values that held bytes which are not UTF-8 (letters of an old Windows code page in
    // a file that says UTF-8): the value as read, with each such byte decoded, and the value with
    // each byte kept as U+F700 + byte. The writer gives an untouched value its original bytes back.
    QHash<QString, QString> strayBytes;
    // The code page such bytes were read in (windows-1250, -1251 or -1252, whichever they fit);
    // empty when the file is UTF-8 throughout.
    QByteArray legacyCodePage;

    // Reads a template from its bytes. Real files are not always well-formed XML, so the bytes go
    // through a lenient clean-up first. Files larger than maxFileSize or nested deeper than
    // maxDepth are refused. Throws TemplateError; fileName only names the file in it.
    static Fr3Document parse(const QByteArray &bytes, const QString &fileName);
    // The tree as the file writes it; for trees no deeper than maxDepth.
    QByteArray serialize() const;

    // Sets the attribute of the element at path through its class's table (Fr3Class), in the
    // file's style: numbers with the file's decimal separator, colours as the report stores them,
    // enumerations by name, the spelling the element already uses. The value has the QVariant
    // type that Fr3Attribute::Type names. A value equal to the default is removed, as the format
    // leaves defaults out (unless it always writes the attribute, Fr3Attribute::writeDefault);
    // for an object linked to a style the default is the style's value, as the reader fills what
    // the object leaves out from its style. A value that means what the element already holds
    // leaves its text alone (system colours, ordinals, "18,90" stay). Setting a Font.* attribute
    // also writes ParentFont="False", as the format marks a font that is the object's own rather
    // than its band's; the object's own font wins over its style's. Returns false, changing
    // nothing, when the path leads nowhere, the class has no such attribute or the value does
    // not fit it.
    bool setAttribute(const ElementPath &path, QStringView attribute, const QVariant &value);
    // Whether colours are ARGB (reports of the FMX designer) rather than Delphi colours.
    bool argbColours() const;
    // The <Styles> item that element links to by its Style attribute; nullptr when it links to
    // none (a gradient's Style is its direction, not a link).
    const Fr3Element *styleOf(const Fr3Element &element) const;
};

namespace Fr3Text {
// Decodes UTF-8; bytes that are not UTF-8 are read in the old Windows code page they fit.
QString decodeLenient(const QByteArray &bytes);
// The first and last code point that Fr3Document::parse uses to mark such a byte until it knows
// which attribute holds it: U+F700 + the byte (all stray bytes are 0x80 or above).
inline constexpr char16_t strayByteMark = 0xF700;
// Makes text that real templates contain acceptable to a strict XML reader: cuts whatever follows
// the last </TfrxReport>, escapes a raw '&' that starts no reference, drops control characters.
QString cleanUp(const QString &text);
}
