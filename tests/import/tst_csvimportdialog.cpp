/*
 * Drives the CSV import dialog as a user would: filling its line edits, ticking the header box,
 * typing column names into the assignment combo boxes and calling its button handlers. Dialog
 * answers are queued in ScriptedDialogs beforehand, and results are read back from the seznam
 * table through SQL. Each test builds its own Program, which creates folder, store, view and
 * dialog in that order. A test queues a question answer when the import should reach the question:
 * true replaces the list, false appends to it. main forces a Czech locale, so the decimal comma is
 * the user's separator.
 */
#include "csvimportdialog.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "programfolder.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// Rows of the assignment list, in the dialog's order.
enum AssignmentRow { Kod, Nazev, Cena, Text1, Text2, Text3, Text4, Text5 };

// Returns a path, not the bytes, because these tests type it into the dialog. Nothing checks here
// that the file exists.
QString fixture(const QString &name)
{
    return qEnvironmentVariable("LEMMIK_TEST_DATA") + QStringLiteral("/fixtures/csv/") + name;
}

// A program with its list database, the list view and the import dialog, driven as the user
// drives it: through the dialog's controls and buttons, with scripted answers.
struct Program
{
    // Members are built in declaration order. The view is constructed on the store before the
    // constructor body opens the database, so the reopen() call in the body is what loads the
    // list.
    ProgramFolder folder;
    ListStore store;
    ListModel view { store };
    ScriptedDialogs dialogs;
    Lexicon lexicon;
    std::unique_ptr<CsvImportDialog> dialog;

    Program()
    {
        store.openProgramDatabase(folder.path());
        view.reopen();
        // The dialog is created last, over a view that has already been reopened.
        dialog = std::make_unique<CsvImportDialog>(store, view, dialogs, lexicon);
    }

    // Looks a control up by object name. Q_ASSERT only acts in debug builds; in release a wrong
    // name gives a null pointer.
    template<typename T> T *control(const char *name) const
    {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }
    QLineEdit *souborle() const { return control<QLineEdit>("souborle"); }
    QLineEdit *oddelovacle() const { return control<QLineEdit>("oddelovacle"); }
    QProgressBar *pb1() const { return control<QProgressBar>("pb1"); }
    QAbstractItemModel *preview() const { return control<QTableView>("csvdbgrid")->model(); }
    QComboBox *assignment(int row) const
    {
        // Each assignment row holds its combo box in column 1 of importvle. qobject_cast yields
        // null if that cell holds something else.
        return qobject_cast<QComboBox *>(control<QTableWidget>("importvle")->cellWidget(row, 1));
    }

    // Writes the file to import and enters its path.
    void useFile(const QByteArray &bytes)
    {
        // The path returned by write is what gets typed into souborle. Nothing is analysed yet.
        souborle()->setText(folder.write(QStringLiteral("zdroj.csv"), bytes));
    }
    // setEditText types the name instead of picking it, so names that are not offered, or
    // malformed ones, can be tried.
    void assign(int row, const QString &column) { assignment(row)->setEditText(column); }
    void header(bool on) { control<QCheckBox>("hlavickachb")->setChecked(on); }

    // The view is reopened so that its row count includes the new item.
    void addItem(const QString &nazev)
    {
        Item item;
        item.nazev = nazev;
        store.insertItem(item);
        view.reopen();
    }

    // The list as stored: kod, kods, nazev, cena, text1 … text5 of every row, NULL as "<null>".
    QList<QStringList> rows() const
    {
        QList<QStringList> result;
        QSqlQuery query(store.database());
        query.exec(QStringLiteral(
            "select kod,kods,nazev,cena,text1,text2,text3,text4,text5 from seznam order by id"));
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < 9; ++i)
                row << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
            result << row;
        }
        return result;
    }
    QStringList column(int position) const
    {
        QStringList values;
        for (const QStringList &row : rows())
            values << row.at(position);
        return values;
    }

    QStringList offeredColumns(int row = Kod) const
    {
        QStringList items;
        for (int i = 0; i < assignment(row)->count(); ++i)
            items << assignment(row)->itemText(i);
        return items;
    }
};

// Field positions in rows(). Unlike AssignmentRow, it includes kods, which the dialog cannot
// assign.
enum StoredField { SKod, SKods, SNazev, SCena, SText1, SText2, SText3, SText4, SText5 };

// The memory the test program holds now, in kB; 0 where the system does not say.
qint64 residentKilobytes()
{
    // Only Linux has /proc/self/status; elsewhere the open fails and 0 comes back.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

class TestImportCsvDialog : public QObject
{
    Q_OBJECT
private slots:
    // The check depends on main setting LC_ALL before the application starts.
    void theUsersDecimalSeparatorIsAComma()
    {
        // The test program runs with a Czech number format (see main), as the user's would be.
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    }

    void everyValueOfTheWidestLineIsOffered_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("offered");
        const QStringList three { "sloupec0", "sloupec1", "sloupec2" };
        // Columns are named sloupec plus a zero-based index. A trailing separator adds no column,
        // and the width comes from the widest line wherever it is.
        QTest::newRow("last line a;b;c") << QByteArray("x;y;z\na;b;c") << three;
        QTest::newRow("lines end with a separator") << QByteArray("x;y;z;\na;b;c;\n") << three;
        QTest::newRow("widest line first") << QByteArray("1;2;3\na\n") << three;
        // A separator inside quotes does not split, so "a;b" is one value and the line has two
        // columns.
        QTest::newRow("separator inside quotes")
            << QByteArray("\"a;b\";c\n") << QStringList { "sloupec0", "sloupec1" };
        QTest::newRow("no separator") << QByteArray("abc\ndef\n") << QStringList { "sloupec0" };
    }
    void everyValueOfTheWidestLineIsOffered()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, offered);
        Program program;
        program.useFile(file);
        program.dialog->analyzovatbClick();
        // A clean analysis shows no dialog at all.
        QVERIFY(program.dialogs.shown.isEmpty());
        for (int row = Kod; row <= Text5; ++row)
            QCOMPARE(program.offeredColumns(row), offered);
        QCOMPARE(program.preview()->columnCount(), offered.size());
        for (int column = 0; column < offered.size(); ++column)
            QCOMPARE(program.preview()->headerData(column, Qt::Horizontal).toString(),
                offered.at(column));
    }

    // There is no analysis click: the import analyses the file itself. The last line is read even
    // without a final newline.
    void theThirdValueOfALastLineABCIsImported()
    {
        Program program;
        program.useFile("k1;n1;t1\nk2;n2;t2");
        program.assign(Kod, "sloupec0");
        program.assign(Text1, "sloupec2");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.column(SKod), (QStringList { "k1", "k2" }));
        QCOMPARE(program.column(SText1), (QStringList { "t1", "t2" }));
    }

    // With the header flag, the first line is counted neither in the title nor in the preview. Its
    // "12,5" is stored as 12.5.
    void headerLineIsLeftOutOfCountAndImport()
    {
        Program program;
        program.useFile("kod;nazev;cena\nA;Jablko;10\nB;Hruška;12,5\n");
        program.header(true);
        program.dialog->analyzovatbClick();
        QCOMPARE(program.dialog->windowTitle(), QStringLiteral("import - 2 položek"));
        QCOMPARE(program.preview()->rowCount(), 2);
        QCOMPARE(program.preview()->index(0, 1).data().toString(), QStringLiteral("Jablko"));

        program.assign(Kod, "sloupec0");
        program.assign(Nazev, "sloupec1");
        program.assign(Cena, "sloupec2");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.column(SNazev), (QStringList { "Jablko", "Hruška" }));
        QCOMPARE(program.column(SCena), (QStringList { "10", "12.5" }));
    }

    void headerLineWithoutTheFlagIsARowAndItsPriceStopsTheImport()
    {
        Program program;
        program.useFile("kod;nazev;cena\nA;Jablko;10\n");
        program.dialog->analyzovatbClick();
        QCOMPARE(program.dialog->windowTitle(), QStringLiteral("import - 2 položek"));
        program.assign(Nazev, "sloupec1");
        program.assign(Cena, "sloupec2");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.rows().size(), 0);
        QCOMPARE(program.dialogs.messageTexts().size(), 1);
        QVERIFY2(program.dialogs.messageTexts().first().startsWith("Řádek 1 souboru"),
            qPrintable(program.dialogs.messageTexts().first()));
        QVERIFY(program.dialogs.messageTexts().first().contains("„cena“ ze sloupce sloupec2"));
    }

    // The line breaks mix CRLF, lone CR and LF. Lines are 1 "a", 2 empty, 3 "b", 4 "c" and 5
    // empty. That gives three rows, and the third keeps line number 4 in the preview's vertical
    // header.
    void emptyLinesAreNoRowsAndRowsKeepTheirLineNumbers()
    {
        Program program;
        program.useFile("a\r\n\r\nb\rc\n\n");
        program.dialog->analyzovatbClick();
        QCOMPARE(program.dialog->windowTitle(), QStringLiteral("import - 3 položek"));
        QCOMPARE(program.preview()->headerData(2, Qt::Vertical).toInt(), 4);
        program.assign(Nazev, "sloupec0");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.column(SNazev), (QStringList { "a", "b", "c" }));
    }

    // The first line has 150 values plus a trailing separator. The second has 99 empty values, 100
    // k's as column 99 and the 9000-character note as column 100, so it ends well before column
    // 149.
    void longValuesAndManyColumnsArriveWhole()
    {
        Program program;
        QByteArray line;
        for (int column = 0; column < 150; ++column)
            line += "v" + QByteArray::number(column) + ";";
        const QByteArray note(9000, 'n');
        program.useFile(
            line + "\n" + QByteArray(99, ';') + QByteArray(100, 'k') + ";" + note + "\n");
        program.dialog->analyzovatbClick();
        QCOMPARE(program.offeredColumns().size(), 150);
        QCOMPARE(program.offeredColumns().last(), QStringLiteral("sloupec149"));
        QCOMPARE(program.preview()->index(1, 100).data().toString().size(), 9000);

        program.assign(Nazev, "sloupec99");
        program.assign(Text5, "sloupec100");
        program.assign(Text4, "sloupec149");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.column(SNazev), (QStringList { "v99", QString(100, 'k') }));
        QCOMPARE(program.column(SText5), (QStringList { "v100", QString(note) }));
        QCOMPARE(program.column(SText4), (QStringList { "v149", "" })); // a short row: empty
    }

    // quoted.csv is read without a prior analysis. The assertions show that separators and doubled
    // quotes inside quotes survive, and the price is converted to a number.
    void quotedValuesKeepSeparatorsAndDoubledQuotes()
    {
        Program program;
        program.souborle()->setText(fixture("quoted.csv"));
        program.assign(Kod, "sloupec0");
        program.assign(Nazev, "sloupec1");
        program.assign(Cena, "sloupec2");
        program.assign(Text1, "sloupec3");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.dialogs.messageTexts(), QStringList());
        QCOMPARE(program.column(SKod), (QStringList { "K1", "K2", "K3" }));
        QCOMPARE(program.column(SNazev),
            (QStringList { "Mléko; polotučné", "Chléb", "Rohlík \"tmavý\"" }));
        QCOMPARE(program.column(SCena), (QStringList { "24.9", "19.5", "3" }));
        // K2's line ends with a separator: its text1 is empty, not missing.
        QCOMPARE(program.column(SText1), (QStringList { "řekl \"ahoj\"", "", "a;b;c" }));
    }

    // A file without a byte order mark is decoded as windows-1250, and the header flag skips its
    // first line.
    void fileWithoutByteOrderMarkInTheLegacyCodePage()
    {
        Program program;
        program.souborle()->setText(fixture("cp1250.csv"));
        program.header(true);
        program.assign(Nazev, "sloupec1");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.column(SNazev), QStringList { "český šperk" });
    }

    // With "|;" only '|' splits. "a|b;c|d" therefore gives a, "b;c" and d.
    void onlyTheFirstCharacterOfTheSeparatorCounts()
    {
        Program program;
        program.useFile("a|b;c|d\n");
        program.oddelovacle()->setText("|;");
        program.dialog->analyzovatbClick();
        QCOMPARE(program.offeredColumns(), (QStringList { "sloupec0", "sloupec1", "sloupec2" }));
        QCOMPARE(program.preview()->index(0, 1).data().toString(), QStringLiteral("b;c"));
    }

    // The first seven characters are skipped and the rest is read as a column number, so
    // "xxxxxxx5" picks column 5 like "sloupec5". A typed name that yields no column number leaves
    // the field empty, and no message appears.
    void assignmentRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("nazev");
        QTest::newRow("sloupec5") << "sloupec5"
                                  << "v5";
        QTest::newRow("any seven characters and 5") << "xxxxxxx5"
                                                    << "v5";
        QTest::newRow("5 without the word") << "5"
                                            << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("negative") << "sloupec-1"
                                  << "";
        QTest::newRow("word without number") << "sloupec"
                                             << "";
    }
    void assignmentRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, nazev);
        Program program;
        program.useFile("v0;v1;v2;v3;v4;v5\n");
        program.assign(Nazev, typed);
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.dialogs.messageTexts(), QStringList());
        QCOMPARE(program.column(SNazev), QStringList { nazev });
    }

    void unassignedFieldsAreEmptyAndThePriceZero()
    {
        Program program;
        program.useFile("a;b\n");
        // sloupec1 of "a;b" is "b". Every other field is left unassigned.
        program.assign(Kod, "sloupec1");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        // kods is never given by this import; the other texts are empty texts.
        QCOMPARE(program.rows(),
            (QList<QStringList> { { "b", "<null>", "", "0", "", "", "", "", "" } }));
    }

    // Two more analyses must keep the typed assignment and leave unassigned rows empty.
    void assignmentsSurviveAnotherAnalysis()
    {
        Program program;
        program.useFile("a;b;c\n");
        program.assign(Nazev, "sloupec2");
        program.dialog->analyzovatbClick();
        program.dialog->analyzovatbClick();
        QCOMPARE(program.assignment(Nazev)->currentText(), QStringLiteral("sloupec2"));
        QCOMPARE(program.assignment(Kod)->currentText(), QString());
        QCOMPARE(program.offeredColumns(Nazev).size(), 3);
    }

    // The whole file is checked before the question: a bad row leaves the list as it was.
    void aBadPriceIsFoundBeforeTheQuestion()
    {
        Program program;
        program.addItem("starý");
        program.useFile("A;1,50\nB;2.25\nC;dvě koruny\nD;4\n");
        program.assign(Kod, "sloupec0");
        program.assign(Cena, "sloupec1");
        program.dialog->show();
        program.dialog->importovatbClick();

        QCOMPARE(program.dialogs.shown.size(), 1); // no question
        QCOMPARE(program.dialogs.shown.last().caption, QStringLiteral("chyba"));
        QCOMPARE(program.dialogs.shown.last().icon, Dialogs::Icon::Error);
        QCOMPARE(program.dialogs.messageTexts(),
            QStringList { "Řádek 3 souboru nelze importovat.\n"
                          "Cena „dvě koruny“ ze sloupce sloupec1 není číslo.\n"
                          "Nic nebylo importováno, seznam zůstal beze změny." });
        QCOMPARE(program.column(SNazev), QStringList { "starý" });
        // The failed import leaves the dialog open and the progress bar at 0.
        QVERIFY(program.dialog->isVisible());
        QCOMPARE(program.pb1()->value(), 0);
    }

    // A decimal comma and a decimal point are both prices, whatever the user's locale.
    void pricesWithACommaOrAPoint()
    {
        // QLocale::setDefault changes what a default QLocale uses. The loop shows that price
        // parsing does not follow it, and the default is set back to the system locale after the
        // loop.
        for (const char *locale : { "cs_CZ", "en_US", "C" }) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            Program program;
            program.useFile("A;1,50\nB;2.25\nC;-3\n");
            program.assign(Cena, "sloupec1");
            program.dialogs.questionAnswers << true;
            program.dialog->importovatbClick();
            QCOMPARE(program.dialogs.messageTexts(), QStringList());
            // A leading minus is accepted, so negative prices import.
            QCOMPARE(program.column(SCena), (QStringList { "1.5", "2.25", "-3" }));
        }
        QLocale::setDefault(QLocale::system());
    }

    // Replacing is one transaction: when the disk fills in the middle, the old list stays whole.
    void aFullDiskWhileReplacingKeepsTheOldList()
    {
        Program program;
        program.addItem("starý");
        QByteArray file;
        // 3000 lines of about 206 bytes each give roughly 600 kB, far more than two extra database
        // pages hold.
        for (int i = 0; i < 3000; ++i)
            file += "K" + QByteArray::number(i) + ";" + QByteArray(200, 'n') + "\n";
        program.useFile(file);
        program.assign(Kod, "sloupec0");
        program.assign(Text1, "sloupec1");
        // The database may not grow beyond its present pages: every write past them fails as
        // on a full disk.
        QSqlQuery pages(program.store.database());
        QVERIFY(pages.exec("pragma page_count") && pages.next());
        const int now = pages.value(0).toInt();
        // SQLite's max_page_count caps the file at its present size plus two pages. Writes past
        // that fail during the replace.
        QVERIFY(pages.exec(QStringLiteral("pragma max_page_count=%1").arg(now + 2)));
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.dialogs.messageTexts().size(), 1);
        QVERIFY2(program.dialogs.messageTexts().first().contains("je na disku místo"),
            qPrintable(program.dialogs.messageTexts().first()));
        QCOMPARE(program.column(SNazev), QStringList { "starý" });
        // The view still shows the single old row after the failed replace.
        QCOMPARE(program.view.rowCount(), 1);
    }

    void anEmptyPriceStopsTheImportToo()
    {
        Program program;
        // An assigned price that is empty is an error. Only an unassigned price becomes 0.
        program.useFile("A;;x\n");
        program.assign(Cena, "sloupec1");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.rows().size(), 0);
        QVERIFY(program.dialogs.messageTexts().value(0).contains(
            "Cena „“ ze sloupce sloupec1 není číslo."));
    }

    void aValueLongerThanItsFieldIsRefusedWithItsRow()
    {
        Program program;
        const QByteArray longText(256, 'x');
        program.useFile("ok;" + QByteArray(255, 'y') + "\n\"dlouhý\";" + longText + "\n");
        program.assign(Nazev, "sloupec0");
        program.assign(Text1, "sloupec1");
        program.dialog->importovatbClick();
        QCOMPARE(program.rows().size(), 0);
        const QString message = program.dialogs.messageTexts().value(0);
        QVERIFY2(message.startsWith("Řádek 2 souboru nelze importovat.\n"), qPrintable(message));
        QVERIFY2(message.contains("text1") && message.contains("256"), qPrintable(message));
    }

    void theQuestionIsAlwaysAskedAndNoAppends()
    {
        Program program;
        program.useFile("nový\n");
        program.assign(Nazev, "sloupec0");

        // Asked on an empty list as well.
        program.dialogs.questionAnswers << false;
        // The first answer, false, still imports into the empty list, so false means append.
        program.dialog->importovatbClick();
        QCOMPARE(program.dialogs.shown.size(), 1);
        QCOMPARE(program.dialogs.shown.first().kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(program.dialogs.shown.first().caption, QStringLiteral("dotaz"));
        QCOMPARE(program.column(SNazev), QStringList { "nový" });

        program.dialogs.questionAnswers << false;
        program.dialog->importovatbClick();
        // A second false appends a second copy, and true then replaces both rows with one.
        QCOMPARE(program.column(SNazev), (QStringList { "nový", "nový" }));

        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.column(SNazev), QStringList { "nový" });
        QCOMPARE(program.dialogs.unanswered, 0);
    }

    void aCompleteImportClosesTheDialogAndRefreshesTheList()
    {
        Program program;
        program.addItem("starý");
        program.useFile("1\n2\n3\n");
        program.assign(Nazev, "sloupec0");
        program.dialog->show();
        int highest = 0;
        // Records the bar's peak value, because the bar is back at 0 once the import finishes.
        connect(program.pb1(), &QProgressBar::valueChanged,
            [&highest](int value) { highest = qMax(highest, value); });
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QVERIFY(!program.dialog->isVisible());
        QCOMPARE(program.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(highest, program.pb1()->maximum()); // the bar went all the way
        QCOMPARE(program.pb1()->value(), 0);
        QCOMPARE(program.view.rowCount(), 3);
        QCOMPARE(program.view.field(0, ItemField::Nazev).toString(), QStringLiteral("1"));
        // After replacing, the first new row has id 1 again, although "starý" already used id 1.
        QCOMPARE(program.view.field(0, ItemField::Id).toInt(), 1);
        // The preview and the caption stay for the next opening.
        QVERIFY(program.dialog->previewOpen());
        QCOMPARE(program.dialog->windowTitle(), QStringLiteral("import - 3 položek"));
    }

    // The import uses the rows of the last analysis, even though the file and the separator
    // changed after it.
    void anImportReadsTheRowsOfTheLastAnalysis()
    {
        Program program;
        program.useFile("první\n");
        program.assign(Nazev, "sloupec0");
        program.dialog->analyzovatbClick();
        program.useFile("druhý\n");
        program.oddelovacle()->setText(",");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.column(SNazev), QStringList { "první" });
    }

    void analysisStops_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        QTest::newRow("no file") << "chybi.csv"
                                 << ";"
                                 << "Soubor importu nenalezen."
                                 << "souborle";
        // An empty file name leaves only the folder's path in souborle, so the path names a
        // folder.
        QTest::newRow("a folder") << ""
                                  << ";"
                                  << "Soubor importu nenalezen."
                                  << "souborle";
        QTest::newRow("no separator") << "data.csv"
                                      << ""
                                      << "Oddělovač textových polí není zadán."
                                      << "oddelovacle";
        QTest::newRow("empty file") << "prazdny.csv"
                                    << ";"
                                    << "Soubor importu je prázdný: "
                                    << "souborle";
    }
    void analysisStops()
    {
        QFETCH(QString, file);
        QFETCH(QString, separator);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        Program program;
        program.addItem("zůstane");
        program.folder.write("data.csv", "a;b\n");
        program.folder.write("prazdny.csv", "");
        program.dialog->show();
        // The window must be active for focusWidget() to report where the failed analysis put the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(program.dialog.get()));

        // A preview from before is closed by the failed analysis.
        program.souborle()->setText(program.folder.file("data.csv"));
        program.dialog->analyzovatbClick();
        QVERIFY(program.dialog->previewOpen());

        program.souborle()->setText(program.folder.path() + file);
        program.oddelovacle()->setText(separator);
        program.dialog->analyzovatbClick();
        // Exactly one dialog is shown, so the earlier successful analysis showed none.
        QCOMPARE(program.dialogs.shown.size(), 1);
        QCOMPARE(program.dialogs.shown.first().caption, QStringLiteral("zastaveno"));
        QCOMPARE(program.dialogs.shown.first().icon, Dialogs::Icon::Error);
        QVERIFY2(program.dialogs.shown.first().text.startsWith(message),
            qPrintable(program.dialogs.shown.first().text));
        QCOMPARE(program.dialog->focusWidget()->objectName(), focused);
        QVERIFY(!program.dialog->previewOpen());
        QCOMPARE(program.preview()->rowCount(), 0);
        QCOMPARE(program.offeredColumns(), QStringList());

        // Without a preview the import analyses first and stops with it, before any question.
        program.dialog->importovatbClick();
        QCOMPARE(program.dialogs.shown.size(), 2);
        QCOMPARE(program.dialogs.shown.last().caption, QStringLiteral("zastaveno"));
        QCOMPARE(program.column(SNazev), QStringList { "zůstane" });
    }

    void anAssignmentPastTheLastColumnStopsBeforeTheListIsTouched()
    {
        Program program;
        program.addItem("zůstane");
        program.useFile("a;b\n");
        // The file has only sloupec0 and sloupec1, so sloupec7 is out of range. The import stops
        // with one message, before any question.
        program.assign(Text3, "sloupec7");
        program.dialog->importovatbClick();
        QCOMPARE(program.dialogs.shown.size(), 1);
        QCOMPARE(program.dialogs.messageTexts(),
            QStringList {
                "Pole „text3“ má přiřazen sloupec sloupec7, ale soubor má sloupce sloupec0 až "
                "sloupec1. Seznam zůstal beze změny." });
        QCOMPARE(program.column(SNazev), QStringList { "zůstane" });
    }

    // A line of 500,000 separators: every column stays importable, but the preview and the
    // drop-downs offer the first thousand, from one list shared by all eight rows.
    void aVeryWideFileOffersAThousandColumns()
    {
        Program program;
        const qint64 before = residentKilobytes();
        // 500,000 separators followed by a value make 500,001 columns. The last one, "posledni",
        // is at index 500000.
        QByteArray line(500000, ';');
        line += "posledni";
        program.useFile(line + "\n");
        program.dialog->show();
        program.dialog->analyzovatbClick();
        QCOMPARE(program.dialogs.shown.size(), 1);
        QCOMPARE(program.dialogs.shown.first().caption, QStringLiteral("informace"));
        QCOMPARE(program.dialogs.messageTexts().first(),
            QStringLiteral("Soubor má 500001 sloupců. Náhled a nabídka přiřazení ukazují jen "
                           "prvních 1000 (sloupec0 až sloupec999); další sloupec lze přiřadit "
                           "zapsáním jeho jména (např. sloupec1000)."));
        QCOMPARE(program.preview()->columnCount(), 1000);
        QCOMPARE(program.offeredColumns(Text5).size(), 1000);
        for (int row = Nazev; row <= Text5; ++row)
            QCOMPARE(program.assignment(row)->model(), program.assignment(Kod)->model());
        QCoreApplication::processEvents(); // the grid paints its columns
        // Where residentKilobytes() returned 0, the memory check is skipped. Otherwise growth must
        // stay under 100 MB.
        if (before > 0) {
            const qint64 grown = residentKilobytes() - before;
            QVERIFY2(grown < 100 * 1024, qPrintable(QStringLiteral("%1 kB").arg(grown)));
        }

        // A column beyond the offered thousand is reached by typing its name.
        program.assign(Nazev, "sloupec500000");
        program.dialogs.questionAnswers << true;
        program.dialog->importovatbClick();
        QCOMPARE(program.column(SNazev), QStringList { "posledni" });
    }

    void chooseFileWritesThePathOnly()
    {
        Program program;
        // The queued path answers the first file dialog. The second click finds no answer and
        // counts as cancelled.
        program.dialogs.fileAnswers << "/tmp/vybrany.csv";
        program.dialog->vybratbClick();
        QCOMPARE(program.souborle()->text(), QStringLiteral("/tmp/vybrany.csv"));
        // The shown dialog's value holds the file filter.
        QCOMPARE(program.dialogs.shown.first().value, QStringLiteral("soubory csv (*.csv)"));
        program.dialog->vybratbClick(); // cancelled: the path stays
        QCOMPARE(program.souborle()->text(), QStringLiteral("/tmp/vybrany.csv"));
        // Choosing a file only fills in the path: no analysis runs and no preview opens.
        QVERIFY(!program.dialog->previewOpen());
    }
};

int main(int argc, char **argv)
{
    // The user's number format: Czech, with a decimal comma.
    qputenv("LC_ALL", "cs_CZ.UTF-8");
    QApplication app(argc, argv);
    TestImportCsvDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_csvimportdialog.moc"
