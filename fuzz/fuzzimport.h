#pragma once

// What the import harnesses share: a program folder with a list database and the shipped import
// configuration, scripted answers to every question, and the input written to a file there.

#include "headlessdialogs.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "readercontext.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class FuzzImport
{
public:
    FuzzImport();

    // The input as a file of the program folder; its path.
    QString write(const QString &name, const uint8_t *data, size_t size) const;
    QString path(const QString &name) const { return m_folder.filePath(name); }
    // A context whose questions are answered Yes (delete the previous items) and whose counts
    // are answered with the offered value.
    ReaderContext context();
    // Empties the list and forgets the messages of the last run.
    void reset();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ListStore> m_store;
    std::unique_ptr<ListModel> m_view;
    std::unique_ptr<HeadlessDialogs> m_dialogs = std::make_unique<HeadlessDialogs>(true);
    Lexicon m_lexicon;
};
