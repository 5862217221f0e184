#pragma once

#include "memorytable.h"
#include "pagetexts.h"
#include "preparedlabels.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// Shared by the preview tests: shipped templates, rows to print and the texts a page shows.

inline QString shippedTemplate(const QString &name)
{
    return QDir(qEnvironmentVariable("LEMMIK_TEST_DATA")).filePath("../../../data/reports/" + name);
}

inline QString fixture(const QString &name)
{
    return QDir(qEnvironmentVariable("LEMMIK_TEST_DATA")).filePath("fixtures/" + name);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// count labels named "Položka 001" … with codes and prices, in the list's field order.
inline std::unique_ptr<MemoryTable> labelRows(int count)
{
    auto table = std::make_unique<MemoryTable>(QStringList {
        "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    for (int i = 1; i <= count; ++i)
        table->appendRow({ i, QStringLiteral("K%1").arg(i, 4, 10, QChar('0')), QVariant(),
            QStringLiteral("Položka %1").arg(i, 3, 10, QChar('0')), 10.0 + i, QStringLiteral("ks"),
            QVariant(), QVariant(), QVariant(), QVariant() });
    return table;
}

// Labels of a shipped template over count rows that the result owns.
inline std::unique_ptr<PreparedLabels> shippedLabels(const QString &templateName, int count)
{
    const QString path = shippedTemplate(templateName);
    return PreparedLabels::prepareOwned(
        fileBytes(path), path, labelRows(count), QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
}

// Every text printed on a page, in printing order.
inline QStringList textsOnPage(const PreparedReport &prepared, int page)
{
    QStringList texts;
    for (const PageText &text : PageTexts::of(prepared, page))
        texts << text.text;
    return texts;
}

// The names (texts starting with "Položka" or a given prefix) on every page, page after page.
inline QStringList namesPrinted(
    const PreparedReport &prepared, const QString &prefix = QStringLiteral("Položka"))
{
    QStringList names;
    for (int page = 0; page < prepared.pageCount(); ++page)
        for (const QString &text : textsOnPage(prepared, page))
            if (text.startsWith(prefix))
                names << text;
    return names;
}
