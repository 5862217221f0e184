// The program installed where the user may not write (a read-only medium, a folder of another
// user): the window opens with the list, changes are refused with the reason, closing says that
// the settings could not be saved, and nothing stored changes.
#include "faultyfolder.h"
#include "lexicon.h"
#include "liststore.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "scripteddialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

class TestReadOnlyFolder : public QObject
{
    Q_OBJECT
    Lexicon lexicon;

private slots:
    void windowKeepsWhatIsStored()
    {
        ProgramFolder folder;
        {
            // The store lives in its own block, so the items are written and the database closed
            // before its bytes are captured and the folder is made read-only.
            ListStore store(QStringLiteral("fill"));
            store.openProgramDatabase(folder.path());
            for (const char *name : { "Jogurt bílý 150 g", "Máslo 250 g" }) {
                Item item;
                item.nazev = QString::fromUtf8(name);
                store.insertItem(item);
            }
        }
        folder.write("lemmik.ini", "[setup]\nspecznak=*\n");
        // These byte snapshots are taken before the folder turns read-only, and the end of the
        // test compares the files against them.
        const QByteArray database = folder.read("lemmik.mdb");
        const QByteArray settings = folder.read("lemmik.ini");
        FaultyFolder readOnly = FaultyFolder::readOnly(folder.path());
        // Where the platform cannot make the folder read-only, the test is skipped with the reason
        // that FaultyFolder gives.
        if (!readOnly.available())
            QSKIP(qPrintable(readOnly.whyNot()));

        ScriptedDialogs dialogs;
        {
            MainWindow form(folder.path(), {}, dialogs, lexicon);
            QVERIFY(form.FormCreate());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(form.findChild<QTableView *>("DBGrid1")->model()->rowCount(), 2);
            QVERIFY(dialogs.shown.isEmpty());

            form.findChild<QLineEdit *>("nazevle")->setText(QStringLiteral("Chléb"));
            form.findChild<QPushButton *>("pridatb")->click();
            // Adding must fail with one dialog that gives the expected Czech reason, and the grid
            // must stay at its two rows.
            QCOMPARE(dialogs.shown.size(), 1);
            QVERIFY2(dialogs.shown[0].text.contains(QStringLiteral("jen pro čtení")),
                qPrintable(dialogs.shown[0].text));
            QCOMPARE(form.findChild<QTableView *>("DBGrid1")->model()->rowCount(), 2);

            form.close();
            // Closing adds exactly one more dialog, and it names lemmik.ini as the settings that
            // could not be saved.
            QCOMPARE(dialogs.shown.size(), 2);
            QVERIFY2(dialogs.shown[1].text.contains(QStringLiteral("lemmik.ini")),
                qPrintable(dialogs.shown[1].text));
        }
        // Checked after the window's block, so its destruction cannot have written either file.
        QCOMPARE(folder.read("lemmik.mdb"), database);
        QCOMPARE(folder.read("lemmik.ini"), settings);
    }
};

QTEST_MAIN(TestReadOnlyFolder)
#include "tst_readonlyfolder.moc"
