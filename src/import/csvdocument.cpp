/*
 * Loads a delimited file into one decoded string and notes each non-empty line's offset, length
 * and line number. values() later cuts a noted line into values only when asked. load must succeed
 * before the other methods mean anything.
 */
#include "csvdocument.h"

#include "csvline.h"
#include "textfile.h"

#include <QDir>
#include <QFile>

bool CsvDocument::load(const QString &path, QChar separator, bool headerRow, QString *error)
{
    // Everything is reset first, so a failed load leaves no rows from an earlier file.
    m_text.clear();
    m_rows.clear();
    m_columnCount = 0;
    m_separator = separator;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Soubor importu nelze otevřít: %1 %2")
                     .arg(file.errorString(), QDir::toNativeSeparators(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Soubor importu nelze přečíst: %1 %2")
                     .arg(file.errorString(), QDir::toNativeSeparators(path));
        return false;
    }
    m_text = decodeText(bytes);

    // Lines end with CR LF, LF or CR, as in every text file the program reads.
    const QStringView text(m_text);
    const qsizetype size = text.size();
    int lineNumber = 0;
    bool anyLine = false;
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        ++lineNumber;
        const RowPlace place { start, end - start, lineNumber };
        if (place.length > 0) {
            anyLine = true;
            // The header line also counts toward the widest line, so it can widen columnCount even
            // though it is no row.
            m_columnCount = qMax(m_columnCount, csvLineValueCount(line(place), separator));
            // The header's content is not checked; it is only left out of the rows.
            if (!(headerRow && lineNumber == 1))
                m_rows.append(place);
        }
        start = end + 1;
        if (end < size && text[end] == u'\r' && start < size && text[start] == u'\n')
            ++start;
    }

    if (!anyLine) {
        *error
            = QStringLiteral("Soubor importu je prázdný: %1").arg(QDir::toNativeSeparators(path));
        m_text.clear();
        return false;
    }
    return true;
}

QStringList CsvDocument::values(int row, int limit) const
{
    return csvLineValues(line(m_rows.at(row)), m_separator, limit);
}
