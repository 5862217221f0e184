#pragma once

#include <QString>
#include <QStringList>

class Dialogs;
class Lexicon;

// Finding out a file's kind from its content, never from its name.

// The markers of a Money S3 export's item lines.
inline const QString moneyStockMarker = QStringLiteral("Detail 1 - Detail 1;1;");
inline const QString moneyReceiptMarker
    = QStringLiteral("Detail 1 - Detail 1 - Detail 1 - Detail 1;1;");
// The header line of a size-matrix file.
inline const QString sizeMatrixHeader = QStringLiteral("Fazona;;XS;S;M;L;XL;XXL;3XL;4XL;5XL;");

// The result of the VKT recogniser: whether the file is a VKT export and the name of its import
// template (without folder).
struct VktKind
{
    bool isvkt = false;
    QString vzorimport;
};

// "moneys3_prijem" (goods receipt), "moneys3_zasoby" (stock) or empty: the first line holding
// either item marker decides.
QString moneyS3Config(const QStringList &lines);
// The same for one line: the configuration its marker names, or nothing.
QString moneyS3ConfigOfLine(QStringView line);
// A VKT export has one of the markers as its trimmed first line. An empty file is none.
VktKind vktKind(const QStringList &lines);
VktKind vktKindOfFirstLine(QStringView firstLine);
// Whether some line holds the size-matrix header.
bool isSizeMatrix(const QStringList &lines);

// The same, reading the file. A missing file is reported ("Soubor neexistuje") and gives the
// empty result.
QString moneyS3Config(const QString &csv, Dialogs &dialogs, const Lexicon &lexicon);
VktKind vktKind(const QString &csv, Dialogs &dialogs, const Lexicon &lexicon);
bool isSizeMatrix(const QString &csv, Dialogs &dialogs, const Lexicon &lexicon);
