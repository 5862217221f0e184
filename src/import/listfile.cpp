#include "listfile.h"

#include "dialogs.h"
#include "item.h"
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

QStringList joinRecordLines(const QStringList &lines)
{
    QStringList records;
    QString record;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (countoccurrences(line, separator) + 1 >= recordFields) {
            if (i > 0)
                records.append(record);
            record = line;
        } else {
            record += QStringLiteral("\r\n") + parsestring(separator, line).constLast();
        }
    }
    records.append(record);
    return records;
}

void importListFile(ReaderContext &cx, const QString &csvsoubor)
{
    QStringList lines;
    if (readImportLines(cx, csvsoubor, lines))
        importListFile(cx, csvsoubor, std::move(lines));
}

void importListFile(ReaderContext &cx, const QString &, QStringList lines)
{
    askToClearList(cx);

    const QStringList records = joinRecordLines(lines);
    lines.clear();
    ProgressTicker ticker(cx.progress, int(records.size()));
    cx.store.batch([&] {
        for (qsizetype r = 0; r < records.size(); ++r) {
            ticker.step(int(r));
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
            cx.store.insertItem(item);
        }
    });
    ticker.finish();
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
