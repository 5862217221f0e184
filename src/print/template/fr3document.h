#pragma once

#include "fr3element.h"

#include <QByteArray>
#include <QString>

// A template file as a tree of elements, plus what the writer needs to give it back in the same
// shape: the XML declaration and the line ends of the original.
struct Fr3Document
{
    QString declaration
        = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>)");
    bool crlf = true;
    Fr3Element root;

    // Reads a template from its bytes. Real files are not always well-formed XML, so the bytes go
    // through a lenient clean-up first. Throws TemplateError; fileName only names the file in it.
    static Fr3Document parse(const QByteArray &bytes, const QString &fileName);
    QByteArray serialize() const;
};

namespace Fr3Text {
// Decodes UTF-8, reading a byte that is not part of a valid UTF-8 sequence as windows-1250.
QString decodeLenient(const QByteArray &bytes);
// Makes text that real templates contain acceptable to a strict XML reader: cuts whatever follows
// the last </TfrxReport>, escapes a raw '&' that starts no reference, drops control characters.
QString cleanUp(const QString &text);
}
