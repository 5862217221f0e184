#include "lexicon.h"
#include "liststore.h"
#include "listmodel.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "mainwindow.h"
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

const char firstRunIni[] = "[setup]\n"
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
                           "updateurl=\n"
                           "\n"
                           "[columns]\n"
                           "0=100\n1=100\n2=100\n3=100\n4=100\n5=100\n6=100\n7=100\n8=100\n9=100\n"
                           "\n";

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
    Lexicon lexicon;

    template<typename W> static W *control(MainWindow &form, const char *name)
    {
        W *widget = form.findChild<W *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

private slots:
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
            QCOMPARE(control<QTableView>(form, "DBGrid1")->horizontalHeader()->sectionSize(4), 100);
            QVERIFY(!folder.read("lemmik.mdb").isEmpty());
            QVERIFY(folder.read("lemmik.ini").isEmpty()); // nothing is written during start-up
            form.close();
        }
        QCOMPARE(QString::fromUtf8(folder.read("lemmik.ini")), QString::fromUtf8(firstRunIni));
    }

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
            header->moveSection(3, 0); // dragged to the first place
            form.close();
        }
        const QString ini = QString::fromUtf8(folder.read("lemmik.ini"));
        QVERIFY(ini.startsWith("[other]\nkeep=me\n\n[setup]\nunknownkey=still here\nspecznak=*\n"));
        QVERIFY(ini.contains("[columns]\n0=240\n1=100\n"));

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
        QCOMPARE(header->sectionSize(3), 100);
    }

    void settingsAsWrittenByHand_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");
        QTest::newRow("capitals") << QByteArray("[SETUP]\nNOVEVERZECHB=0\n") << "noveverzechb"
                                  << "0";
        QTest::newRow("yes is no number")
            << QByteArray("[setup]\nreplacecenachb=yes\n") << "replacecenachb"
            << "1";
        QTest::newRow("hex") << QByteArray("[setup]\ndialogmoneychb=0x01\n") << "dialogmoneychb"
                             << "1";
        QTest::newRow("blank special character")
            << QByteArray("[setup]\nspecznak= \n") << "specznakle"
            << "";
        QTest::newRow("garbage file")
            << QByteArray("\x01\xFF\xFE\x00[setu\x80\n=\n", 14) << "poctyprijemchb"
            << "1";
        QTest::newRow("width as letters") << QByteArray("[columns]\n2=abc\n3=55\n") << "width2"
                                          << "100";
        QTest::newRow("width as number") << QByteArray("[columns]\n2=abc\n3=55\n") << "width3"
                                         << "55";
    }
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
            const int column = control.mid(5).toInt();
            actual = QString::number(
                form.findChild<QTableView *>("DBGrid1")->horizontalHeader()->sectionSize(column));
        } else if (auto *box = form.findChild<QCheckBox *>(control)) {
            actual = box->isChecked() ? "1" : "0";
        } else {
            actual = form.findChild<QLineEdit *>(control)->text();
        }
        QCOMPARE(actual, expected);
    }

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
