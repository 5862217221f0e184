#pragma once

#include "readercontext.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The program's own list file: one item per record, nine fields each closed by ";", UTF-8 with
// a byte-order mark, CR LF line ends. A line break inside the last field (text5) splits a record
// over several lines.

// Joins a file's lines into records: a line of nine or more fields starts a record, a shorter
// line continues the previous one with a line break and its last field. firstLines, when
// given, receives the line (from 1) on which each record begins.
QStringList joinRecordLines(const QStringList &lines, QVector<int> *firstLines = nullptr);

// Reads a list file into the list, after asking whether to delete the previous items. Records
// with fewer than nine fields are skipped; a text without any record is reported as no list.
// A value the list cannot hold, and database errors, are thrown as StoreError.
void importListFile(ReaderContext &cx, const QString &csvsoubor);
// The same for a list file already opened in reader; it is read line by line, never held whole:
// once when no question is due (checking each record as it is written, rolled back at the first
// refused one), twice where the user is asked (checking, then writing).
void importListFile(ReaderContext &cx, const QString &csvsoubor, TextLineReader &reader);

// The list file text of the whole list, in stored order (without the byte-order mark).
QString listFileText(ListStore &store);

// Writes the whole list to path, replacing the file atomically. Returns the error text, empty
// on success.
QString writeListFile(ListStore &store, const QString &path);
