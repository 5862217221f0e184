#include "listfile.h"

#include "dialogs.h"
#include "item.h"
#include "lexicon.h"
#include "liststore.h"
#include "numbers.h"
#include "parsestring.h"
#include "storeerror.h"
#include "trimmed.h"

#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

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

QStringList joinRecordLines(const QStringList &lines, QVector<int> *firstLines)
{
    QStringList records;
    QString record;
    int recordLine = 1;
    const auto finishRecord = [&] {
        records.append(record);
        if (firstLines)
            firstLines->append(recordLine);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (countoccurrences(line, separator) + 1 >= recordFields) {
            if (i > 0)
                finishRecord();
            record = line;
            recordLine = int(i + 1);
        } else {
            record += QStringLiteral("\r\n") + parsestring(separator, line).constLast();
        }
    }
    finishRecord();
    return records;
}

void importListFile(ReaderContext &cx, const QString &csvsoubor)
{
    QStringList lines;
    if (readImportLines(cx, csvsoubor, lines))
        importListFile(cx, csvsoubor, std::move(lines));
}

void importListFile(ReaderContext &cx, const QString &csvsoubor, QStringList lines)
{
    // Every record is read and checked before the question, so a value the list cannot hold
    // stops the import while the list is still untouched.
    QVector<int> firstLines;
    const QStringList records = joinRecordLines(lines, &firstLines);
    const bool anyText = std::any_of(lines.cbegin(), lines.cend(),
        [](const QString &line) { return !trimmedText(line).isEmpty(); });
    lines.clear();
    QVector<PlannedItem> planned;
    for (qsizetype r = 0; r < records.size(); ++r) {
        const ParsedString fields = parsestring(separator, records.at(r));
        if (fields.size() < recordFields)
            continue;
        Item item;
        item.kod = fields.at(0);
        item.kods = fields.at(1);
        item.nazev = fields.at(2);
        item.cena = parsePrice(fields.at(3));
        item.text1 = fields.at(4);
        item.text2 = fields.at(5);
        item.text3 = fields.at(6);
        item.text4 = fields.at(7);
        item.text5 = fields.at(8);
        checkImportItem(item, csvsoubor, firstLines.at(r));
        planned.append({ std::move(item), 1 });
    }
    // A text in which no line has a record's nine fields (a readme, a letter) is no list: said
    // so before the question, instead of emptying the list and importing nothing. A file with
    // no text at all is the list file of an empty list.
    if (planned.isEmpty() && anyText) {
        cx.dialogs.message(cx.lexicon.getItem(Lexicon::Error),
            QStringLiteral("Soubor %1 není seznam položek: žádný jeho řádek nemá devět polí "
                           "oddělených středníkem (kód;kód2;název;cena;text1;text2;text3;text4;"
                           "text5;). Seznam zůstal beze změny.")
                .arg(QDir::toNativeSeparators(csvsoubor)),
            Dialogs::Icon::Error);
        return;
    }
    const bool replace = askToReplaceList(cx);
    writeImport(cx, replace, planned);
}

QString listFileText(ListStore &store)
{
    QSqlQuery query(store.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from seznam")))
        throw StoreError::fromDatabase(query.lastError());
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
