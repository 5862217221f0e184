/*
 * Qt Test cases for the main window's start-up. Each test builds a MainWindow on a fresh
 * ProgramFolder with ScriptedDialogs, calls FormCreate, and then inspects controls looked up by
 * object name, the list store and the files left in the folder. Settings reach lemmik.ini when the
 * window closes, not during start-up. Tests that read the file therefore close the form first,
 * usually by ending an inner scope, and a second MainWindow on the same folder then shows what was
 * restored. ScriptedDialogs keeps each dialog the window raised in shown, so a test can assert
 * that a start raised none or exactly one.
 */
#include "inifile.h"
#include "labelprinter.h"
#include "lexicon.h"
#include "listgrid.h"
#include "listmodel.h"
#include "liststore.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "valuedlabel.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

namespace {

// The setup keys of a first run; the window's place and the column widths follow.
const char firstRunSetup[] = "[setup]\n"
                             "specznak=\n"
                             "replacecenachb=1\n"
                             "dialogmoneychb=0\n"
                             "najitle=\n"
                             "nahraditle=\n"
                             "najitle1=\n"
                             "nahraditle1=\n"
                             "lng=čeština\n"
                             "poctyskladchb=0\n"
                             "poctyprijemchb=1\n"
                             "noveverzechb=1\n"
                             "updateurl=\n";

// The width a grid column needs to show its cells whole, as the grid itself works it out.
struct MeasuredGrid : ListGrid
{
    using ListGrid::sizeHintForColumn;
};

} // namespace

// Every test shares the Lexicon member and compares status bar and dialog texts against its
// getItem entries.
class TestStartup : public QObject
{
    Q_OBJECT
    Lexicon lexicon;

    // Ends the whole run with qFatal when no child of that type has the name, so a renamed control
    // gives one clear message and never a null pointer for the next check to use.
    template<typename W> static W *control(MainWindow &form, const char *name)
    {
        W *widget = form.findChild<W *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

private slots:
    // An empty folder gets a new database with the seznam table and an empty list, three tabs with
    // the first one shown, and the grid at its default widths, all without a dialog. At close the
    // ini gets the firstRunSetup keys in that order, then the window's place, maximized=0 and ten
    // column widths, with a blank line after each section.
    void firstStartInAnEmptyFolder()
    {
        ProgramFolder folder;
        ScriptedDialogs dialogs;
        {
            MainWindow form(folder.path(), {}, dialogs, lexicon);
            QVERIFY(form.FormCreate());
            QVERIFY(dialogs.shown.isEmpty());
            QCOMPARE(form.windowTitle(), QStringLiteral("Lemmik (nejen) na zboží"));
            QVERIFY(form.store().TableExists("seznam"));
            QCOMPARE(form.listView().rowCount(), 0);
            auto *tabs = control<QTabWidget>(form, "pc1");
            QCOMPARE(tabs->count(), 3);
            QCOMPARE(tabs->tabText(0), QStringLiteral("lemmik"));
            QCOMPARE(tabs->tabText(1), QStringLiteral("nastavení"));
            QCOMPARE(tabs->tabText(2), QStringLiteral("info"));
            QCOMPARE(tabs->currentIndex(), 0);
            QCOMPARE(control<QStatusBar>(form, "sb1")->currentMessage(), lexicon.getItem(27));
            auto *grid = control<ListGrid>(form, "DBGrid1");
            QCOMPARE(grid->horizontalHeader()->sectionSize(4), grid->defaultWidths()[4]);
            QVERIFY(!folder.read("lemmik.mdb").isEmpty());
            QVERIFY(folder.read("lemmik.ini").isEmpty()); // nothing is written during start-up
            form.close();
            QString expected = QString::fromUtf8(firstRunSetup);
            // The place is read after close, so the expected keys carry the geometry the window
            // had when it saved.
            const QRect place = form.geometry();
            expected += QStringLiteral("left=%1\ntop=%2\nwidth=%3\nheight=%4\nmaximized=0\n\n")
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height());
            expected += "[columns]\n";
            for (int column = 0; column < 10; ++column)
                expected
                    += QStringLiteral("%1=%2\n").arg(column).arg(grid->defaultWidths()[column]);
            expected += "\n";
            QCOMPARE(QString::fromUtf8(folder.read("lemmik.ini")), expected);
        }
    }

    // Column widths are saved by visual position and read back by table column. Here nazev (column
    // 3) is widened to 240 and dragged to the front, so it is saved as 0=240, and kods (column 2)
    // shifts to visual place 3 and is saved as 3=77. On the next start column 0 gets 240 and
    // column 3 gets 77, while the columns stay in table order.
    void settingsSurviveARestart()
    {
        ProgramFolder folder;
        folder.write("lemmik.ini", "[other]\nkeep=me\n[setup]\nunknownkey=still here\n");
        ScriptedDialogs dialogs;
        {
            MainWindow form(folder.path(), {}, dialogs, lexicon);
            QVERIFY(form.FormCreate());
            control<QLineEdit>(form, "specznakle")->setText("*");
            control<QLineEdit>(form, "najitle")->setText("Kč");
            control<QCheckBox>(form, "noveverzechb")->setChecked(false);
            control<QCheckBox>(form, "poctyskladchb")->setChecked(true);
            QHeaderView *header = control<QTableView>(form, "DBGrid1")->horizontalHeader();
            header->resizeSection(3, 240); // nazev
            header->resizeSection(2, 77); // kods
            header->moveSection(3, 0); // dragged to the first place
            form.close();
        }
        const QString ini = QString::fromUtf8(folder.read("lemmik.ini"));
        // Sections and keys the program does not know stay in place ahead of the keys it writes,
        // and a blank line is put after [other].
        QVERIFY(ini.startsWith("[other]\nkeep=me\n\n[setup]\nunknownkey=still here\nspecznak=*\n"));
        QVERIFY(ini.contains("[columns]\n0=240\n"));
        QVERIFY(ini.contains("\n3=77\n")); // kods now stands at the fourth place

        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QCOMPARE(control<QLineEdit>(form, "specznakle")->text(), QStringLiteral("*"));
        QCOMPARE(control<QLineEdit>(form, "najitle")->text(), QStringLiteral("Kč"));
        QVERIFY(!control<QCheckBox>(form, "noveverzechb")->isChecked());
        QVERIFY(control<QCheckBox>(form, "poctyskladchb")->isChecked());
        // Columns come back in table order; the first position keeps the width saved for it.
        QHeaderView *header = control<QTableView>(form, "DBGrid1")->horizontalHeader();
        QCOMPARE(header->logicalIndex(0), 0);
        QCOMPARE(header->sectionSize(0), 240);
        QCOMPARE(header->sectionSize(3), 77);
    }

    // Each row writes a hand-made lemmik.ini and names one control, or widthN for grid column N,
    // with the value the next start must show. "default" stands for that column's default width.
    void settingsAsWrittenByHand_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");
        // The capitalised section and key still uncheck the box.
        QTest::newRow("capitals") << QByteArray("[SETUP]\nNOVEVERZECHB=0\n") << "noveverzechb"
                                  << "0";
        // A value that is no number leaves the box at its first-run state, which for
        // replacecenachb is checked.
        QTest::newRow("yes is no number")
            << QByteArray("[setup]\nreplacecenachb=yes\n") << "replacecenachb"
            << "1";
        // Written as 0x01, the value still turns on a box whose first-run state is off.
        QTest::newRow("hex") << QByteArray("[setup]\ndialogmoneychb=0x01\n") << "dialogmoneychb"
                             << "1";
        QTest::newRow("blank special character")
            << QByteArray("[setup]\nspecznak= \n") << "specznakle"
            << "";
        // A file that is no ini text still lets the window open, with poctyprijemchb at its
        // first-run checked state.
        QTest::newRow("garbage file")
            << QByteArray("\x01\xFF\xFE\x00[setu\x80\n=\n", 14) << "poctyprijemchb"
            << "1";
        // Only the unreadable width falls back to its default; the next row shows that the
        // readable 3=55 beside it is used.
        QTest::newRow("width as letters") << QByteArray("[columns]\n2=abc\n3=55\n") << "width2"
                                          << "default";
        QTest::newRow("width as number") << QByteArray("[columns]\n2=abc\n3=55\n") << "width3"
                                         << "55";
        // With all ten widths at 100, column 1 gets its default width; once one width differs, as
        // in the next row, column 1 keeps its saved 100.
        const QByteArray untouched
            = "[columns]\n0=100\n1=100\n2=100\n3=100\n4=100\n5=100\n6=100\n7=100\n8=100\n9=100\n";
        QTest::newRow("every width 100, as an untouched grid saved them") << untouched << "width1"
                                                                          << "default";
        QByteArray oneDragged = untouched;
        oneDragged.replace("3=100", "3=55");
        QTest::newRow("one width dragged, the others kept") << oneDragged << "width1"
                                                            << "100";
    }
    // Grid widths are read from the header and check boxes become "1" or "0"; any other name is
    // looked up as a QLineEdit.
    void settingsAsWrittenByHand()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, control);
        QFETCH(QString, expected);
        ProgramFolder folder;
        folder.write("lemmik.ini", ini);
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QString actual;
        if (control.startsWith("width")) {
            // "width2" gives column 2, since the digits follow the five letters of "width".
            const int column = control.mid(5).toInt();
            auto *grid = form.findChild<ListGrid *>("DBGrid1");
            actual = QString::number(grid->horizontalHeader()->sectionSize(column));
            if (expected == "default")
                expected = QString::number(grid->defaultWidths()[column]);
        } else if (auto *box = form.findChild<QCheckBox *>(control)) {
            actual = box->isChecked() ? "1" : "0";
        } else {
            actual = form.findChild<QLineEdit *>(control)->text();
        }
        QCOMPARE(actual, expected);
    }

    // Two items with a 13-digit code, a long name and prices up to the largest the list holds are
    // shown. Each of the kod, kods, nazev and cena columns must be at least as wide as the grid's
    // own measure of its cells. The window is shown and exposed first so the cells are laid out
    // before they are measured.
    void defaultWidthsShowACodeAndANameWhole()
    {
        ProgramFolder folder;
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        Item item;
        item.kod = "8594001021501";
        item.kods = "*8594001021501*";
        item.nazev = QStringLiteral("Jogurt bílý řecký smetanový 150 g");
        item.cena = 12345.5;
        form.store().insertItem(item);
        item.cena = 99999999.99; // the largest price the list holds: "99 999 999,99"
        form.store().insertItem(item);
        form.listView().reopen();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *grid = control<ListGrid>(form, "DBGrid1");
        // What the cells need to show their text without an ellipsis.
        for (int column : { ItemField::Kod, ItemField::Kods, ItemField::Nazev, ItemField::Cena })
            QVERIFY2(grid->horizontalHeader()->sectionSize(column)
                    >= static_cast<MeasuredGrid *>(grid)->sizeHintForColumn(column),
                qPrintable(QString::number(column)));
    }

    // The place is saved as left, top, width and height after the existing setup keys. A maximized
    // window keeps saving its normal size: after the second start is maximized and closed the
    // width is still 780, and the third start opens maximized with 780 × 560 as the size it
    // returns to.
    void windowComesBackWhereItWas()
    {
        ProgramFolder folder;
        ScriptedDialogs dialogs;
        const QRect place(10, 20, 780, 560);
        {
            MainWindow form(folder.path(), {}, dialogs, lexicon);
            QVERIFY(form.FormCreate());
            form.setGeometry(place);
            form.close();
        }
        const QString ini = QString::fromUtf8(folder.read("lemmik.ini"));
        // The new keys come after the old ones, which keep their order.
        QVERIFY2(ini.contains("noveverzechb=1\nupdateurl=\nleft=10\ntop=20\nwidth=780\n"
                              "height=560\nmaximized=0\n"),
            qPrintable(ini));
        {
            MainWindow form(folder.path(), {}, dialogs, lexicon);
            QVERIFY(form.FormCreate());
            QCOMPARE(form.geometry(), place);
            QVERIFY(!(form.windowState() & Qt::WindowMaximized));
            form.showMaximized();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.close();
        }
        QVERIFY(QString::fromUtf8(folder.read("lemmik.ini")).contains("width=780\n"));
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QVERIFY(form.windowState() & Qt::WindowMaximized);
        QCOMPARE(form.normalGeometry().size(), place.size());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Older versions moved a print by a calibration in lemmik.ini and by the page setup's offset
    // in the report settings, both at once: they become one correction per printer, kept in the
    // report settings, and lemmik.ini forgets its own.
    void oldPrintCorrectionsBecomeOnePerPrinter()
    {
        // For the Zebra printer, the calibration left 1.5, top -0.25 plus its page setup 0.5;1
        // gives one offset of 2, 0.75 with scale 99.5. Kancelář has only a page setup of 2;0 and
        // gets scale 100. The Stará entry, left 80, is dropped, which leaves two. Printer keys in
        // lemmik-report.ini appear percent-encoded, as the Kancelář lookup beside its encoded line
        // shows.
        ProgramFolder folder;
        folder.write("lemmik.ini",
            "[printercalibration]\ncount=2\nname1=Zebra ZD420\nleft1=1.5\ntop1=-0.25\n"
            "scale1=99.5\nname2=Stará\nleft2=80\ntop2=0\nscale2=100\n");
        folder.write("lemmik-report.ini", "[PageSetup]\nZebra ZD420=0.5;1\nKancel%C3%A1%C5%99=2;0\n");
        ScriptedDialogs dialogs;
        {
            MainWindow form(folder.path(), {}, dialogs, lexicon);
            QVERIFY(form.FormCreate());
            // An offset beyond what a calibration may hold is not used.
            const auto calibrations = form.labelPrinter().printOptions.calibrations;
            QCOMPARE(calibrations.size(), 2);
            QCOMPARE(calibrations["Zebra ZD420"].offsetMm, QPointF(2, 0.75));
            QCOMPARE(calibrations["Zebra ZD420"].scalePercent, 99.5);
            QCOMPARE(calibrations["Kancelář"].offsetMm, QPointF(2, 0));
        }
        QVERIFY(dialogs.shown.isEmpty());
        // After the first start the report settings hold offset;offset;scale per printer under
        // [PrinterCalibration] and no [PageSetup], and lemmik.ini has lost its calibration
        // section, so the next start has one source only.
        const QString report = QString::fromUtf8(folder.read("lemmik-report.ini"));
        QVERIFY2(report.contains("[PrinterCalibration]\n")
                && report.contains("Zebra ZD420=2;0.75;99.5\n")
                && report.contains("Kancel%C3%A1%C5%99=2;0;100\n") && !report.contains("[PageSetup]"),
            qPrintable(report));
        QVERIFY(!QString::fromUtf8(folder.read("lemmik.ini")).contains("printercalibration"));

        // The next start finds them where they are now, and adds nothing.
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.labelPrinter().printOptions.calibrations["Zebra ZD420"].offsetMm,
            QPointF(2, 0.75));
    }

    // A saved place far outside any screen keeps its width and height but not its position.
    void windowPlaceOnAScreenThatIsGoneIsDropped()
    {
        ProgramFolder folder;
        folder.write("lemmik.ini", "[setup]\nleft=-5000\ntop=9000\nwidth=760\nheight=480\n");
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.size(), QSize(760, 480));
        QVERIFY(form.geometry().x() != -5000);
    }

    // A seznam table without the kods, cena and text1 columns gives one error dialog titled chyba
    // that lists them, yet FormCreate succeeds. Showing the window and running pending events must
    // not raise it again.
    void listTableWithOtherFieldsIsReportedAndTheWindowOpens()
    {
        ProgramFolder folder;
        {
            // The store lives in its own scope, so it is gone before the MainWindow opens the same
            // database file.
            ListStore store("prepare");
            QCOMPARE(ListStore::vytvordatabazi(ListStore::databasePath(folder.path())), QString());
            store.connect(ListStore::databasePath(folder.path()));
            QSqlQuery(store.database())
                .exec("create table seznam(id integer primary key, kod text, nazev text)");
        }
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("chyba"));
        QVERIFY2(dialogs.shown[0].text.contains("nemá pole kods, cena, text1"),
            qPrintable(dialogs.shown[0].text));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // A special character of one space is saved and comes back as an empty field.
    void blankSpecialCharacterIsReadBackEmpty()
    {
        ProgramFolder folder;
        ScriptedDialogs dialogs;
        {
            MainWindow form(folder.path(), {}, dialogs, lexicon);
            QVERIFY(form.FormCreate());
            control<QLineEdit>(form, "specznakle")->setText(" ");
            form.close();
        }
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QCOMPARE(control<QLineEdit>(form, "specznakle")->text(), QString());
    }

    // A lemmik.mdb the program cannot connect to makes FormCreate return false after one error
    // dialog naming the file. The file stays byte for byte as it was, and no lemmik.ini is
    // written.
    void foreignDatabaseEndsStartupAndStaysUntouched()
    {
        ProgramFolder folder;
        const QByteArray jet
            = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 19) + QByteArray(3000, '\x11');
        folder.write("lemmik.mdb", jet);
        ScriptedDialogs dialogs;
        {
            MainWindow form(folder.path(), {}, dialogs, lexicon);
            QVERIFY(!form.FormCreate());
        }
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("chyba"));
        QCOMPARE(dialogs.shown[0].icon, Dialogs::Icon::Error);
        QVERIFY(dialogs.shown[0].text.startsWith(QStringLiteral("Nelze se připojit k databázi. ")));
        QVERIFY(dialogs.shown[0].text.contains("lemmik.mdb"));
        QCOMPARE(folder.read("lemmik.mdb"), jet);
        QVERIFY(!QFile::exists(folder.file("lemmik.ini")));
    }

    // A program folder that does not exist makes the database fail. The one dialog starts with
    // lexicon item 7 and a space, and more text follows.
    void databaseThatCannotBeCreatedEndsStartup()
    {
        ProgramFolder folder;
        ScriptedDialogs dialogs;
        MainWindow form(folder.file("not-there/"), {}, dialogs, lexicon);
        QVERIFY(!form.FormCreate());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown[0].text.startsWith(lexicon.getItem(7) + QLatin1Char(' ')));
        QVERIFY(dialogs.shown[0].text.size() > lexicon.getItem(7).size() + 1);
    }

    // A database lacking seznam gets the table added, and its other tables stay.
    void databaseWithoutTheTableGetsIt()
    {
        ProgramFolder folder;
        {
            ListStore store("prepare");
            QCOMPARE(ListStore::vytvordatabazi(ListStore::databasePath(folder.path())), QString());
            store.connect(ListStore::databasePath(folder.path()));
            QSqlQuery(store.database()).exec("create table other(x)");
        }
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QVERIFY(form.store().TableExists("seznam"));
        QVERIFY(form.store().TableExists("other"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The argument is imported as semicolon-separated lines ending in CRLF, with the name in
    // column 3. The template list is filled too, which shows that the steps after the import ran.
    void firstArgumentIsImported()
    {
        ProgramFolder folder;
        folder.write("reports/a.fr3", "<TfrxReport/>");
        const QString file
            = folder.write("seznam.txt", "K1;;Mléko;24,9;;;;;;\r\nK2;;Chléb;39;;;;;;\r\n");
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), { file }, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.listView().rowCount(), 2);
        QCOMPARE(form.listView().field(1, 3).toString(), QStringLiteral("Chléb"));
        QCOMPARE(form.findChild<QListWidget *>("flb1")->count(), 1);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A folder or a missing file is neither imported nor reported, and start-up still ends with
    // the usual status message.
    void argumentThatIsNoFileIsIgnored_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("folder") << ".";
        QTest::newRow("missing file") << "missing.txt";
    }
    void argumentThatIsNoFileIsIgnored()
    {
        QFETCH(QString, argument);
        ProgramFolder folder;
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), { folder.file(argument) }, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.listView().rowCount(), 0);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(control<QStatusBar>(form, "sb1")->currentMessage(), lexicon.getItem(27));
    }

    // The long code on the third line makes the import fail before any row is stored. Start-up
    // then skips its remaining steps, leaving the template list and the status bar empty, but the
    // window still opens.
    void importErrorAtStartupSkipsTheRestButOpensTheWindow()
    {
        ProgramFolder folder;
        folder.write("reports/a.fr3", "<TfrxReport/>");
        const QByteArray tooLong(60, 'k'); // a code holds 50 characters
        const QString file = folder.write(
            "seznam.txt", "K1;;a;1;;;;;;\r\nK2;;b;2;;;;;;\r\n" + tooLong + ";;c;3;;;;;;\r\n");
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), { file }, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("chyba"));
        QCOMPARE(form.store().countRows(), 0); // the bad line is found before anything is written
        QCOMPARE(form.findChild<QListWidget *>("flb1")->count(), 0); // later steps did not run
        QCOMPARE(control<QStatusBar>(form, "sb1")->currentMessage(), QString());
    }

    // Each time the second tab is shown, navodre is set back to lexicon item 28, which drops any
    // edit.
    void tabsShowTheirTexts()
    {
        ProgramFolder folder;
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        auto *tabs = control<QTabWidget>(form, "pc1");
        auto *navodre = control<QTextEdit>(form, "navodre");
        tabs->setCurrentIndex(1);
        QCOMPARE(navodre->toPlainText(), lexicon.getItem(28));
        navodre->setPlainText("changed");
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(1);
        QCOMPARE(navodre->toPlainText(), lexicon.getItem(28));
        tabs->setCurrentIndex(2);
        QCOMPARE(
            control<ValuedLabel>(form, "verzevl")->text(), QStringLiteral("verze: 3.00.00.01"));
    }

    // Checking dialogmoneychb by keyboard leaves the two count boxes as they were. Checking it
    // with the mouse checks both, and unchecking it with the mouse leaves them checked. The clicks
    // land five pixels from the box's left edge, at half its height.
    void moneyCountsFollowTheMouseOnly()
    {
        ProgramFolder folder;
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        form.show();
        control<QTabWidget>(form, "pc1")->setCurrentIndex(1);
        auto *dialog = control<QCheckBox>(form, "dialogmoneychb");
        auto *sklad = control<QCheckBox>(form, "poctyskladchb");
        auto *prijem = control<QCheckBox>(form, "poctyprijemchb");
        prijem->setChecked(false);

        dialog->setFocus();
        QTest::keyClick(dialog, Qt::Key_Space);
        QVERIFY(dialog->isChecked());
        QVERIFY(!sklad->isChecked());
        QVERIFY(!prijem->isChecked());

        QTest::keyClick(dialog, Qt::Key_Space); // off again
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, dialog->height() / 2));
        QVERIFY(dialog->isChecked());
        QVERIFY(sklad->isChecked());
        QVERIFY(prijem->isChecked());

        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, dialog->height() / 2));
        QVERIFY(!dialog->isChecked());
        QVERIFY(sklad->isChecked()); // unchecking changes nothing else
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
