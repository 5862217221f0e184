/*
 * Builds the starting point shared by import tests: a program folder, a uniquely named list store
 * with its database opened there, a list model over the store, and an importer wired to scripted
 * dialogs, a lexicon and the current options. The importer and context() fetch options through a
 * lambda on each call, so a test can change options after construction. rows() and shownDialogs()
 * turn the database and the recorded dialogs into strings to compare. fixture() and cp1250()
 * supply input bytes.
 */
#pragma once

// A program folder with an open list database, the scripted dialogs and an importer over them:
// what every import test starts from.

#include "item.h"
#include "lexicon.h"
#include "listimporter.h"
#include "listmodel.h"
#include "liststore.h"
#include "programfolder.h"
#include "readercontext.h"
#include "scripteddialogs.h"
#include "windows1250codec.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <memory>

class ImportHarness
{
public:
    // A fresh UUID in the store's name keeps two harnesses from sharing a name. The body runs
    // after folder, dialogs, lexicon and options are built, because they are declared before
    // store.
    ImportHarness()
        : store(QStringLiteral("import-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        store.openProgramDatabase(folder.path());
        view = std::make_unique<ListModel>(store);
        view->reopen();
        // Created after the view because it takes *view. Its lambda returns options as they are
        // when called, not as they were here.
        importer = std::make_unique<ListImporter>(
            store, *view, dialogs, lexicon, folder.path(), [this] { return options; });
    }

    ReaderContext context()
    {
        return ReaderContext { store, *view, dialogs, lexicon, [this] { return options; }, {} };
    }

    // The rows of seznam in id order, one text each: the nine fields joined by "|", NULL as "∅".
    QStringList rows() const
    {
        QStringList result;
        QSqlQuery query(store.database());
        query.exec(QStringLiteral(
            "select kod,kods,nazev,cena,text1,text2,text3,text4,text5 from seznam order by id"));
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < 9; ++i) {
                const QVariant value = query.value(i);
                if (value.isNull())
                    fields << QStringLiteral("∅");
                else if (i == 3)
                    fields << QString::number(value.toDouble());
                else
                    fields << value.toString();
            }
            result << fields.join(QLatin1Char('|'));
        }
        return result;
    }

    void addItem(const QString &nazev)
    {
        Item item;
        item.nazev = nazev;
        store.insertItem(item);
        view->reopen();
    }

    // The shown dialogs as "kind:caption:text" (inputs add ":initial value").
    QStringList shownDialogs() const
    {
        QStringList result;
        for (const ScriptedDialogs::Shown &s : dialogs.shown) {
            // Indexed by the kind's underlying value, so this table must follow the order of
            // ScriptedDialogs::Kind.
            static const char *const kinds[] = { "message", "question", "input", "open", "save" };
            QString text = QString::fromLatin1(kinds[int(s.kind)]) + QLatin1Char(':') + s.caption
                + QLatin1Char(':') + s.text;
            if (s.kind == ScriptedDialogs::Kind::Input)
                text += QLatin1Char(':') + s.value;
            result << text;
        }
        return result;
    }

    static QByteArray fixture(const QString &name)
    {
        QFile file(QDir(QString::fromLocal8Bit(qgetenv("LEMMIK_TEST_DATA")))
                       .filePath(QStringLiteral("fixtures/imports/") + name));
        // qFatal ends the whole test program, not just the running test.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", qPrintable(name));
        return file.readAll();
    }

    // A file written in windows-1250 (the code page of the exports).
    static QByteArray cp1250(const QString &text);

    // Declaration order is construction order: folder exists before store opens its database, and
    // destruction removes importer and view before the store.
    ProgramFolder folder;
    ScriptedDialogs dialogs;
    Lexicon lexicon;
    ImportOptions options;
    ListStore store;
    std::unique_ptr<ListModel> view;
    std::unique_ptr<ListImporter> importer;
};

#include <QStringEncoder>

inline QByteArray ImportHarness::cp1250(const QString &text)
{
    QStringEncoder encoder = windows1250Encoder();
    return encoder.encode(text);
}
