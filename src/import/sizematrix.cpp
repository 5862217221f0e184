/*
 * Reads a size-matrix file into planned items, one per size cell with a positive count, and uses
 * the cell's count as its copies. Lines count only after a header line; each header's fields name
 * the size of each column. Every line is planned and checked before the replace question, and the
 * whole plan is then written in one transaction.
 */
#include "sizematrix.h"

#include "dialogs.h"
#include "item.h"
#include "lexicon.h"
#include "liststore.h"
#include "numbers.h"
#include "parsestring.h"
#include "recognizers.h"

#include <QDir>

namespace {

const QChar separator = QLatin1Char(';');
// Columns 2 to 10 match the header's XS to 5XL: index 2 is "XS", index 10 is "5XL".
constexpr int firstSize = 2;
constexpr int lastSize = 10;

QString fieldOrEmpty(const ParsedString &fields, int index)
{
    // A short line gives an empty, non-null text, so a missing cell is stored as an empty field,
    // not NULL.
    return index < fields.size() ? fields.at(index) : QString(QLatin1String(""));
}

} // namespace

void importSizeMatrix(ReaderContext &cx, const QString &csv)
{
    QStringList lines;
    if (readImportLines(cx, csv, lines))
        importSizeMatrix(cx, csv, lines);
}

void importSizeMatrix(ReaderContext &cx, const QString &csv, const QStringList &lines)
{
    // The whole file is read and checked before the question: a count or a value that would
    // stop the import is found while the list is still untouched.
    QVector<PlannedItem> planned;
    ParsedString sizes;
    bool headerSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // A later header replaces the size names for the lines after it.
        if (line.contains(sizeMatrixHeader)) {
            sizes = parsestring(separator, line);
            headerSeen = true;
            continue;
        }
        // A line with fewer than two separators cannot hold a style, a text and a size cell, so it
        // is skipped.
        if (!headerSeen || countoccurrences(line, separator) < 2)
            continue;
        const ParsedString fields = parsestring(separator, line);
        for (int k = firstSize; k <= lastSize; ++k) {
            // Only digits after optional blanks: "2 " is no count, " 2" is.
            const QString cell = fieldOrEmpty(fields, k);
            std::optional<int> pieces = wholeNumber(cell);
            // wholeNumber accepts a sign, so a '+' anywhere refuses the cell: "+2" is no count.
            // Zero and negative counts make no item.
            if (cell.contains(QLatin1Char('+')))
                pieces.reset();
            if (!pieces || *pieces <= 0)
                continue;
            // Returns without writing anything: the items planned so far are dropped and the list
            // stays as it was.
            if (*pieces > maxCopiesPerLine) {
                cx.dialogs.message(cx.lexicon.getItem(Lexicon::Error),
                    QStringLiteral("Počet kusů %1 na řádku %2 souboru %3 je příliš velký "
                                   "(nejvýše %4). Seznam zůstal beze změny.")
                        .arg(*pieces)
                        .arg(i + 1)
                        .arg(QDir::toNativeSeparators(csv))
                        .arg(maxCopiesPerLine),
                    Dialogs::Icon::Error);
                return;
            }
            Item item;
            item.kod = fields.at(0);
            item.kods = fields.at(0);
            item.text1 = fieldOrEmpty(fields, 1);
            // The size comes from the same column of the header: k = 4 gives "M".
            item.text2 = fieldOrEmpty(sizes, k);
            // Throws for a value the list cannot hold; no question has been asked yet.
            checkImportItem(item, csv, int(i + 1));
            planned.append({ std::move(item), *pieces });
        }
    }

    const bool replace = askToReplaceList(cx);
    writeImport(cx, replace, planned);
}
