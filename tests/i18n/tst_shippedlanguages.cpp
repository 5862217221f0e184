// The translations that ship in lngs/ must stay complete: every window text, every catalogue
// entry and every report engine text in every language, with the place markers of the Czech
// text. And the report text table must know every text the engine's code translates.
#include "designertexts.h"
#include "exportfiles.h"
#include "exportformats.h"
#include "languageengine.h"
#include "languagefile.h"
#include "lexicon.h"
#include "placeholders.h"
#include "reporttexts.h"
#include "reporttranslator.h"
#include "windowtexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// LEMMIK_DATA_DIR is given at build time. The trailing slash lets file and folder names be
// appended directly.
const QString dataDir = QStringLiteral(LEMMIK_DATA_DIR "/");
const QString languageDir = dataDir + QStringLiteral("lngs/");

// Letters of Czech that the target language does not write: a text that still has them and is
// word for word the Czech one was left untranslated.
bool looksCzech(const QString &translation, const QString &czech, const QString &foreignLetters)
{
    // True only when the translation equals the Czech text and that text has at least one of the
    // given letters, compared in lower case. For Slovak, an unchanged "Uložit" has no ě, ř or ů
    // and passes, while an unchanged "Uložené řádky" is flagged by its ř. With an empty letter
    // list nothing is ever flagged.
    return translation == czech && std::any_of(czech.cbegin(), czech.cend(), [&](QChar c) {
        return foreignLetters.contains(c.toLower());
    });
}

// Czech letters that Slovak does not write.
const QString notSlovak = QStringLiteral("ěřů");
// Czech letters with diacritics, none of which English or German writes.
const QString notEnglishOrGerman = QStringLiteral("áčďéěíňóřšťúůýž");

QString readSource(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty string, which matches no pattern.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString unescapeLiterals(const QString &literals)
{
    // Each match is one double-quoted literal that may hold escaped characters, and adjacent
    // literals are joined into one text.
    static const QRegularExpression literal(QString::fromUtf8("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QString text;
    for (const QRegularExpressionMatch &m : literal.globalMatch(literals)) {
        const QString part = m.captured(1);
        for (qsizetype i = 0; i < part.size(); ++i) {
            if (part[i] == u'\\' && i + 1 < part.size()) {
                const QChar next = part[++i];
                text += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
            } else {
                text += part[i];
            }
        }
    }
    return text;
}

// The class whose tr() the code of a source file calls: the translation context named in the
// file itself, else the Qt class declared in the header of the same name.
QString contextOf(const QString &sourcePath, const QString &source)
{
    static const QRegularExpression named(
        QString::fromUtf8("QCoreApplication::translate\\(\"(\\w+)\""));
    // The first QCoreApplication::translate context in the file serves every unqualified tr() call
    // in it.
    if (const QRegularExpressionMatch m = named.match(source); m.hasMatch())
        return m.captured(1);
    const QFileInfo info(sourcePath);
    // The header is the source's base name up to its first underscore, in the same folder:
    // preview_window.cpp leads to preview.h.
    const QString header = readSource(
        info.dir().filePath(info.completeBaseName().section(u'_', 0, 0) + QStringLiteral(".h")));
    static const QRegularExpression qtClass(
        QString::fromUtf8("class\\s+(\\w+)[^;{]*\\{\\s*(?:Q_OBJECT|Q_DECLARE_TR_FUNCTIONS)"));
    // The result is the first class whose body opens with Q_OBJECT or Q_DECLARE_TR_FUNCTIONS, or
    // an empty string when none matches.
    return qtClass.match(header).captured(1);
}

} // namespace

class TestShippedLanguages : public QObject
{
    Q_OBJECT
private slots:
    void languageFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("foreignLetters");
        QTest::newRow("Slovak") << "slovencina.lng"
                                << "sk" << notSlovak;
        QTest::newRow("English") << "english.lng"
                                 << "en" << notEnglishOrGerman;
        QTest::newRow("German") << "deutsch.lng"
                                << "de" << notEnglishOrGerman;
    }
    void languageFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, code);
        QFETCH(QString, foreignLetters);
        // Reads the shipped file itself, so a file that fails to parse fails here first.
        const std::optional<LanguageFile> language = LanguageFile::read(languageDir + file);
        QVERIFY(language);
        QCOMPARE(language->code, code);

        QStringList faults;
        const auto check = [&](const QString &key, const QString &czech,
                               const std::optional<QString> &translation) {
            // Only the first fault of a key is listed, checked in this order: missing, place
            // markers, the program's name, then untranslated Czech.
            if (!translation)
                faults << key + QStringLiteral(": missing");
            else if (!samePlaceholders(czech, *translation))
                faults << key + QStringLiteral(": place markers differ");
            else if (czech.contains(u"lemmik") && !translation->contains(u"lemmik"))
                faults << key + QStringLiteral(": the program's name is gone");
            else if (looksCzech(*translation, czech, foreignLetters))
                faults << key + QStringLiteral(": still Czech");
        };
        for (const WindowTexts::Entry &entry : WindowTexts::entries()) {
            const auto found = language->texts.constFind(entry.name);
            // A key absent from the file is passed as no translation, which check reports as
            // missing.
            check(entry.name, entry.czech,
                found == language->texts.cend() ? std::nullopt : std::optional(*found));
        }
        for (int number : Lexicon::numbers()) {
            const auto found = language->lexicon.constFind(number);
            check(QString::number(number), Lexicon::czechItem(number),
                found == language->lexicon.cend() ? std::nullopt : std::optional(*found));
        }
        // The reverse direction: keys in the file that no window text or catalogue entry has any
        // more.
        for (const QString &name : language->texts.keys()) {
            if (!WindowTexts::contains(name))
                faults << name + QStringLiteral(": no such window text");
        }
        for (int number : language->lexicon.keys()) {
            // An empty Czech item means the number is not in the catalogue.
            if (Lexicon::czechItem(number).isEmpty())
                faults << QString::number(number) + QStringLiteral(": no such catalogue entry");
        }
        // All faults of a language are gathered first, so a single run lists every one.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void theProgramOffersTheShippedLanguages()
    {
        const LanguageEngine engine(dataDir);
        // Czech is offered without a file, and the other three come from the shipped lngs/ folder,
        // expected in this order.
        QCOMPARE(
            engine.languageNames(), QStringList({ "čeština", "Deutsch", "English", "slovenčina" }));
    }

    void reportFiles_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("foreignLetters");
        QTest::addColumn<QString>("print"); // preview.print once the language is loaded
        QTest::newRow("Slovak") << "sk" << notSlovak << "Tlač";
        QTest::newRow("English") << "en" << notEnglishOrGerman << "Print";
        QTest::newRow("German") << "de" << notEnglishOrGerman << "Drucken";
        // Czech has its files too, so that switching back to Czech brings the Czech texts back.
        QTest::newRow("Czech") << "cs" << QString() << "Tisk";
    }
    void reportFiles()
    {
        QFETCH(QString, code);
        QFETCH(QString, foreignLetters);
        QFETCH(QString, print);
        const QDir folder(languageDir + QStringLiteral("report/") + code);
        // The first file of ReportTexts::languageFiles() must exist in the folder. Later ones may
        // be missing and are skipped below.
        QVERIFY(QFile::exists(folder.filePath(ReportTexts::languageFiles().first())));
        QHash<QString, QString> texts;
        for (const QString &file : ReportTexts::languageFiles()) {
            if (!QFile::exists(folder.filePath(file)))
                continue;
            const auto read = ReportTexts::readFile(folder.filePath(file));
            QVERIFY2(read, qPrintable(file));
            // Files merge in list order, a later file replacing an earlier one's text, as when
            // loading.
            for (auto it = read->cbegin(); it != read->cend(); ++it)
                texts.insert(it.key(), it.value());
        }
        QStringList faults;
        for (const ReportTexts::Entry &entry : ReportTexts::entries()) {
            // take() removes each known name, so whatever is left at the end belongs to no entry.
            const QString text = texts.take(entry.name);
            // An absent and an empty text both count as missing. Czech and English files must also
            // equal their built-in texts exactly, while other languages are checked only for
            // markers and untranslated Czech.
            if (text.isEmpty())
                faults << entry.name + QStringLiteral(": missing");
            else if (!samePlaceholders(entry.czech, text))
                faults << entry.name + QStringLiteral(": place markers differ");
            else if (looksCzech(text, entry.czech, foreignLetters))
                faults << entry.name + QStringLiteral(": still Czech");
            else if (code == u"cs" && text != entry.czech)
                faults << entry.name + QStringLiteral(": differs from the built-in Czech");
            else if (code == u"en" && text != entry.english)
                faults << entry.name + QStringLiteral(": differs from the built-in English");
        }
        // The designer's texts, by their name among the report texts; a text that begins or ends
        // with a blank (" mm") cannot be written in the file and keeps its built-in form.
        const QHash<QString, QString> &designer = DesignerTexts::builtIn();
        for (auto it = designer.cbegin(); it != designer.cend(); ++it) {
            // Each designer key is looked up under its name among the report texts.
            const QString name = DesignerTexts::reportTextName(it.key());
            // take() comes before the blank check, so a padded text that is present in a file is
            // not later reported as unknown.
            const QString text = texts.take(name);
            // A text with a leading or trailing blank is skipped and keeps its built-in form.
            if (it.value() != it.value().trimmed())
                continue;
            // Besides the usual markers, %n must appear in both texts or in neither.
            if (text.isEmpty())
                faults << name + QStringLiteral(": missing");
            else if (!samePlaceholders(it.value(), text)
                || it.value().contains(u"%n") != text.contains(u"%n"))
                faults << name + QStringLiteral(": place markers differ");
            else if (looksCzech(text, it.value(), foreignLetters))
                faults << name + QStringLiteral(": still Czech");
            else if (code == u"cs" && text != it.value())
                faults << name + QStringLiteral(": differs from the built-in Czech");
        }
        // Left over are names that neither the report table nor the designer knows.
        for (const QString &name : texts.keys())
            faults << name + QStringLiteral(": no such report text");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        // Starting from Czech, loading the shipped folder must change preview.print to the
        // language's own word.
        ReportTexts::useBuiltIn("cs");
        ReportTexts::nastavreportlng(dataDir, code);
        QCOMPARE(ReportTexts::text("preview.print"), print);

        // The designer's property panel texts come from their own file.
        QHash<QString, QString> panel
            = ReportTexts::readFile(folder.filePath(QStringLiteral("frxrcInsp.xml")))
                  .value_or(QHash<QString, QString>());
        QVERIFY(!panel.isEmpty());
        // Every key of frxrcInsp.xml is cut after its 9-character "designer." prefix (sizeof
        // counts the closing NUL, hence minus one) and must then be a property panel text. For
        // example, "designer.font" is checked as "font".
        for (auto it = panel.cbegin(); it != panel.cend(); ++it)
            QVERIFY2(DesignerTexts::isInspectorText(it.key().sliced(sizeof("designer.") - 1)),
                qPrintable(it.key()));
    }

    // An engine message translated in place, with its reason, reads in the loaded language.
    void anExportFailureReadsInTheLoadedLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("pdfFormat"); // the format's name in the export menu
        QTest::newRow("Slovak") << "sk"
                                << "Súbor %1 nemožno zapísať: priečinok neexistuje"
                                << "Dokument PDF";
        QTest::newRow("English") << "en"
                                 << "The file %1 cannot be written: the folder does not exist"
                                 << "PDF document";
        QTest::newRow("German") << "de"
                                << "Die Datei %1 kann nicht geschrieben werden: der Ordner "
                                   "existiert nicht"
                                << "PDF-Dokument";
        QTest::newRow("Czech") << "cs"
                               << "Soubor %1 nelze zapsat: složka neexistuje"
                               << "Dokument PDF";
    }
    void anExportFailureReadsInTheLoadedLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, pdfFormat);
        ReportTranslator translator;
        // The installed translator makes the engine's in-place translate calls read from the
        // report table loaded next.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        ReportTexts::useBuiltIn("cs");
        ReportTexts::nastavreportlng(dataDir, code);
        QTemporaryDir dir;
        // The folder "missing" does not exist, so the write must fail.
        const QString path = dir.filePath(QStringLiteral("missing/labels.csv"));
        QString shown;
        // If no TemplateError is thrown, shown stays empty and the comparison below fails.
        try {
            ExportFiles::write(path, "x");
        } catch (const TemplateError &error) {
            shown = error.message();
        }
        // The format names follow a language chosen after their first use.
        const QString formatName = ExportFormats::info(ExportFormats::Format::Pdf).name;
        // Cleanup comes before the comparisons because a failing QCOMPARE returns from the slot at
        // once. That would leave the translator installed and the language loaded.
        QCoreApplication::removeTranslator(&translator);
        ReportTexts::useBuiltIn("cs");
        // The message carries the path with the platform's native separators.
        QCOMPARE(shown, message.arg(QDir::toNativeSeparators(path)));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(formatName, pdfFormat);
    }

    void theTableKnowsEveryTextTheEngineTranslates()
    {
        // Matches tr( with an optional Class:: qualifier, then one or more adjacent string
        // literals up to a comma or the closing parenthesis.
        static const QRegularExpression call(
            QString::fromUtf8("(?:(\\w+)::)?\\btr\\(\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)[,)]"));
        // Texts translated in place, with the context written in the call.
        static const QRegularExpression translateCall(
            QString::fromUtf8("QCoreApplication::translate\\(\\s*\"(\\w+)\"\\s*,\\s*((?:\"(?:[^"
                              "\"\\\\]|\\\\.)*\"\\s*)+)[,)]"));
        // The export formats' names, translated in ExportFormats from its table of formats.
        static const QRegularExpression formatEntry(QString::fromUtf8(
            "entry\\(Format::\\w+,\\s*(\"(?:[^\"\\\\]|\\\\.)*\"),\\s*(\"(?:[^\"\\\\]|\\\\.)*\")"));
        QSet<QString> inCode;
        QStringList faults;
        // Only the report engine's sources under print/ are scanned, headers included.
        QDirIterator it(QStringLiteral(LEMMIK_SOURCE_DIR "/print"), { "*.cpp", "*.h" }, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The designer keeps its texts in a table of its own (designerText).
            if (path.contains(QLatin1String("/print/designer/")))
                continue;
            const QString source = readSource(path);
            // Used for tr() calls that have no qualifier.
            const QString fileContext = contextOf(path, source);
            const auto check = [&](const QString &context, const QString &czech) {
                // Context and text are joined with a line break into one key, the same form the
                // reverse check builds from the table.
                inCode.insert(context + u'\n' + czech);
                // A null result from translate means the table has no such pair.
                if (ReportTexts::translate(context, czech).isNull())
                    faults << QStringLiteral("%1: %2 „%3“ is not in the report text table")
                                  .arg(QFileInfo(path).fileName(), context, czech);
            };
            for (const QRegularExpressionMatch &m : call.globalMatch(source))
                check(m.captured(1).isEmpty() ? fileContext : m.captured(1),
                    unescapeLiterals(m.captured(2)));
            for (const QRegularExpressionMatch &m : translateCall.globalMatch(source))
                check(m.captured(1), unescapeLiterals(m.captured(2)));
            for (const QRegularExpressionMatch &m : formatEntry.globalMatch(source)) {
                // Both literals of each format entry are translated under the ExportFormats
                // context.
                check(QStringLiteral("ExportFormats"), unescapeLiterals(m.captured(1)));
                check(QStringLiteral("ExportFormats"), unescapeLiterals(m.captured(2)));
            }
        }
        // The reverse check: a table entry whose context and Czech text were not seen in the code
        // is stale.
        for (const ReportTexts::Entry &entry : ReportTexts::entries()) {
            if (!inCode.contains(entry.context + u'\n' + entry.czech))
                faults << QStringLiteral("%1: %2 „%3“ is no longer in the code")
                              .arg(entry.name, entry.context, entry.czech);
        }
        // One line each: a long list would be cut off inside the failure message.
        for (const QString &fault : std::as_const(faults))
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), "texts of the engine missing from the table, listed above");
    }
};

QTEST_GUILESS_MAIN(TestShippedLanguages)
#include "tst_shippedlanguages.moc"
