/*
 * Tests LanguageEngine over a program folder whose lngs folder holds valid and invalid language
 * files. It covers which languages are offered and found by code or name, and how
 * setCurrentLanguage matches its argument and signals a change. It also covers how texts fall back
 * on Czech one by one, and how uiText and Lexicon follow the engine. Folder builds the same files
 * for each test, and each test makes a fresh engine over them, so no language choice carries over
 * between tests.
 */
#include "languageengine.h"
#include "languagefixture.h"
#include "lexicon.h"
#include "uitext.h"

#include <QTest>

namespace {

// A program folder with English and German files, and files that must not be offered.
struct Folder
{
    ProgramFolder folder;
    QString english;
    QString german;
    Folder()
    {
        // pridatb.text is used, but settings.saveFailed is not because it lacks the %1 and %2
        // markers of its Czech text. status.importProgress is used with its markers swapped, and
        // unknown.text has no Czech key. In the lexicon, 0 and 27 are used, while 30 and 4 are not
        // because Czech has no entries there.
        english = addLanguage(folder, "english.lng",
            languageFile("English", "en",
                "pridatb.text=add as new\n"
                "settings.saveFailed=Saving the settings failed\n" // lost its markers
                "status.importProgress=Import: %2 of %1\n"
                "unknown.text=ignored\n",
                "0=error\n27=Double-click a row to edit the item again.\n30=outside\n4=unused"));
        german = addLanguage(folder, "deutsch.lng", languageFile("Deutsch", "de"));
        addLanguage(folder, "zz-english.lng", languageFile("english", "ex")); // name taken
        addLanguage(folder, "french.lng", "[language]\nname=français\ncode=fr\n"); // no signature
        addLanguage(folder, "czech.lng", languageFile("čeština 2", "cs")); // the design code
        // Only .lng files are offered, so this one is not.
        addLanguage(folder, "readme.txt", languageFile("Text", "tx"));
    }
};

} // namespace

class TestLanguageEngine : public QObject
{
    Q_OBJECT
private slots:
    void offersCzechAndTheValidFiles()
    {
        Folder f;
        LanguageEngine engine(f.folder.path());
        // Built-in Czech comes first, then the files' names. getLanguageFile matches a code or a
        // name without regard to case and returns the file path. It returns an empty string for
        // Czech, for rejected files and for an empty argument.
        QCOMPARE(engine.languageNames(),
            QStringList({ QStringLiteral("čeština"), QStringLiteral("Deutsch"),
                QStringLiteral("English") }));
        QCOMPARE(engine.currentLanguage(), QStringLiteral("čeština"));
        QCOMPARE(engine.currentLanguageISO(), QStringLiteral("cs"));
        QCOMPARE(engine.getLanguageFile("en"), f.english);
        QCOMPARE(engine.getLanguageFile("ENGLISH"), f.english);
        QCOMPARE(engine.getLanguageFile("de"), f.german);
        QCOMPARE(engine.getLanguageFile("cs"), QString());
        QCOMPARE(engine.getLanguageFile("fr"), QString());
        QCOMPARE(engine.getLanguageFile("ex"), QString()); // its name came first in another file
        QCOMPARE(engine.getLanguageFile(""), QString());

        ProgramFolder empty;
        // With no language files, only the built-in Czech is offered.
        QCOMPARE(LanguageEngine(empty.path()).languageNames(), QStringList({ "čeština" }));
    }

    void setCurrentLanguage_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected"); // the name afterwards
        QTest::addColumn<bool>("changes");
        // Targets are matched by name or code, trimmed and without regard to case. The changes
        // column tells whether the call must return true and emit signals.
        QTest::newRow("by name") << "čeština"
                                 << "English"
                                 << "English" << true;
        QTest::newRow("by code") << "čeština"
                                 << "en"
                                 << "English" << true;
        QTest::newRow("case and blanks") << "čeština"
                                         << " EN "
                                         << "English" << true;
        QTest::newRow("back to Czech by name") << "English"
                                               << "čeština"
                                               << "čeština" << true;
        QTest::newRow("back to Czech by code") << "English"
                                               << "cs"
                                               << "čeština" << true;
        QTest::newRow("another file") << "English"
                                      << "Deutsch"
                                      << "Deutsch" << true;
        QTest::newRow("the current one") << "čeština"
                                         << "čeština"
                                         << "čeština" << false;
        QTest::newRow("the current one by code") << "English"
                                                 << "en"
                                                 << "English" << false;
        QTest::newRow("not on offer") << "English"
                                      << "klingon"
                                      << "English" << false;
        QTest::newRow("file without signature") << "čeština"
                                                << "fr"
                                                << "čeština" << false;
        QTest::newRow("empty") << "English"
                               << ""
                               << "English" << false;
    }
    void setCurrentLanguage()
    {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        QFETCH(bool, changes);
        Folder f;
        LanguageEngine engine(f.folder.path());
        // The first switch happens before the signals are connected, so only the target's change
        // is recorded.
        engine.setCurrentLanguage(from);
        QStringList events;
        connect(&engine, &LanguageEngine::textsChanged, this, [&] { events << "texts"; });
        connect(&engine, &LanguageEngine::languageChanged, this, [&] { events << "language"; });

        QCOMPARE(engine.setCurrentLanguage(target), changes);
        QCOMPARE(engine.currentLanguage(), expected);
        // A change emits textsChanged before languageChanged, once each; a failed or idle call
        // emits nothing and keeps the language.
        QCOMPARE(events, changes ? QStringList({ "texts", "language" }) : QStringList());
    }

    void windowTextsFallBackOnCzechTextByText()
    {
        Folder f;
        LanguageEngine engine(f.folder.path());
        // Each missing or rejected text falls back on its own Czech text, while the accepted texts
        // of the same file are kept. A key unknown to Czech gives an empty string.
        QCOMPARE(engine.text("pridatb.text"), QStringLiteral("přidat/vložit jako nové"));
        engine.setCurrentLanguage("en");
        QCOMPARE(engine.text("pridatb.text"), QStringLiteral("add as new"));
        QCOMPARE(engine.text("ulozitb.text"), QStringLiteral("uložit/aktualizovat"));
        QCOMPARE(engine.text("settings.saveFailed"),
            QStringLiteral("Nastavení se nepodařilo uložit do souboru %1: %2"));
        QCOMPARE(engine.text("status.importProgress"), QStringLiteral("Import: %2 of %1"));
        QCOMPARE(engine.text("unknown.text"), QString());
    }

    // uiText reads from the live engine. It gives Czech before the engine exists and again after
    // the engine is destroyed at the end of the inner block. Unlike engine.text, it returns the
    // key itself for an unknown key.
    void uiTextFollowsTheEngine()
    {
        QCOMPARE(uiText("pridatb.text"), QStringLiteral("přidat/vložit jako nové"));
        {
            Folder f;
            LanguageEngine engine(f.folder.path());
            engine.setCurrentLanguage("en");
            QCOMPARE(uiText("pridatb.text"), QStringLiteral("add as new"));
            QCOMPARE(uiText("ulozitb.text"), QStringLiteral("uložit/aktualizovat"));
            QCOMPARE(uiText("no.such.text"), QStringLiteral("no.such.text"));
        }
        QCOMPARE(uiText("pridatb.text"), QStringLiteral("přidat/vložit jako nové"));
    }

    void lexiconFollowsTheLanguage_data()
    {
        // Each row gives the English and Czech entries expected for a number. An empty entry means
        // none in either language, as for numbers outside the range, gaps and negatives.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("czech");
        QTest::newRow("translated") << 0 << "error"
                                    << "chyba";
        QTest::newRow("status bar") << 27 << "Double-click a row to edit the item again."
                                    << "Dvojklikem na řádek v tabulce položku seznamu znovu "
                                       "upravíte.";
        QTest::newRow("not translated") << 3 << "otázka"
                                        << "otázka";
        QTest::newRow("30 is outside") << 30 << ""
                                       << "";
        QTest::newRow("a gap in the numbers") << 4 << ""
                                              << "";
        QTest::newRow("negative") << -1 << ""
                                  << "";
        QTest::newRow("large") << 100000 << ""
                               << "";
    }
    void lexiconFollowsTheLanguage()
    {
        QFETCH(int, number);
        QFETCH(QString, english);
        QFETCH(QString, czech);
        Folder f;
        LanguageEngine engine(f.folder.path());
        // The lexicon follows the engine's switches without being told, and reports the engine's
        // current language.
        const Lexicon lexicon(&engine);
        QCOMPARE(lexicon.getItem(number), czech);
        engine.setCurrentLanguage("English");
        QCOMPARE(lexicon.getItem(number), english);
        QCOMPARE(lexicon.currentLanguage(), QStringLiteral("English"));
        engine.setCurrentLanguage("čeština");
        QCOMPARE(lexicon.getItem(number), czech);
        QCOMPARE(Lexicon().getItem(number), czech); // a catalogue without an engine is Czech
    }
};

// These tests touch no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestLanguageEngine)
#include "tst_languageengine.moc"
