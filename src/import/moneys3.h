#pragma once

#include "readercontext.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class TextLineReader;

// One entry of a Money S3 configuration file's mapping: nothing, a field number counted from 0
// (the band path being field 0), or a column name as the export's name line spells it.
struct MoneyColumn
{
    enum class Kind { None, Number, Name };
    Kind kind = Kind::None;
    int number = -1;
    QString name;
};

// The ten targets of a mapping: kod, kods, nazev, cena, text1 … text5, number of copies.
constexpr int moneyMappingEntries = 10;
using MoneyMapping = QVector<MoneyColumn>;

// Reads the mapping from the lines of a configuration file (the second line; ";" at its end are
// ignored). On a fault gives nothing and sets error to what is wrong, in Czech.
std::optional<MoneyMapping> parseMoneyMapping(const QStringList &configLines, QString &error);

// Imports a Money S3 text export with the mapping of the configuration file vzorimport: every
// line holding "Detail 1 - Detail 1;1;" becomes as many items as the count settings say (a
// fractional count of weighed goods gives whole labels, rounded up). A faulty line is found
// before the question and stops the import with two messages, the list untouched; a count typed
// into the count dialog that is no number stops it after the question (replacing keeps the old
// list, appending the lines before it).
void importMoneyS3(ReaderContext &cx, const QString &csv, const QString &vzorimport);
// The same for an export already opened in reader (or opened here when reader is not open). The
// export is read line by line, twice (checking, then writing), never held whole.
void importMoneyS3(
    ReaderContext &cx, const QString &csv, const QString &vzorimport, TextLineReader &reader);
