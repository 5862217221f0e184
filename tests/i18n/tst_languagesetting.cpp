/*
 * Checks how LanguageSetting picks the language at start from a stored value and the system's
 * language code, and what it hands back to be stored afterwards. Each test builds a program folder
 * with Slovak and English files, points a LanguageEngine at it and wraps the engine in a
 * LanguageSetting. Both choose() and startUp() are held to the same expected name. valueToStore()
 * is then followed through later calls to the engine's setCurrentLanguage().
 */
#include "languageengine.h"
#include "languagefixture.h"
#include "languagesetting.h"
#include "lexicon.h"
#include "reporttexts.h"

#include <QTest>

namespace {

// Slovak and English language files; Slovak also has the report engine's texts.
struct Folder
{
    ProgramFolder folder;
    // Slovak gets one window text and catalogue entry 0, so a test can see that its file was
    // loaded; English has neither. The report file sits under lngs/report/sk/, where
    // ReportTexts::nastavreportlng looks for Slovak.
    Folder()
    {
        addLanguage(folder, "slovencina.lng",
            languageFile("slovenčina", "sk", "pridatb.text=pridať/vložiť ako nové", "0=chyba!"));
        addLanguage(folder, "english.lng", languageFile("English", "en"));
        folder.write("lngs/report/sk/frxrcDesgn.xml",
            "<resources><text name=\"preview.print\">Tlačiť</text></resources>");
    }
};

} // namespace

class TestLanguageSetting : public QObject
{
    Q_OBJECT
private slots:
    // ReportTexts is used through static calls, so its texts outlive a test; each test starts
    // again from the built-in Czech ones.
    void init() { ReportTexts::useBuiltIn("cs"); }

    void choice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        // A stored value may be a language name or its code, and either wins over the system code.
        QTest::newRow("stored name wins over the system") << "English"
                                                          << "sk"
                                                          << "English";
        QTest::newRow("stored code") << "en"
                                     << "sk"
                                     << "English";
        QTest::newRow("stored Czech") << "čeština"
                                      << "sk"
                                      << "čeština";
        // A stored language that is not offered falls back to Czech without looking at the system
        // code.
        QTest::newRow("stored, not on offer: Czech, not the system") << "klingon"
                                                                     << "sk"
                                                                     << "čeština";
        QTest::newRow("no stored, system has a file") << ""
                                                      << "sk"
                                                      << "slovenčina";
        // A blank stored value counts as none, so the system code en picks English.
        QTest::newRow("blank stored counts as none") << "  "
                                                     << "en"
                                                     << "English";
        // With nothing stored, the system code picks a language only when a file with that code
        // exists. Otherwise, and for cs or an empty code, Czech stays.
        QTest::newRow("no stored, system has no file") << ""
                                                       << "de"
                                                       << "čeština";
        QTest::newRow("no stored, system is Czech") << ""
                                                    << "cs"
                                                    << "čeština";
        QTest::newRow("no stored, no system code") << ""
                                                   << ""
                                                   << "čeština";
    }
    void choice()
    {
        QFETCH(QString, stored);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        Folder f;
        LanguageEngine engine(f.folder.path());
        QCOMPARE(LanguageSetting::choose(engine, stored, system), expected);
        // startUp must reach the same answer as choose and make it the engine's current language.
        LanguageSetting setting(engine);
        setting.startUp(stored, system);
        QCOMPARE(engine.currentLanguage(), expected);
    }

    void firstStartOnASlovakSystem()
    {
        Folder f;
        LanguageEngine engine(f.folder.path());
        // The lexicon is made before startUp and must still show the Slovak entry after the
        // switch.
        const Lexicon lexicon(&engine);
        int changes = 0;
        connect(&engine, &LanguageEngine::languageChanged, this, [&] { ++changes; });
        LanguageSetting setting(engine);
        setting.startUp(QString(), "sk");
        // The report texts are loaded afterwards from the ISO code the engine now has.
        ReportTexts::nastavreportlng(f.folder.path(), engine.currentLanguageISO());

        // Exactly one languageChanged signal, for the switch from Czech to Slovak.
        QCOMPARE(changes, 1);
        QCOMPARE(engine.currentLanguageISO(), QStringLiteral("sk"));
        QCOMPARE(engine.text("pridatb.text"), QStringLiteral("pridať/vložiť ako nové"));
        QCOMPARE(lexicon.getItem(0), QStringLiteral("chyba!"));
        QCOMPARE(ReportTexts::text("preview.print"), QStringLiteral("Tlačiť"));
    }

    void firstStartOnAGermanSystemWithoutAGermanFile()
    {
        Folder f;
        LanguageEngine engine(f.folder.path());
        int changes = 0;
        connect(&engine, &LanguageEngine::languageChanged, this, [&] { ++changes; });
        LanguageSetting setting(engine);
        setting.startUp(QString(), "de");
        // Staying on Czech sends no signal, and Czech is the value to store.
        QCOMPARE(changes, 0);
        QCOMPARE(engine.currentLanguageISO(), QStringLiteral("cs"));
        QCOMPARE(setting.valueToStore(), QStringLiteral("čeština"));
    }

    void theChosenLanguageIsStoredAndComesBack()
    {
        Folder f;
        QString stored;
        {
            // This engine and setting are destroyed at the end of the block, so only the stored
            // string carries the choice over to the second start.
            LanguageEngine engine(f.folder.path());
            LanguageSetting setting(engine);
            setting.startUp(QString(), "cs");
            engine.setCurrentLanguage("English"); // the user's choice in the language list
            stored = setting.valueToStore();
        }
        QCOMPARE(stored, QStringLiteral("English"));
        LanguageEngine engine(f.folder.path());
        LanguageSetting setting(engine);
        // The stored English wins over the Slovak system code.
        setting.startUp(stored, "sk");
        QCOMPARE(engine.currentLanguage(), QStringLiteral("English"));
    }

    void aStoredLanguageNotOnOfferIsKeptUntilTheUserChooses()
    {
        Folder f;
        LanguageEngine engine(f.folder.path());
        LanguageSetting setting(engine);
        int changes = 0;
        connect(&engine, &LanguageEngine::languageChanged, this, [&] { ++changes; });
        // magyar is not offered: the engine stays on Czech, no signal is sent and the stored value
        // is kept as it was.
        setting.startUp("magyar", "sk");
        QCOMPARE(changes, 0);
        QCOMPARE(engine.currentLanguage(), QStringLiteral("čeština"));
        QCOMPARE(setting.valueToStore(), QStringLiteral("magyar"));

        engine.setCurrentLanguage("čeština"); // already current: no choice was made
        QCOMPARE(setting.valueToStore(), QStringLiteral("magyar"));
        // Only a switch to another language counts as a choice. From then on the engine's current
        // language is what is stored, Czech included.
        engine.setCurrentLanguage("English");
        QCOMPARE(setting.valueToStore(), QStringLiteral("English"));
        engine.setCurrentLanguage("čeština");
        QCOMPARE(setting.valueToStore(), QStringLiteral("čeština"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageSetting)
#include "tst_languagesetting.moc"
