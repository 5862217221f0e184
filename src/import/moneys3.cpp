#include "moneys3.h"

#include "dialogs.h"
#include "fieldviews.h"
#include "item.h"
#include "lexicon.h"
#include "liststore.h"
#include "numbers.h"
#include "parsestring.h"
#include "recognizers.h"
#include "storeerror.h"
#include "textlinereader.h"
#include "trimmed.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace {

const QChar separator = QLatin1Char(';');
const QChar quote = QLatin1Char('"');

enum Target { Kod, Kods, Nazev, Cena, Text1, Text2, Text3, Text4, Text5, Count };

const char *const targetNames[moneyMappingEntries] = { "kód", "druhý kód", "název", "cena", "text1",
    "text2", "text3", "text4", "text5", "počet kusů" };

QString targetName(int entry)
{
    return QStringLiteral("položka %1 (%2)")
        .arg(entry + 1)
        .arg(QString::fromUtf8(targetNames[entry]));
}

// An item line read and checked before the list is touched.
struct PendingItem
{
    Item item;
    QString countText;
    bool receipt = false;
    int lineNumber = 0; // from 1
};

// A fault of one item line that stops the import: its kind is the caption of the first box.
struct LineFault
{
    QString kind;
    QString text;
};

QString withoutQuotes(QString text)
{
    if (text.contains(quote))
        text.remove(quote);
    return text;
}

bool isNameLine(const FieldViews &fields)
{
    return fields.size() > 2 && fields.at(1).trimmed() == QLatin1String("0");
}

// The export line after the reader's own treatment: separators inside quotes dropped, then the
// two find-and-replace pairs of the settings.
void prepareLine(QStringView line, const ImportOptions &options, QString &prepared)
{
    removeinquotes(line, separator, quote, prepared);
    if (!trimmedText(options.najitle).isEmpty())
        prepared.replace(options.najitle, options.nahraditle);
    if (!trimmedText(options.najitle1).isEmpty())
        prepared.replace(options.najitle1, options.nahraditle1);
}

// A field's value as the reader takes it: without the blanks around it.
QString fieldValue(QStringView field)
{
    qsizetype begin = 0, end = field.size();
    while (begin < end && field[begin].unicode() <= 32)
        ++begin;
    while (end > begin && field[end - 1].unicode() <= 32)
        --end;
    return field.sliced(begin, end - begin).toString();
}

class ItemLineReader
{
public:
    ItemLineReader(const MoneyMapping &mapping, const QString &exportPath)
        : m_mapping(mapping)
        , m_exportPath(exportPath)
    { }

    // A line naming the columns of the value lines after it: the names of the mapping are looked
    // up once here, not for every value line.
    void nameLine(const FieldViews &fields)
    {
        m_names.clear();
        for (qsizetype i = 0; i < fields.size(); ++i)
            m_names << fields.at(i).toString();
        m_nameIndex.fill(-1, moneyMappingEntries);
        for (int entry = 0; entry < moneyMappingEntries; ++entry) {
            if (m_mapping.at(entry).kind == MoneyColumn::Kind::Name)
                m_nameIndex[entry] = nameIndex(m_mapping.at(entry).name);
        }
    }

    // The values of one item line, or the fault that makes the mapping unusable for it.
    std::optional<PendingItem> read(const FieldViews &fields, int lineNumber,
        const ImportOptions &options, QString &error) const
    {
        QString values[moneyMappingEntries];
        bool mapped[moneyMappingEntries] = {};
        for (int entry = 0; entry < moneyMappingEntries; ++entry) {
            const std::optional<int> index = fieldIndex(entry, fields, lineNumber, error);
            if (!error.isEmpty())
                return std::nullopt;
            if (index) {
                values[entry] = fieldValue(fields.at(*index));
                mapped[entry] = true;
            }
        }
        PendingItem pending;
        pending.lineNumber = lineNumber;
        QString *texts[] = { &pending.item.kod, &pending.item.kods, &pending.item.nazev, nullptr,
            &pending.item.text1, &pending.item.text2, &pending.item.text3, &pending.item.text4,
            &pending.item.text5 };
        for (int entry = 0; entry < Count; ++entry) {
            if (entry == Cena)
                continue;
            *texts[entry] = mapped[entry] ? withoutQuotes(std::move(values[entry]))
                                          : QString(QLatin1String(""));
        }
        if (mapped[Cena]) {
            QString price = values[Cena];
            if (options.replacecenachb)
                price.replace(QLatin1Char('.'), QLatin1Char(','));
            // parsePrice takes the point and the comma alike, so the setting never spoils a price.
            pending.item.cena = parsePrice(withoutQuotes(price));
        }
        pending.countText = values[Count];
        return pending;
    }

private:
    std::optional<int> fieldIndex(
        int entry, const FieldViews &fields, int lineNumber, QString &error) const
    {
        const MoneyColumn &column = m_mapping.at(entry);
        int index = -1;
        switch (column.kind) {
        case MoneyColumn::Kind::None:
            return std::nullopt;
        case MoneyColumn::Kind::Number:
            index = column.number;
            break;
        case MoneyColumn::Kind::Name:
            if (m_names.isEmpty()) {
                error = QStringLiteral(
                    "Sloupec „%1“ (%2) nelze najít: před řádkem %3 souboru %4 není řádek s názvy "
                    "sloupců.")
                            .arg(column.name, targetName(entry))
                            .arg(lineNumber)
                            .arg(QDir::toNativeSeparators(m_exportPath));
                return std::nullopt;
            }
            index = m_nameIndex.at(entry);
            if (index < 0) {
                error = QStringLiteral(
                    "Sloupec „%1“ (%2) není v řádku s názvy sloupců, který předchází řádku %3 "
                    "souboru %4.")
                            .arg(column.name, targetName(entry))
                            .arg(lineNumber)
                            .arg(QDir::toNativeSeparators(m_exportPath));
                return std::nullopt;
            }
            break;
        }
        if (index >= fields.size()) {
            error = QStringLiteral(
                "%1 odkazuje na pole číslo %2, ale řádek %3 souboru %4 má jen %5 polí "
                "(číslováno od 0).")
                        .arg(targetName(entry))
                        .arg(index)
                        .arg(lineNumber)
                        .arg(QDir::toNativeSeparators(m_exportPath))
                        .arg(fields.size());
            return std::nullopt;
        }
        return index;
    }

    int nameIndex(const QString &name) const
    {
        for (qsizetype i = 2; i < m_names.size(); ++i) {
            if (withoutQuotes(trimmedText(m_names.at(i))).compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }

    const MoneyMapping &m_mapping;
    QString m_exportPath;
    ParsedString m_names;
    QVector<int> m_nameIndex;
};

void reportLineFault(ReaderContext &cx, const LineFault &fault)
{
    cx.dialogs.message(fault.kind, fault.text, Dialogs::Icon::Warning);
    cx.dialogs.message(cx.lexicon.getItem(Lexicon::Error),
        cx.lexicon.getItem(Lexicon::FaultySyntax), Dialogs::Icon::Error);
}

QString conversionKind()
{
    return QStringLiteral("chyba převodu");
}

// The number of labels a count text asks for (a fractional count of weighed goods rounded up
// to whole labels); a text that is no number, or too large a count, is a fault of the line.
int copiesFromText(const QString &countText, int lineNumber)
{
    const std::optional<int> count = labelCount(countText);
    if (!count)
        throw LineFault { conversionKind(),
            QStringLiteral("„%1“ není číslo (počet kusů na řádku %2).")
                .arg(countText)
                .arg(lineNumber) };
    if (*count > maxCopiesPerLine)
        throw LineFault { conversionKind(),
            QStringLiteral("Počet kusů %1 na řádku %2 je příliš velký (nejvýše %3).")
                .arg(trimmedText(countText))
                .arg(lineNumber)
                .arg(maxCopiesPerLine) };
    return *count;
}

// The number of copies of one item line as the count settings say, without the count dialog.
int copiesBySettings(const PendingItem &pending, const ImportOptions &options)
{
    const int count = copiesFromText(pending.countText, pending.lineNumber);
    if (pending.receipt ? !options.poctyprijemchb : !options.poctyskladchb)
        return 1;
    return count;
}

// The count dialog for one item line: nothing when the user cancels it.
std::optional<int> copiesByDialog(ReaderContext &cx, const PendingItem &pending)
{
    const std::optional<QString> answer = cx.dialogs.inputText(
        cx.lexicon.getItem(Lexicon::EnterCount), pending.item.nazev, pending.countText);
    if (!answer)
        return std::nullopt;
    return copiesFromText(trimmedText(*answer), pending.lineNumber);
}

} // namespace

std::optional<MoneyMapping> parseMoneyMapping(const QStringList &configLines, QString &error)
{
    if (configLines.size() < 2) {
        error = QStringLiteral("má méně než dva řádky; druhý řádek má přiřazovat sloupce exportu.");
        return std::nullopt;
    }
    QString line = configLines.at(1);
    while (line.endsWith(separator))
        line.chop(1);
    const ParsedString entries = parsestring(separator, line);
    if (entries.size() < moneyMappingEntries) {
        error = QStringLiteral(
            "druhý řádek má %1 položek přiřazení, potřebuje jich deset (kód; druhý kód; název; "
            "cena; text1; text2; text3; text4; text5; počet kusů).")
                    .arg(trimmedText(line).isEmpty() ? 0 : entries.size());
        return std::nullopt;
    }
    MoneyMapping mapping(moneyMappingEntries);
    for (int entry = 0; entry < moneyMappingEntries; ++entry) {
        const QString text = trimmedText(entries.at(entry));
        MoneyColumn &column = mapping[entry];
        if (text.isEmpty())
            continue;
        if (const std::optional<int> number = wholeNumber(text)) {
            if (*number < 0) {
                error
                    = QStringLiteral("%1 je záporné číslo pole (%2).").arg(targetName(entry), text);
                return std::nullopt;
            }
            column.kind = MoneyColumn::Kind::Number;
            column.number = *number;
        } else {
            column.kind = MoneyColumn::Kind::Name;
            column.name = withoutQuotes(text);
        }
    }
    if (mapping.at(Count).kind == MoneyColumn::Kind::None) {
        error = QStringLiteral("%1 je prázdná, musí určovat pole s počtem kusů.")
                    .arg(targetName(Count));
        return std::nullopt;
    }
    return mapping;
}

namespace {

// Goes through the item lines of an opened export, one line at a time: every item line that the
// mapping can read is given to found; a line it cannot read stops with the fault in error.
// Gives false when it stopped (error set, or the file failed to read).
bool forEachItem(TextLineReader &reader, const MoneyMapping &mapping, const QString &csv,
    const ImportOptions &options, const ImportProgress &progress,
    const std::function<void(PendingItem &&)> &found, QString &error)
{
    ItemLineReader itemReader(mapping, csv);
    FieldViews fields;
    QString line;
    QStringView raw;
    ProgressTicker reading(progress, int(reader.lineCount()));
    reader.rewind();
    for (int lineNumber = 1; reader.readLine(raw); ++lineNumber) {
        reading.step(lineNumber - 1);
        prepareLine(raw, options, line);
        const bool itemLine = line.contains(moneyStockMarker);
        fields.cut(line, separator);
        if (!itemLine) {
            if (isNameLine(fields))
                itemReader.nameLine(fields);
            continue;
        }
        std::optional<PendingItem> item = itemReader.read(fields, lineNumber, options, error);
        if (!item)
            return false;
        item->receipt = line.contains(moneyReceiptMarker);
        found(std::move(*item));
    }
    return !reader.failed();
}

} // namespace

void importMoneyS3(ReaderContext &cx, const QString &csv, const QString &vzorimport)
{
    if (!QFileInfo(csv).isFile()) {
        reportMissingFile(cx, csv);
        return;
    }
    TextLineReader reader;
    importMoneyS3(cx, csv, vzorimport, reader);
}

void importMoneyS3(
    ReaderContext &cx, const QString &csv, const QString &vzorimport, TextLineReader &reader)
{
    if (!QFileInfo(vzorimport).isFile()) {
        cx.dialogs.message(QStringLiteral("nelze pokračovat"),
            QStringLiteral(
                "Tento soubor vypadá jako export z MoneyS3 ale konfigurační soubor pro import")
                + QStringLiteral(" \"") + vzorimport + QStringLiteral("\" nebyl nalezen !"),
            Dialogs::Icon::Error);
        return;
    }
    QStringList configLines;
    if (!readImportLines(cx, vzorimport, configLines))
        return;
    // The export is opened here unless the caller has opened it to tell what it is.
    if (!reader.isOpen() && !openImportFile(cx, csv, reader))
        return;
    const auto configFault = [&](const QString &what) {
        cx.dialogs.message(cx.lexicon.getItem(Lexicon::CannotContinue),
            QStringLiteral("Konfigurační soubor pro import %1: %2")
                .arg(QDir::toNativeSeparators(vzorimport), what),
            Dialogs::Icon::Error);
    };

    QString error;
    const std::optional<MoneyMapping> mapping = parseMoneyMapping(configLines, error);
    if (!mapping) {
        configFault(error);
        return;
    }

    // Where the user is asked, every item line is read and checked against the mapping before
    // the list is touched, and so are the counts (unless the dialog will ask for them) and the
    // values: a line that would stop the import is found while the list is still untouched. The
    // first such line is kept while the rest of the file is still checked against the mapping,
    // whose faults come first. The lines are read again for the writing, so the file is never held
    // whole; only the count dialog, which asks item by item, keeps the items.
    const ImportOptions options = cx.options();
    std::optional<LineFault> fault;
    if (options.dialogmoneychb && mapping->at(Nazev).kind == MoneyColumn::Kind::None)
        fault = LineFault { conversionKind(),
            QStringLiteral("Dialog na počet kusů potřebuje název položky, ale konfigurační "
                           "soubor název nepřiřazuje (položka 3 je prázdná).") };
    // The copies of an item the list can hold (its count read by the settings unless the dialog
    // will ask for it), or nothing with fault set.
    const auto checked = [&](const PendingItem &item) -> std::optional<int> {
        try {
            ListStore::checkItem(item.item);
            return options.dialogmoneychb ? 1 : copiesBySettings(item, options);
        } catch (const StoreError &refused) {
            fault = LineFault { QStringLiteral("chybná hodnota"),
                QStringLiteral("Řádek %1: %2").arg(item.lineNumber).arg(refused.text()) };
        } catch (const LineFault &countFault) {
            fault = countFault;
        }
        return std::nullopt;
    };
    if (!options.dialogmoneychb) {
        if (const std::optional<bool> replace = replaceWithoutAsking(cx)) {
            // No question comes between the checks and the writing, so each line is written as
            // soon as it is checked, in one reading. The first refused line ends the writing and
            // everything written is rolled back, while the rest of the file is still checked
            // against the mapping: the list and the messages are those of checking first.
            bool read = false;
            try {
                writeCheckedImport(cx, *replace, [&](const PlannedItemWriter &write) {
                    const auto writeItem = [&](PendingItem &&item) {
                        if (fault)
                            return;
                        if (const std::optional<int> copies = checked(item))
                            write(item.item, *copies);
                    };
                    read = forEachItem(
                        reader, *mapping, csv, options, cx.progress, writeItem, error);
                    return read && !fault;
                });
            } catch (const StoreError &storeError) {
                reportLineFault(cx, { QStringLiteral("chyba databáze"), storeError.text() });
                return;
            }
            if (!read && error.isEmpty())
                reportReadFailure(cx, csv, reader);
            else if (!read)
                configFault(error);
            else if (fault)
                reportLineFault(cx, *fault);
            return;
        }
    }

    QVector<PendingItem> pending;
    int plannedItems = 0;
    const auto check = [&](PendingItem &&item) {
        if (fault || !checked(item))
            return;
        ++plannedItems;
        if (options.dialogmoneychb)
            pending.append(std::move(item));
    };
    if (!forEachItem(reader, *mapping, csv, options, cx.progress, check, error)) {
        if (error.isEmpty())
            reportReadFailure(cx, csv, reader);
        else
            configFault(error);
        return;
    }
    if (fault) {
        reportLineFault(cx, *fault);
        return;
    }

    const bool replace = askToReplaceList(cx);
    if (!options.dialogmoneychb) {
        try {
            writeImport(cx, replace, plannedItems,
                [&](const PlannedItemWriter &write) {
                    const auto planItem = [&](PendingItem &&item) {
                        write(item.item, copiesBySettings(item, options));
                    };
                    QString again;
                    if (!forEachItem(reader, *mapping, csv, options, {}, planItem, again))
                        throw StoreError(
                            QStringLiteral("Soubor %1 se během importu změnil nebo jej "
                                           "nelze dočíst.")
                                .arg(QDir::toNativeSeparators(csv)));
                });
        } catch (const StoreError &storeError) {
            reportLineFault(cx, { QStringLiteral("chyba databáze"), storeError.text() });
        } catch (const LineFault &changed) {
            reportLineFault(cx, changed);
        }
        return;
    }

    // The count dialogs come before the writing, so no dialog waits while the list is locked.
    QVector<PlannedItem> planned;
    std::optional<LineFault> stopped;
    for (const PendingItem &item : std::as_const(pending)) {
        try {
            if (const std::optional<int> copies = copiesByDialog(cx, item))
                planned.append({ item.item, *copies });
        } catch (const LineFault &typed) {
            stopped = typed;
            break;
        }
    }
    pending.clear();
    // A stop replaces nothing: the old list stays whole. Appending keeps the lines before it.
    if (!(stopped && replace)) {
        try {
            writeImport(cx, replace, planned);
        } catch (const StoreError &storeError) {
            reportLineFault(cx, { QStringLiteral("chyba databáze"), storeError.text() });
            return;
        }
    }
    if (stopped)
        reportLineFault(cx, *stopped);
}
