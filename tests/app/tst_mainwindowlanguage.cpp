// The main window in the program's languages: the choice at start-up, switching in the language
// list, and the language stored at close. A real window over a program folder with the shipped
// language files and a real settings file.
#include "designertexts.h"
#include "inifile.h"
#include "languageengine.h"
#include "lexicon.h"
#include "listgrid.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "reporttexts.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// Built from a string-literal macro given at build time. The trailing slash lets the shipped file
// names below be appended directly, as in dataDir + "lngs/english.lng".
const QString dataDir = QStringLiteral(LEMMIK_DATA_DIR "/");

// A program folder with the shipped Slovak and English files (main window and report engine),
// but no German ones, and one template.
struct Folder
{
    ProgramFolder folder;
    Folder()
    {
        // The folder gets only the Slovak and English main-window files and only the Slovak and
        // Czech report files. So switching to English leaves the report engine on whatever it had,
        // and a German system finds nothing German. qFatal stops the whole run when a shipped file
        // is missing, since every test here depends on them.
        for (const char *name : { "lngs/slovencina.lng", "lngs/english.lng",
                 "lngs/report/sk/frxrcDesgn.xml", "lngs/report/sk/frxrcClass.xml",
                 "lngs/report/sk/frxrcExports.xml", "lngs/report/sk/frxrcInsp.xml",
                 "lngs/report/cs/frxrcDesgn.xml", "lngs/report/cs/frxrcClass.xml",
                 "lngs/report/cs/frxrcExports.xml", "lngs/report/cs/frxrcInsp.xml" }) {
            QFile file(dataDir + QString::fromLatin1(name));
            if (!file.open(QIODevice::ReadOnly))
                qFatal("no shipped file %s", name);
            folder.write(QString::fromLatin1(name), file.readAll());
        }
        // A single template gives the template list flb1 a first item, whose text is checked to
        // survive a language switch.
        folder.write("reports/cenovky A4.fr3", "<TfrxReport/>");
    }
    void setStoredLanguage(const QString &lng) const
    {
        // Replaces the whole settings file with a [setup] section holding only lng, so each start
        // reads exactly the language the test stored.
        folder.write("lemmik.ini", "[setup]\nlng=" + lng.toUtf8() + "\n");
    }
    QString storedLanguage() const
    {
        IniFile ini;
        ini.load(folder.path() + "lemmik.ini");
        return ini.readString("setup", "lng", "<none>");
    }
};

// The program as main() puts it together: the engine, the catalogue on it, the window.
struct Program
{
    // Members are built in declaration order and destroyed in reverse. So engine exists before
    // lexicon takes its address and before form receives both, and form is destroyed first, while
    // engine and lexicon are still alive.
    LanguageEngine engine;
    Lexicon lexicon { &engine };
    ScriptedDialogs dialogs;
    MainWindow form;
    Program(const Folder &folder, const QString &systemLanguage)
        : engine(folder.folder.path())
        , form(folder.folder.path(), {}, dialogs, engine, lexicon)
    {
        // The system language is set before FormCreate, and the startUpChoice rows rely on that:
        // the same folder starts in Slovak with "sk" and in Czech with "de". A failed start ends
        // the run, since nothing would be left to check.
        form.setSystemLanguage(systemLanguage);
        if (!form.FormCreate())
            qFatal("start-up failed");
    }
    // Finds a child by object name and type. A missing control ends the run with qFatal, because
    // QVERIFY returns without a value and cannot be used in a function returning a pointer.
    template<typename W> W *control(const char *name)
    {
        W *widget = form.findChild<W *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    void choose(const QString &language)
    {
        auto *combo = control<QComboBox>("LangCombo1");
        const int index = combo->findText(language);
        // QVERIFY here returns only from choose, not from the calling test: the failure is
        // recorded, but the test goes on in the old language.
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
        // signal is emitted by hand to act as the user's choice.
        emit combo->activated(index);
    }
    // What the user sees of the language, in one line, for comparing.
    QStringList shown()
    {
        // The order must match the lists built in initTestCase: button, tab 1, grid column 3
        // header, action, status message, first copy item, author label, then the language name in
        // the combo.
        return { control<QPushButton>("pridatb")->text(), control<QTabWidget>("pc1")->tabText(1),
            control<ListGrid>("DBGrid1")->model()->headerData(3, Qt::Horizontal).toString(),
            form.findChild<QAction *>("vymazatpoloku1")->text(),
            control<QStatusBar>("sb1")->currentMessage(),
            control<QComboBox>("kopiecb")->itemText(0), control<QLabel>("autorvl")->text(),
            control<QComboBox>("LangCombo1")->currentText() };
    }
    // isHidden is used because isVisible stays false for a window that is never shown, as here,
    // while isHidden follows whether the group box itself was hidden.
    bool moneyShown() { return !control<QGroupBox>("moneys3gb")->isHidden(); }
};

} // namespace

// english, slovak and czech hold the expected shown() texts for each language. They are filled
// once in initTestCase and read by every test.
class TestMainWindowLanguage : public QObject
{
    Q_OBJECT
    QStringList czech, english, slovak;

private slots:
    void initTestCase()
    {
        // The translations as the shipped files have them.
        LanguageEngine engine(dataDir);
        Lexicon lexicon(&engine);
        // The engine reads the shipped files in the data folder itself, so the expected texts come
        // from the same files the window is given. Lexicon item 27 stands for the status bar
        // message.
        for (const char *code : { "en", "sk", "cs" }) {
            engine.setCurrentLanguage(code);
            // Any code other than "en" or "sk" fills czech.
            QStringList &texts = QByteArray(code) == "en" ? english
                : QByteArray(code) == "sk"                ? slovak
                                                          : czech;
            texts = { engine.text("pridatb.text"), engine.text("pc1.tab1"),
                engine.text("DBGrid1.column3"), engine.text("vymazatpoloku1.text"),
                lexicon.getItem(27), engine.text("kopiecb.item0"), engine.text("autorvl.text"),
                engine.currentLanguage() };
        }
        // These checks keep the later comparisons meaningful. The language names must come back as
        // "English" and "slovenčina". The loop stops before the last entry, the language name, and
        // requires each English text to differ from the Czech one, so czech cannot pass as
        // english. Slovak only has to differ from Czech in its first text.
        QCOMPARE(english.constLast(), QStringLiteral("English"));
        QCOMPARE(slovak.constLast(), QStringLiteral("slovenčina"));
        QCOMPARE(czech.first(), QStringLiteral("přidat/vložit jako nové"));
        for (qsizetype i = 0; i + 1 < czech.size(); ++i)
            QVERIFY2(english[i] != czech[i], qPrintable(czech[i]));
        QVERIFY(slovak.first() != czech.first());
    }
    // Runs before each test function and each data row. It resets the report engine to its
    // built-in Czech texts, so a row that loaded Slovak report files cannot leak into the next;
    // this is why the English row expects the Czech "Tisk".
    void init() { ReportTexts::useBuiltIn("cs"); }

    void startUpChoice_data()
    {
        QTest::addColumn<QString>("stored"); // "-": no settings file
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("money");
        QTest::addColumn<QString>("print"); // the preview's print button
        QTest::addColumn<QString>("designerMenu");
        // With no settings file, the system language picks Slovak, and "de" has no files and falls
        // back to Czech. A stored English beats a Slovak system and hides the money group. A
        // stored "Deutsch" that is not on offer gives Czech even on a Slovak system.
        QTest::newRow("first start on a Slovak system") << "-"
                                                        << "sk"
                                                        << "slovenčina" << true << "Tlač"
                                                        << "&Súbor";
        QTest::newRow("first start on a German system without German files")
            << "-"
            << "de"
            << "čeština" << true << "Tisk"
            << "&Soubor";
        QTest::newRow("stored English, system Slovak") << "English"
                                                       << "sk"
                                                       << "English" << false << "Tisk"
                                                       << "&Soubor";
        QTest::newRow("stored language not on offer") << "Deutsch"
                                                      << "sk"
                                                      << "čeština" << true << "Tisk"
                                                      << "&Soubor";
    }
    void startUpChoice()
    {
        QFETCH(QString, stored);
        QFETCH(QString, system);
        QFETCH(QString, language);
        QFETCH(bool, money);
        QFETCH(QString, print);
        QFETCH(QString, designerMenu);
        Folder folder;
        // "-" means no settings file at all, which differs from a stored but unknown language.
        if (stored != u"-")
            folder.setStoredLanguage(stored);
        Program program(folder, system);
        // Any expected name other than English or slovenčina selects the Czech list.
        const QStringList expected = language == u"English" ? english
            : language == u"slovenčina"                     ? slovak
                                                            : czech;
        QCOMPARE(program.shown(), expected);
        QCOMPARE(program.moneyShown(), money);
        // English has no report files in this folder: the engine keeps its Czech texts.
        QCOMPARE(ReportTexts::text("preview.print"), print);
        QCOMPARE(designerText("menu.file"), designerMenu);
        // No row may show a dialog at start, not even the one that falls back from German.
        QVERIFY(program.dialogs.shown.isEmpty());
    }

    void switchingInTheLanguageList()
    {
        Folder folder;
        Program program(folder, "sk");
        QCOMPARE(program.shown(), slovak);
        // The text typed into two fields and the listed template are recorded now and checked
        // after the switches, so retranslating must leave user input and the template list alone.
        auto *code = program.control<QLineEdit>("kodle");
        code->setText("8594000001234");
        program.control<QLineEdit>("specznakle")->setText("#");
        auto *templates = program.control<QListWidget>("flb1");
        QCOMPARE(templates->item(0)->text(), QStringLiteral("cenovky A4.fr3"));

        program.choose("English");
        QCOMPARE(program.shown(), english);
        QVERIFY(!program.moneyShown());
        // The hint must be the lexicon's current DesignerHint after the switch. Its English
        // opening is checked as well, so a hint left untranslated cannot pass.
        QCOMPARE(program.control<QTextEdit>("navodre")->toPlainText(),
            program.lexicon.getItem(Lexicon::DesignerHint));
        QVERIFY(program.control<QTextEdit>("navodre")->toPlainText().startsWith(
            u"Print reports are edited"));
        QCOMPARE(program.lexicon.getItem(Lexicon::Error), QStringLiteral("error"));
        // The list database's errors speak the language too.
        program.control<QLineEdit>("nazevle")->setText(QString(101, u'n'));
        program.control<QPushButton>("pridatb")->click();
        QCOMPARE(program.dialogs.shown.size(), 1);
        QCOMPARE(program.dialogs.shown[0].caption, QStringLiteral("error"));
        QVERIFY2(program.dialogs.shown[0].text.startsWith(
                     QStringLiteral("The text of the field “name” has 101 characters")),
            qPrintable(program.dialogs.shown[0].text));
        // Clearing the name takes the over-long entry out of the form for the steps that follow.
        program.control<QLineEdit>("nazevle")->clear();
        // The report engine keeps the Slovak texts: English has no files here.
        QCOMPARE(ReportTexts::text("preview.print"), QStringLiteral("Tlač"));
        QCOMPARE(code->text(), QStringLiteral("8594000001234"));
        QCOMPARE(program.control<QLineEdit>("specznakle")->text(), QStringLiteral("#"));
        QCOMPARE(templates->item(0)->text(), QStringLiteral("cenovky A4.fr3"));

        // Choosing the current language again runs nothing: the status bar keeps what it shows.
        program.control<QStatusBar>("sb1")->showMessage("import 3/10");
        program.choose("English");
        QCOMPARE(
            program.control<QStatusBar>("sb1")->currentMessage(), QStringLiteral("import 3/10"));

        // Czech brings back the money group, the built-in Czech item 28 as hint, and the Czech
        // report and designer texts, although the folder has no Czech .lng file.
        program.choose("čeština");
        QCOMPARE(program.shown(), czech);
        QVERIFY(program.moneyShown());
        QCOMPARE(program.control<QTextEdit>("navodre")->toPlainText(), Lexicon::czechItem(28));
        QCOMPARE(ReportTexts::text("preview.print"), QStringLiteral("Tisk"));
        QCOMPARE(designerText("menu.file"), QStringLiteral("&Soubor"));
        QCOMPARE(code->text(), QStringLiteral("8594000001234"));
    }

    void theLanguageIsStoredAtClose()
    {
        Folder folder;
        {
            // Each Program lives in its own block, so it is destroyed before the settings file is
            // read. The check after the block shows that the language was stored at close.
            Program program(folder, "cs");
            program.choose("English");
            program.form.close();
        }
        QCOMPARE(folder.storedLanguage(), QStringLiteral("English"));
        // The next start comes up in English whatever the system speaks.
        {
            // The stored English wins over a Slovak system, and closing without a change stores
            // English again.
            Program program(folder, "sk");
            QCOMPARE(program.shown(), english);
            program.form.close();
        }
        QCOMPARE(folder.storedLanguage(), QStringLiteral("English"));
    }

    void aStoredLanguageNotOnOfferSurvivesUntilAnotherIsChosen()
    {
        Folder folder;
        folder.setStoredLanguage("Deutsch");
        {
            // Falling back to Czech must not overwrite the stored "Deutsch" at close; only an
            // explicit choice replaces it.
            Program program(folder, "sk");
            QCOMPARE(program.shown(), czech);
            program.form.close();
        }
        QCOMPARE(folder.storedLanguage(), QStringLiteral("Deutsch"));
        {
            Program program(folder, "sk");
            program.choose("slovenčina");
            program.form.close();
        }
        QCOMPARE(folder.storedLanguage(), QStringLiteral("slovenčina"));
    }
};

// QTEST_MAIN supplies main and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindowLanguage)
#include "tst_mainwindowlanguage.moc"
