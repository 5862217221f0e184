#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// A line cut into fields; always one field more than the separators before the last character.
using ParsedString = QStringList;

// Counts the positions that hold ch, except the last position of the text.
int countoccurrences(const QString &text, QChar ch);

// Cuts text at every separator, without quoting or trimming. A separator in the last position
// closes the last field and opens none; when it is the only separator the text stays whole.
ParsedString parsestring(QChar separator, const QString &text);

// Drops the removed character inside quoted values and appends ";"; leading characters up to
// U+0020 are removed. A text with an odd number of quote characters comes back unchanged.
QString removeinquotes(const QString &text, QChar removed, QChar quote);
// The same into kept, whose buffer is used again from line to line.
void removeinquotes(QStringView text, QChar removed, QChar quote, QString &kept);
