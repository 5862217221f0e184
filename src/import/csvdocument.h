#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// A delimited text file as the CSV import reads it: decoded once into memory by the program's
// text-file rule, with the place of every data row noted. A row's values are cut out only when
// someone asks for them, so a file of 100,000 rows is ready as soon as it has been scanned.
// The document is a snapshot: changing the file on disk afterwards does not change it.
class CsvDocument
{
public:
    // Reads the file at path. Each non-empty line is a row; with headerRow the file's first
    // line is not a row. Returns false with a text for the user in *error when the file cannot
    // be read or holds no line.
    bool load(const QString &path, QChar separator, bool headerRow, QString *error);

    QChar separator() const { return m_separator; }
    int rowCount() const { return int(m_rows.size()); }
    // One column for every value of the widest line, so no value of any row is out of reach.
    int columnCount() const { return m_columnCount; }

    // The values of a row (from 0); a row shorter than the widest line has fewer. With a limit
    // of 0 or more, only the first limit values.
    QStringList values(int row, int limit = -1) const;
    // The line of the file that holds the row, counted from 1 as an editor shows it.
    int lineNumber(int row) const { return m_rows.at(row).lineNumber; }

private:
    struct RowPlace
    {
        qsizetype start;
        qsizetype length;
        int lineNumber;
    };
    QStringView line(const RowPlace &place) const
    {
        return QStringView(m_text).sliced(place.start, place.length);
    }

    QString m_text;
    QChar m_separator = u';';
    QVector<RowPlace> m_rows;
    int m_columnCount = 0;
};
