#include "vkt.h"

#include "dialogs.h"
#include "item.h"
#include "lexicon.h"
#include "liststore.h"
#include "numbers.h"
#include "trimmed.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>
#include <optional>

namespace {

// The entries come in Target's order, so an entry's index is its target.
constexpr int mappingEntries = 10;
// Export lines with fewer fields are skipped by both passes, so they are neither checked nor
// imported.
constexpr int minimumFields = 9;
// Count is the tenth target, the number of pieces, not a count of the enumerators.
enum Target { Kod, Kods, Nazev, Cena, Text1, Text2, Text3, Text4, Text5, Count };

// Every ";" separates, one at the end included; an empty line has no fields.
QStringList vktFields(const QString &line)
{
    // "a;b;" gives three fields: "a", "b" and "". An empty line gives none rather than one empty
    // field.
    if (line.isEmpty())
        return {};
    return line.split(QLatin1Char(';'));
}

using Mapping = QVector<std::optional<int>>; // field number per target, nothing when unmapped

std::optional<Mapping> readMapping(const QStringList &templateLines, QString &error)
{
    if (templateLines.size() < 2) {
        error = QStringLiteral("má méně než dva řádky; druhý řádek má přiřazovat pole exportu.");
        return std::nullopt;
    }
    const QStringList entries = vktFields(templateLines.at(1));
    if (entries.size() < mappingEntries) {
        error = QStringLiteral(
            "druhý řádek má %1 položek přiřazení, potřebuje jich deset (kód; druhý kód; název; "
            "cena; text1; text2; text3; text4; text5; počet kusů).")
                    .arg(entries.size());
        return std::nullopt;
    }
    Mapping mapping(mappingEntries);
    for (int entry = 0; entry < mappingEntries; ++entry) {
        // An entry that is no whole number, such as an empty one, leaves its target unmapped;
        // entries after the tenth are ignored. For example, "0;;3" maps Kod to 0, leaves Kods
        // unmapped and maps Nazev to 3.
        mapping[entry] = wholeNumber(entries.at(entry));
        if (mapping[entry] && *mapping[entry] < 0) {
            error = QStringLiteral("položka %1 je záporné číslo pole (%2).")
                        .arg(entry + 1)
                        .arg(*mapping[entry]);
            return std::nullopt;
        }
    }
    return mapping;
}

int highestField(const Mapping &mapping)
{
    // The result is -1 when nothing is mapped, so the reach check below never fails.
    int highest = -1;
    for (const std::optional<int> &field : mapping) {
        if (field)
            highest = std::max(highest, *field);
    }
    return highest;
}

} // namespace

void importVkt(ReaderContext &cx, const QString &csv, const QString &vzorimport, bool kods)
{
    importVkt(cx, csv, vzorimport, kods, nullptr);
}

void importVkt(ReaderContext &cx, const QString &csv, const QString &vzorimport, bool kods,
    const QStringList *preloaded)
{
    const std::optional<ConfiguredImport> opened = openConfiguredImport(
        cx, csv, vzorimport,
        [&] {
            cx.dialogs.message(cx.lexicon.getItem(Lexicon::CannotContinue),
                cx.lexicon.getItem(Lexicon::VktTemplateMissing) + QLatin1Char(' ') + vzorimport,
                Dialogs::Icon::Error);
        },
        preloaded);
    if (!opened)
        return;
    const auto templateFault = [&](const QString &what) {
        cx.dialogs.message(cx.lexicon.getItem(Lexicon::CannotContinue),
            QStringLiteral("Šablona pro import %1: %2")
                .arg(QDir::toNativeSeparators(vzorimport), what),
            Dialogs::Icon::Error);
    };

    QString error;
    const std::optional<Mapping> mapping = readMapping(opened->configLines, error);
    if (!mapping) {
        templateFault(error);
        return;
    }
    const QStringList &lines = opened->lines;

    // A line the mapping reaches beyond is found before the list is touched.
    const int highest = highestField(*mapping);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype fields = vktFields(lines.at(i)).size();
        // A mapped field must be below the line's field count: with highest 12, a line of 10
        // fields stops the import.
        if (fields >= minimumFields && highest >= fields) {
            templateFault(
                QStringLiteral("přiřazuje pole číslo %1, ale řádek %2 souboru %3 má jen %4 polí "
                               "(číslováno od 0).")
                    .arg(highest)
                    .arg(i + 1)
                    .arg(QDir::toNativeSeparators(csv))
                    .arg(fields));
            return;
        }
    }

    const auto value = [&](const QStringList &fields, int target) {
        const std::optional<int> field = mapping->at(target);
        // fields.at(*field) stays within the line because any usable line shorter than highest + 1
        // already stopped the import.
        return field ? fields.at(*field) : QString(QLatin1String(""));
    };
    // Every item is read and checked before the question, so a value the list cannot hold
    // stops the import while the list is still untouched.
    struct VktLine
    {
        PlannedItem planned;
        int lineNumber;
    };
    QVector<VktLine> items;
    // The settings are read once for the whole import.
    const QString specznak = cx.options().specznak;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = vktFields(lines.at(i));
        if (fields.size() < minimumFields)
            continue;
        Item item;
        item.kod = value(fields, Kod);
        item.nazev = value(fields, Nazev);
        item.text1 = value(fields, Text1);
        item.text2 = value(fields, Text2);
        item.text3 = value(fields, Text3);
        item.text4 = value(fields, Text4);
        item.text5 = value(fields, Text5);
        item.kods = value(fields, Kods);
        // Wrapping needs kods, a non-blank special character and a mapped second code: with "*"
        // and "123" the second code becomes "*123*".
        if (kods && !trimmedText(specznak).isEmpty() && mapping->at(Kods))
            item.kods = specznak + item.kods + specznak;
        // An unmapped price is 0.0, not NULL; a mapped price that is no number also gives 0.
        item.cena = mapping->at(Cena) ? parsePrice(value(fields, Cena)) : 0.0;
        checkImportItem(item, csv, int(i + 1));
        // The count dialog starts from the file's number, or 1 when that is no whole number.
        const int copies = mapping->at(Count) ? wholeNumber(value(fields, Count)).value_or(1) : 1;
        items.append({ { std::move(item), copies }, int(i + 1) });
    }

    // The question comes only after every item has been checked.
    const bool replace = askToReplaceList(cx);
    // The count dialogs come before the writing, so no dialog waits while the list is locked.
    QVector<PlannedItem> planned;
    planned.reserve(items.size());
    bool stopped = false;
    for (VktLine &line : items) {
        int copies = line.planned.copies;
        if (mapping->at(Count)) {
            // A dialog is shown only when the count is mapped. A cancelled dialog keeps the file's
            // count; an answer is read by leadingNumber, so "x" gives 0 and that item gets no
            // labels.
            const std::optional<QString> answer
                = cx.dialogs.inputText(cx.lexicon.getItem(Lexicon::EnterCount),
                    line.planned.item.nazev, QString::number(copies));
            if (answer)
                copies = leadingNumber(*answer);
        }
        // The limit also catches a count taken from the file without a dialog.
        if (copies > maxCopiesPerLine) {
            cx.dialogs.message(cx.lexicon.getItem(Lexicon::Error),
                QStringLiteral("Počet kusů %1 na řádku %2 souboru %3 je příliš velký (nejvýše %4), "
                               "import skončil.")
                    .arg(copies)
                    .arg(line.lineNumber)
                    .arg(QDir::toNativeSeparators(csv))
                    .arg(maxCopiesPerLine),
                Dialogs::Icon::Error);
            stopped = true;
            break;
        }
        line.planned.copies = copies;
        planned.append(std::move(line.planned));
    }
    items.clear();
    // A stop replaces nothing: the old list stays whole. Appending keeps the lines before it.
    if (!(stopped && replace))
        writeImport(cx, replace, planned);
}
