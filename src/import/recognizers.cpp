/*
 * Works out an import file's kind from its lines. It finds the Money S3 configuration from the
 * item markers, the VKT template from the first line, and a size matrix from its header. The list
 * overloads decide; the path overloads first check that the file exists and report a missing one.
 * They then read the whole file with readTextLines and hand its lines to the list form.
 */
#include "recognizers.h"

#include "dialogs.h"
#include "lexicon.h"
#include "textfile.h"
#include "trimmed.h"

#include <QFileInfo>

QString moneyS3ConfigOfLine(QStringView line)
{
    // The receipt's marker ends with the stock marker: it is looked for first.
    if (line.contains(moneyReceiptMarker))
        return QStringLiteral("moneys3_prijem");
    if (line.contains(moneyStockMarker))
        return QStringLiteral("moneys3_zasoby");
    return {};
}

QString moneyS3Config(const QStringList &lines)
{
    // The first line holding either marker decides; later lines are never looked at.
    for (const QString &line : lines) {
        const QString config = moneyS3ConfigOfLine(line);
        if (!config.isEmpty())
            return config;
    }
    return {};
}

VktKind vktKind(const QStringList &lines)
{
    return lines.isEmpty() ? VktKind() : vktKindOfFirstLine(lines.first());
}

VktKind vktKindOfFirstLine(QStringView firstLine)
{
    // Matched exactly after trimming and with case: "VKT3" is no marker.
    static const QStringList markers
        = { QStringLiteral("vkt3"), QStringLiteral("vkt4"), QStringLiteral("vktkatalog"),
              QStringLiteral("vktsklad"), QStringLiteral("vktskldokl"), QStringLiteral("vktsn") };
    VktKind result;
    const QString first = trimmedText(firstLine.toString());
    if (markers.contains(first)) {
        result.isvkt = true;
        // The template name is the marker itself, e.g. "vktsklad".
        result.vzorimport = first;
    }
    return result;
}

bool isSizeMatrix(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.contains(sizeMatrixHeader))
            return true;
    }
    return false;
}

namespace {

bool exists(const QString &csv)
{
    return QFileInfo(csv).isFile();
}

} // namespace

QString moneyS3Config(const QString &csv, Dialogs &dialogs, const Lexicon &lexicon)
{
    // A missing file gives the empty name, the same result as a file without markers.
    if (!exists(csv)) {
        dialogs.message(lexicon.getItem(Lexicon::Error), lexicon.getItem(Lexicon::FileMissing),
            Dialogs::Icon::Error);
        return {};
    }
    return moneyS3Config(readTextLines(csv));
}

VktKind vktKind(const QString &csv, Dialogs &dialogs, const Lexicon &lexicon)
{
    if (!exists(csv)) {
        // This box has no title or icon, and the path is shown as given.
        dialogs.message(QString(), lexicon.getItem(Lexicon::FileMissing) + QLatin1Char(' ') + csv,
            Dialogs::Icon::None);
        return {};
    }
    return vktKind(readTextLines(csv));
}

bool isSizeMatrix(const QString &csv, Dialogs &dialogs, const Lexicon &lexicon)
{
    if (!exists(csv)) {
        dialogs.message(lexicon.getItem(Lexicon::Error), lexicon.getItem(Lexicon::FileMissing),
            Dialogs::Icon::Error);
        return false;
    }
    return isSizeMatrix(readTextLines(csv));
}
