#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>

// One line of a delimited text file cut into its values. The line is cut at the separator
// except inside double quotes; a value that begins with a double quote is taken without its
// quotes, and a doubled quote inside it stands for one. A separator as the line's last character
// opens no further value, so "a;b;c" and "a;b;c;" both hold three values; an empty line holds none.

// The values of the line; with a limit of 0 or more, only the first limit values (a line of
// 500,000 values costs nothing where the first few are wanted).
QStringList csvLineValues(QStringView line, QChar separator, int limit = -1);

// How many values the line holds (as csvLineValues(...).size(), without building them).
int csvLineValueCount(QStringView line, QChar separator);
