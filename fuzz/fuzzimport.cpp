/*
 * Gives the import harnesses a temporary program folder with the shipped Money S3 files, a VKT
 * template and a list database, writes each input into that folder, and hands out a reader context
 * over the same store, view, dialogs and lexicon. The store must be opened before the view over it
 * is built, and reset must follow each run so the next one starts from an empty list and fresh
 * dialogs.
 */
#include "fuzzimport.h"

#include <QCoreApplication>
#include <QDir>

FuzzImport::FuzzImport()
{
    const QString folder = m_folder.path() + QLatin1Char('/');
    // The shipped Money S3 configuration and a VKT template, as a program folder holds them.
    for (const char *name : { "moneys3_zasoby", "moneys3_prijem" })
        QFile::copy(QStringLiteral(LEMMIK_DATA_DIR "/") + QLatin1String(name),
            folder + QLatin1String(name));
    // importVkt is given this file by path as its template.
    QFile vkt(folder + QStringLiteral("vkt4"));
    if (vkt.open(QIODevice::WriteOnly))
        vkt.write("šablona vkt4\r\n0;1;2;3;;;;;4;5\r\n");
    m_store = std::make_unique<ListStore>(QStringLiteral("fuzz"));
    m_store->openProgramDatabase(folder);
    m_view = std::make_unique<ListModel>(*m_store);
    m_view->reopen();
}

QString FuzzImport::write(const QString &name, const uint8_t *data, size_t size) const
{
    const QString target = path(name);
    QFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return target;
}

ReaderContext FuzzImport::context()
{
    // The options callback always gives default ImportOptions.
    return ReaderContext { *m_store, *m_view, *m_dialogs, m_lexicon, [] { return ImportOptions(); },
        {} };
}

void FuzzImport::reset()
{
    m_store->clearAll();
    // New dialogs drop the messages collected during the last run.
    m_dialogs = std::make_unique<HeadlessDialogs>(true);
}
