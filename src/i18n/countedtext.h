#pragma once

#include <QString>

// A text that depends on a count holds its forms separated by "|", in the order one, two to four,
// five and more ("%n položka|%n položky|%n položek"); "%n" stands for the count. A language with
// fewer forms lists fewer: its last form serves the larger counts ("%n item|%n items").
QString countedText(const QString &forms, int count);
