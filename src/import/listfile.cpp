#include "listfile.h"

#include "dialogs.h"
#include "fieldviews.h"
#include "item.h"
#include "lexicon.h"
#include "liststore.h"
#include "numbers.h"
#include "parsestring.h"
#include "storeerror.h"
#include "textlinereader.h"
#include "trimmed.h"
#include "uitext.h"

#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int recordFields = 9;
const QChar separator = QLatin1Char(';');

// A price as the list file keeps it: decimal separator of the user's locale, no thousands
// separators, no trailing zeros.
QString priceText(const QVariant &value)
{
    if (value.isNull())
        return {};
    QString text = QString::number(value.toDouble(), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

namespace {

// Joins lines into records as they come: a line of nine or more fields starts a record, a
// shorter line continues the previous one with a line break and its last field. The record's
// buffer is used again for the next one.
class RecordJoiner
{
public:
    // Takes the next line; gives true when it closed the record before it (record() is that
    // one until the next call).
    bool add(QStringView line)
    {
        bool closed = false;
        if (countoccurrences(line, separator) + 1 >= recordFields) {
            if (m_lineNumber > 0) {
                std::swap(m_record, m_done);
                m_doneLine = m_recordLine;
                closed = true;
            }
            m_record.resize(0);
            m_record.append(line);
            m_recordLine = m_lineNumber + 1;
        } else {
            m_fields.cut(line, separator);
            m_record.append(QLatin1String("\r\n"));
            m_record.append(m_fields.last());
        }
        ++m_lineNumber;
        return closed;
    }
    // Closes the last record.
    void finish()
    {
        std::swap(m_record, m_done);
        m_doneLine = m_recordLine;
    }
    const QString &record() const { return m_done; }
    int recordLine() const { return m_doneLine; }

private:
    static int countoccurrences(QStringView line, QChar ch)
    {
        return int(line.chopped(line.isEmpty() ? 0 : 1).count(ch));
    }

    FieldViews m_fields;
    QString m_record, m_done;
    int m_lineNumber = 0;
    int m_recordLine = 1, m_doneLine = 1;
};

// The item of a record as views into it, or nothing for a record with fewer than nine fields.
std::optional<ItemView> recordItem(const QString &record, FieldViews &fields)
{
    fields.cut(record, separator);
    if (fields.size() < recordFields)
        return std::nullopt;
    ItemView item;
    item.kod = fields.at(0);
    item.kods = fields.at(1);
    item.nazev = fields.at(2);
    item.cena = parsePrice(fields.at(3));
    item.text1 = fields.at(4);
    item.text2 = fields.at(5);
    item.text3 = fields.at(6);
    item.text4 = fields.at(7);
    item.text5 = fields.at(8);
    return item;
}

// Reads the records of an opened list file from its first line; found gets each item (views
// that hold until it returns) with the line its record begins on. False when the file failed to
// read.
bool forEachRecord(TextLineReader &reader, const std::function<void(const ItemView &, int)> &found,
    bool *anyText = nullptr)
{
    reader.rewind();
    RecordJoiner joiner;
    FieldViews fields;
    const auto take = [&] {
        if (const std::optional<ItemView> item = recordItem(joiner.record(), fields))
            found(*item, joiner.recordLine());
    };
    QStringView line;
    while (reader.readLine(line)) {
        if (anyText && !*anyText)
            *anyText
                = std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() > 32; });
        if (joiner.add(line))
            take();
    }
    if (reader.failed())
        return false;
    joiner.finish();
    take();
    return true;
}

// What a text that is no list comes closest to: the first line with the most fields. A line of
// eight fields that ends with ";" lacks only the closing ";" of an empty text5.
QString closestLine(TextLineReader &reader)
{
    if (!reader.rewind())
        return {};
    int bestFields = 0, bestLine = 0, number = 0;
    bool bestEndsOpen = false;
    QStringView line;
    while (reader.readLine(line)) {
        ++number;
        const bool endsWithSeparator = line.endsWith(separator);
        const int fields = int(line.count(separator)) + (endsWithSeparator ? 0 : 1);
        if (fields > bestFields) {
            bestFields = fields;
            bestLine = number;
            bestEndsOpen = endsWithSeparator;
        }
    }
    if (bestFields == recordFields - 1 && bestEndsOpen)
        return uiText("listFile.lastSemicolonMissing").arg(bestLine);
    if (bestFields > 1)
        return uiText("listFile.mostFields").arg(bestLine).arg(bestFields);
    return {};
}

// A text in which no line has a record's nine fields (a readme, a letter) is no list: said so
// instead of emptying the list and importing nothing, with what its nearest line lacks.
void reportNoList(ReaderContext &cx, const QString &csvsoubor, TextLineReader &reader)
{
    QString text = uiText("listFile.notAList").arg(QDir::toNativeSeparators(csvsoubor));
    if (const QString closest = closestLine(reader); !closest.isEmpty())
        text += QLatin1Char(' ') + closest;
    cx.dialogs.message(cx.lexicon.getItem(Lexicon::Error), text, Dialogs::Icon::Error);
}

// Ends the reading at a record the list cannot hold.
struct RefusedRecord
{
};

// Reads, checks and writes the records in one reading, where no question comes between the
// checks and the writing. A refused record, a failed read or a text that is no list roll back
// everything written, so the list and the messages are those of checking the whole file first.
void importCheckingWhileWriting(
    ReaderContext &cx, const QString &csvsoubor, TextLineReader &reader, bool replace)
{
    int written = 0;
    bool anyText = false, read = true;
    std::optional<StoreError> refused;
    ProgressTicker ticker(cx.progress, int(reader.lineCount()));
    writeCheckedImport(cx, replace, [&](const PlannedItemWriter &write) {
        try {
            read = forEachRecord(
                reader,
                [&](const ItemView &item, int line) {
                    ticker.step(line);
                    try {
                        checkImportItem(item, csvsoubor, line);
                    } catch (const StoreError &error) {
                        refused = error;
                        throw RefusedRecord();
                    }
                    // Written from the views into the line read: no string per value.
                    write(item, 1);
                    ++written;
                },
                &anyText);
        } catch (const RefusedRecord &) { }
        return read && !refused && !(written == 0 && anyText);
    });
    ticker.finish();
    if (refused)
        throw *refused;
    if (!read)
        reportReadFailure(cx, csvsoubor, reader);
    else if (written == 0 && anyText)
        reportNoList(cx, csvsoubor, reader);
}

} // namespace

QStringList joinRecordLines(const QStringList &lines, QVector<int> *firstLines)
{
    QStringList records;
    RecordJoiner joiner;
    const auto take = [&] {
        records.append(joiner.record());
        if (firstLines)
            firstLines->append(joiner.recordLine());
    };
    for (const QString &line : lines) {
        if (joiner.add(line))
            take();
    }
    joiner.finish();
    take();
    return records;
}

void importListFile(ReaderContext &cx, const QString &csvsoubor)
{
    TextLineReader reader;
    if (openImportFile(cx, csvsoubor, reader))
        importListFile(cx, csvsoubor, reader);
}

void importListFile(ReaderContext &cx, const QString &csvsoubor, TextLineReader &reader)
{
    if (const std::optional<bool> replace = replaceWithoutAsking(cx)) {
        importCheckingWhileWriting(cx, csvsoubor, reader, *replace);
        return;
    }
    // Where the user is asked, every record is read and checked before the question, so a value the
    // list cannot hold stops the import while the list is still untouched. The file is read again
    // for the writing: it is never held whole.
    int planned = 0;
    bool anyText = false;
    const bool read = forEachRecord(
        reader,
        [&](const ItemView &item, int line) {
            checkImportItem(item, csvsoubor, line);
            ++planned;
        },
        &anyText);
    if (!read) {
        reportReadFailure(cx, csvsoubor, reader);
        return;
    }
    // Said before the question. A file with no text at all is the list file of an empty list.
    if (planned == 0 && anyText) {
        reportNoList(cx, csvsoubor, reader);
        return;
    }
    const bool replace = askToReplaceList(cx);
    writeImport(cx, replace, planned, [&](const PlannedItemWriter &write) {
        const bool again = forEachRecord(reader, [&](const ItemView &item, int line) {
            // The file may have changed since it was checked.
            checkImportItem(item, csvsoubor, line);
            write(item, 1);
        });
        if (!again)
            throw StoreError(QStringLiteral("Soubor %1 nelze dočíst: %2")
                                 .arg(QDir::toNativeSeparators(csvsoubor), reader.errorString()));
    });
}

QString listFileText(ListStore &store)
{
    store.ensureConnected();
    QSqlQuery query(store.database());
    query.setForwardOnly(true);
    // In id order: a server keeps changed rows elsewhere in its table.
    if (!query.exec(QStringLiteral("select * from seznam order by id")))
        throw store.errorOf(query.lastError());
    QString text;
    while (query.next()) {
        for (int position = ItemField::Kod; position < ItemField::Count; ++position) {
            const QVariant value = query.value(position);
            text += trimmedText(position == ItemField::Cena ? priceText(value) : value.toString());
            text += separator;
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString writeListFile(ListStore &store, const QString &path)
{
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + listFileText(store).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Seznam nelze uložit do souboru %1: %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}
